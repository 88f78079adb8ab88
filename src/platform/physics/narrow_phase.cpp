/*
 * Finds the contact between two placed shapes by reducing most pairs to simpler ones. Round pairs
 * become two spheres at their closest points, and a round shape against a box becomes one sphere
 * against that box. Two boxes get a separating-axis test of their own. FindContact picks the case
 * and keeps the normal pointing from b to a, flipping it where a helper takes the shapes in the
 * other order.
 */
#include "platform/physics/narrow_phase.h"

#include <algorithm>
#include <cmath>

namespace engine::physics {
namespace {

// Compared with lengths in some places and squared lengths in others; for a segment it means about
// 0.0003 units.
constexpr float kEpsilon = 1e-7f;

float Component(Vec3 v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

// Two spheres: the building block of every round pair.
void SpherePair(Vec3 ca, float ra, Vec3 cb, float rb, Contact& out) {
  Vec3 d = ca - cb;
  float len = d.Length();
  // Centres that coincide give no direction, so up stands in; the distance is still minus both
  // radii.
  out.normal = len > kEpsilon ? d / len : Vec3{0, 1, 0};
  out.distance = len - ra - rb;
  // Halfway between the two surfaces: radii of 1 with centres 1.8 apart give distance -0.2 and a
  // point 0.9 from cb.
  out.point = cb + out.normal * (rb + out.distance * 0.5f);
}

void SphereBox(Vec3 c, float r, const WorldShape& box, Contact& out) {
  Vec3 local = c - box.center;
  float d[3];
  bool inside = true;
  for (int i = 0; i < 3; ++i) {
    d[i] = Dot(local, box.axes[i]);
    // A centre exactly on a face still counts as inside, so the normal comes from that face and
    // not from an offset of no length.
    if (std::fabs(d[i]) > Component(box.half, i)) inside = false;
  }
  if (!inside) {
    Vec3 q = ClosestOnBox(box, c);
    Vec3 away = c - q;
    float len = away.Length();
    out.normal = len > kEpsilon ? away / len : Vec3{0, 1, 0};
    out.distance = len - r;
    out.point = q;
    return;
  }
  // From inside, out through the nearest face.
  int best = 0;
  float bestDepth = Component(box.half, 0) - std::fabs(d[0]);
  for (int i = 1; i < 3; ++i) {
    float depth = Component(box.half, i) - std::fabs(d[i]);
    if (depth < bestDepth) {
      bestDepth = depth;
      best = i;
    }
  }
  out.normal = box.axes[best] * (d[best] < 0 ? -1.f : 1.f);
  // With half extents of 1, a centre 0.7 along x and radius 0.5, the nearest face is 0.3 away and
  // the distance is -0.8.
  out.distance = -bestDepth - r;
  out.point = c + out.normal * bestDepth;
}

void CapsuleBox(const WorldShape& cap, const WorldShape& box, Contact& out) {
  float t = ClosestOnSegment(box.center, cap.a, cap.b);
  for (int round = 0; round < 8; ++round) {
    Vec3 p = Lerp(cap.a, cap.b, t);
    // One round goes from the segment to the box and back; it ends early once the parameter
    // settles.
    float next = ClosestOnSegment(ClosestOnBox(box, p), cap.a, cap.b);
    if (std::fabs(next - t) < 1e-5f) {
      t = next;
      break;
    }
    t = next;
  }
  SphereBox(Lerp(cap.a, cap.b, t), cap.radius, box, out);
}

bool BoxBox(const WorldShape& a, const WorldShape& b, float margin, Contact& out) {
  // In a's frame: r[i][j] = a.axis i . b.axis j, t = b's centre. Every axis's projections then
  // come from these nine numbers (the usual oriented-box test), not from fifteen sets of dots.
  float r[3][3], ar[3][3], t[3];
  float ha[3] = {a.half.x, a.half.y, a.half.z}, hb[3] = {b.half.x, b.half.y, b.half.z};
  Vec3 d = b.center - a.center;
  for (int i = 0; i < 3; ++i) {
    t[i] = Dot(d, a.axes[i]);
    for (int j = 0; j < 3; ++j) {
      r[i][j] = Dot(a.axes[i], b.axes[j]);
      ar[i][j] = std::fabs(r[i][j]);
    }
  }
  float best = -1e30f;
  Vec3 bestAxis{0, 1, 0};
  // `along` is the centres' distance along the axis, `reach` both boxes' projected half widths,
  // `scale` the length of an unnormalised (edge) axis. Edge axes must beat the face axes clearly,
  // or resting boxes would jitter between them.
  auto axis = [&](float along, float reach, float scale, bool edge, auto direction) {
    float separation = (std::fabs(along) - reach) / scale;
    // One axis with a gap over the margin proves the boxes are too far apart, so the remaining
    // axes are skipped.
    if (separation > margin) return false;
    if (separation > best + (edge ? 1e-3f : 0.f)) {
      best = separation;
      Vec3 u = direction() / scale;
      // A positive `along` puts b on the positive side, so the axis is turned to point back at a.
      bestAxis = along > 0 ? -u : u;  // from b towards a
    }
    return true;
  };
  for (int i = 0; i < 3; ++i)
    if (!axis(t[i], ha[i] + hb[0] * ar[i][0] + hb[1] * ar[i][1] + hb[2] * ar[i][2], 1, false,
              [&] { return a.axes[i]; }))
      return false;
  for (int j = 0; j < 3; ++j)
    if (!axis(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j],
              hb[j] + ha[0] * ar[0][j] + ha[1] * ar[1][j] + ha[2] * ar[2][j], 1, false, [&] { return b.axes[j]; }))
      return false;
  for (int i = 0; i < 3; ++i) {
    // The two other axes in cyclic order; for i = 2 they are 0 and 1. An edge axis is
    // perpendicular to both edges that made it, so those edges add nothing to the reach.
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      // The sine of the angle between the edges, which is the cross product's length; the max
      // keeps rounding from giving a negative root.
      float scale = std::sqrt(std::max(0.f, 1 - r[i][j] * r[i][j]));
      if (scale < 1e-4f) continue;  // parallel edges: the face axes cover this direction
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      float reach = ha[i1] * ar[i2][j] + ha[i2] * ar[i1][j] + hb[j1] * ar[i][j2] + hb[j2] * ar[i][j1];
      if (!axis(t[i2] * r[i1][j] - t[i1] * r[i2][j], reach, scale, true, [&] { return Cross(a.axes[i], b.axes[j]); }))
        return false;
    }
  }
  out.normal = bestAxis;
  out.distance = best;
  // The middle of a's deepest feature along -normal (face, edge or corner).
  Vec3 deepest = a.center;
  for (int i = 0; i < 3; ++i) {
    float along = Dot(a.axes[i], bestAxis);
    // An axis at right angles to the normal gets 0, which keeps the point in the middle of the
    // face or edge.
    float sign = along > 1e-4f ? -1.f : along < -1e-4f ? 1.f : 0.f;
    deepest += a.axes[i] * (sign * ha[i]);
  }
  out.point = deepest - bestAxis * (best * 0.5f);
  return true;
}

void Flip(Contact& c) { c.normal = -c.normal; }

}  // namespace

