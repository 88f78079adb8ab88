/*
 * Finds where a ray first enters a sphere, capsule or box from outside, giving distance, point and
 * surface normal. CastRay picks the test by shape kind, then applies the distance limit and fills
 * the hit, which stays untouched on a miss. The capsule test reuses the sphere test for its ends.
 * The direction must be unit length, since the sphere test leaves its squared length out of the
 * quadratic. A ray starting inside a shape reports no hit.
 */
#include "platform/physics/ray_cast.h"

#include <cmath>
#include <limits>
#include <utility>

#include "platform/physics/narrow_phase.h"

namespace engine::physics {
namespace {

// First entry into a sphere, from outside.
bool RaySphere(Vec3 center, float radius, Vec3 o, Vec3 d, float& t) {
  Vec3 m = o - center;
  float c = m.SqrLength() - radius * radius;
  if (c <= 0) return false;
  // With the centre 10 ahead and radius 2, b is -10, c is 96 and disc is 4, so t is 10 - 2 = 8.
  float b = Dot(m, d);
  if (b > 0) return false;  // outside and pointing away
  float disc = b * b - c;
  if (disc < 0) return false;
  t = -b - std::sqrt(disc);
  return true;
}

bool RayCapsule(const WorldShape& cap, Vec3 o, Vec3 d, float& t, Vec3& normal) {
  Vec3 seg = cap.b - cap.a;
  float len = seg.Length();
  // A segment this short has no usable axis, and dividing by its length below could blow up, so it
  // is tested as a sphere.
  if (len < 1e-6f) {
    if (!RaySphere(cap.center, cap.radius, o, d, t)) return false;
    normal = (o + d * t - cap.center).Normalized();
    return true;
  }
  // From inside the capsule the end spheres would be hit from within: no hit, as for the others.
  if (Distance(o, Lerp(cap.a, cap.b, ClosestOnSegment(o, cap.a, cap.b))) < cap.radius) return false;
  Vec3 u = seg / len;
  float best = std::numeric_limits<float>::infinity();
  // The side: a ray against the infinite cylinder, kept only between the end caps.
  Vec3 rel = o - cap.a;
  // Dropping the parts along the axis leaves a ray against a circle. dp is shorter than unit
  // length unless the ray is square to the axis, so A stays in the quadratic.
  Vec3 op = rel - u * Dot(rel, u);
  Vec3 dp = d - u * Dot(d, u);
  float A = dp.SqrLength();
  // A ray parallel to the axis can't enter through the side, only through an end sphere.
  if (A > 1e-9f) {
    float B = Dot(op, dp);
    float C = op.SqrLength() - cap.radius * cap.radius;
    float disc = B * B - A * C;
    if (disc >= 0) {
      float hit = (-B - std::sqrt(disc)) / A;
      float along = Dot(rel + d * hit, u);
      if (hit >= 0 && along >= 0 && along <= len) {
        best = hit;
        Vec3 p = rel + d * hit;
        normal = (p - u * along).Normalized();
      }
    }
  }
  for (Vec3 end : {cap.a, cap.b}) {
    float hit = 0;
    if (RaySphere(end, cap.radius, o, d, hit) && hit < best) {
      best = hit;
      normal = (o + d * hit - end).Normalized();
    }
  }
  if (best == std::numeric_limits<float>::infinity()) return false;
  t = best;
  return true;
}

bool RayBox(const WorldShape& box, Vec3 o, Vec3 d, float& t, Vec3& normal) {
  Vec3 rel = o - box.center;
  float enter = -std::numeric_limits<float>::infinity(), exit = std::numeric_limits<float>::infinity();
  int enterAxis = -1;
  float enterSign = 1;
  bool inside = true;
  for (int i = 0; i < 3; ++i) {
    float h = i == 0 ? box.half.x : i == 1 ? box.half.y : box.half.z;
    float oi = Dot(rel, box.axes[i]);
    float di = Dot(d, box.axes[i]);
    if (std::fabs(oi) > h) inside = false;
    if (std::fabs(di) < 1e-9f) {
      if (std::fabs(oi) > h) return false;
      continue;
    }
    // For h = 1, oi = 5 and di = -1, t1 is 6 and t2 is 4; the swap makes 4 the entry, through the
    // +h face.
    float t1 = (-h - oi) / di, t2 = (h - oi) / di;
    float sign = -1;  // entering through the -h face
    if (t1 > t2) {
      std::swap(t1, t2);
      sign = 1;
    }
    // The latest entry over the three axes is where the ray is within all of them; on a tie the
    // earlier axis keeps the normal.
    if (t1 > enter) {
      enter = t1;
      enterAxis = i;
      enterSign = sign;
    }
    exit = std::min(exit, t2);
    if (enter > exit) return false;
  }
  // A negative entry with the origin outside means the box lies behind the ray.
  if (inside || enterAxis < 0 || enter < 0) return false;
  t = enter;
  normal = box.axes[enterAxis] * enterSign;
  return true;
}

}  // namespace

bool CastRay(const WorldShape& shape, Vec3 origin, Vec3 direction, float maxDistance, RayHit& hit) {
  float t = 0;
  Vec3 normal;
  bool found = false;
  switch (shape.kind) {
    case ShapeKind::Sphere:
      found = RaySphere(shape.center, shape.radius, origin, direction, t);
      if (found) normal = (origin + direction * t - shape.center).Normalized();
      break;
    case ShapeKind::Capsule:
      found = RayCapsule(shape, origin, direction, t, normal);
      break;
    case ShapeKind::Box:
      found = RayBox(shape, origin, direction, t, normal);
      break;
  }
  if (!found || t > maxDistance) return false;
  hit.distance = t;
  hit.point = origin + direction * t;
  hit.normal = normal;
  return true;
}

}  // namespace engine::physics