float ClosestOnSegment(Vec3 p, Vec3 a, Vec3 b) {
  Vec3 ab = b - a;
  float len2 = ab.SqrLength();
  if (len2 < kEpsilon) return 0;
  return std::clamp(Dot(p - a, ab) / len2, 0.f, 1.f);
}

Vec3 ClosestOnBox(const WorldShape& box, Vec3 p) {
  Vec3 local = p - box.center;
  Vec3 q = box.center;
  for (int i = 0; i < 3; ++i) {
    float h = Component(box.half, i);
    // Clamping each axis by itself gives the nearest point; a point inside the box comes back as
    // itself.
    q += box.axes[i] * std::clamp(Dot(local, box.axes[i]), -h, h);
  }
  return q;
}

// Solves for the closest points of the two lines, then clamps. When t has to be clamped, s is
// worked out again for that end of the second segment. A segment of almost no length is treated as
// a point.
void ClosestOfSegments(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2, float& s, float& t) {
  Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  float a = d1.SqrLength(), e = d2.SqrLength(), f = Dot(d2, r);
  if (a <= kEpsilon && e <= kEpsilon) {
    s = t = 0;
    return;
  }
  if (a <= kEpsilon) {
    s = 0;
    t = std::clamp(f / e, 0.f, 1.f);
    return;
  }
  float c = Dot(d1, r);
  if (e <= kEpsilon) {
    t = 0;
    s = std::clamp(-c / a, 0.f, 1.f);
    return;
  }
  float bb = Dot(d1, d2);
  float denom = a * e - bb * bb;
  // Parallel segments have no single closest pair, so s starts at 0 and t follows from it.
  s = denom > kEpsilon ? std::clamp((bb * f - c * e) / denom, 0.f, 1.f) : 0.f;
  t = (bb * s + f) / e;
  if (t < 0) {
    t = 0;
    s = std::clamp(-c / a, 0.f, 1.f);
  } else if (t > 1) {
    t = 1;
    s = std::clamp((bb - c) / a, 0.f, 1.f);
  }
}

// `out` may be filled even when the result is false, so read it only after true.
bool FindContact(const WorldShape& a, const WorldShape& b, float margin, Contact& out) {
  using K = ShapeKind;
  switch (a.kind) {
    case K::Sphere:
      switch (b.kind) {
        case K::Sphere:
          SpherePair(a.center, a.radius, b.center, b.radius, out);
          break;
        case K::Capsule:
          SpherePair(a.center, a.radius, Lerp(b.a, b.b, ClosestOnSegment(a.center, b.a, b.b)), b.radius, out);
          break;
        case K::Box:
          SphereBox(a.center, a.radius, b, out);
          break;
      }
      break;
    case K::Capsule:
      switch (b.kind) {
        case K::Sphere:
          SpherePair(Lerp(a.a, a.b, ClosestOnSegment(b.center, a.a, a.b)), a.radius, b.center, b.radius, out);
          break;
        case K::Capsule: {
          float s = 0, t = 0;
          ClosestOfSegments(a.a, a.b, b.a, b.b, s, t);
          SpherePair(Lerp(a.a, a.b, s), a.radius, Lerp(b.a, b.b, t), b.radius, out);
          break;
        }
        case K::Box:
          CapsuleBox(a, b, out);
          break;
      }
      break;
    case K::Box:
      switch (b.kind) {
        case K::Sphere:
          SphereBox(b.center, b.radius, a, out);
          Flip(out);
          break;
        case K::Capsule:
          CapsuleBox(b, a, out);
          Flip(out);
          break;
        case K::Box:
          return BoxBox(a, b, margin, out);
      }
      break;
  }
  return out.distance <= margin;
}

bool Overlaps(const WorldShape& a, const WorldShape& b) {
  Contact ignored;
  return FindContact(a, b, 0.f, ignored);
}

}  // namespace engine::physics
