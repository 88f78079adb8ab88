/*
 * Builds sphere, capsule and box values in world space, then measures them for collision queries.
 * Each factory sets the kind and only the fields that kind uses; the measuring methods branch on
 * the kind to pick those fields.
 */
#include "platform/physics/shapes.h"

#include <cmath>

namespace engine::physics {

WorldShape WorldShape::Sphere(Vec3 center, float radius) {
  WorldShape s;
  s.kind = ShapeKind::Sphere;
  s.center = center;
  s.radius = radius;
  return s;
}

WorldShape WorldShape::Capsule(Vec3 a, Vec3 b, float radius) {
  WorldShape s;
  s.kind = ShapeKind::Capsule;
  s.a = a;
  s.b = b;
  s.center = (a + b) * 0.5f;
  s.radius = radius;
  return s;
}

WorldShape WorldShape::Box(Vec3 center, Quat rotation, Vec3 half) {
  WorldShape s;
  s.kind = ShapeKind::Box;
  s.center = center;
  // The rotated unit vectors are the box's own axes, so later code needs no quaternion.
  s.axes = {rotation * Vec3{1, 0, 0}, rotation * Vec3{0, 1, 0}, rotation * Vec3{0, 0, 1}};
  s.half = half;
  return s;
}

Aabb WorldShape::Bounds() const {
  switch (kind) {
    case ShapeKind::Sphere: {
      Vec3 r{radius, radius, radius};
      return {center - r, center + r};
    }
    case ShapeKind::Capsule: {
      Vec3 r{radius, radius, radius};
      Vec3 lo{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
      Vec3 hi{std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
      return {lo - r, hi + r};
    }
    case ShapeKind::Box: {
      Vec3 e;
      for (int i = 0; i < 3; ++i) {
        const Vec3& u = axes[i];
        float h = i == 0 ? half.x : i == 1 ? half.y : half.z;
        // Each axis adds its absolute reach along x, y and z. A cube of half extent 1 turned 45
        // degrees about z reaches 0.707 + 0.707 = 1.414 along x.
        e += Vec3{std::fabs(u.x), std::fabs(u.y), std::fabs(u.z)} * h;
      }
      return {center - e, center + e};
    }
  }
  return {center, center};
}

WorldShape WorldShape::Translated(Vec3 d) const {
  WorldShape s = *this;
  // All positions move whatever the kind; those the kind does not use are ignored.
  s.center += d;
  s.a += d;
  s.b += d;
  return s;
}

float WorldShape::MinHalfExtent() const {
  if (kind == ShapeKind::Box) return std::min({half.x, half.y, half.z});
  return radius;
}

float WorldShape::EnclosingRadius(Vec3 point) const {
  switch (kind) {
    case ShapeKind::Sphere:
      return Distance(center, point) + radius;
    case ShapeKind::Capsule:
      // The farthest point of a segment from any point is one of its ends, so checking both is
      // enough.
      return std::max(Distance(a, point), Distance(b, point)) + radius;
    case ShapeKind::Box:
      // An upper bound, not the tightest radius: half (1, 2, 2) has length 3, so a point 4 from
      // the center gives 7.
      return Distance(center, point) + half.Length();
  }
  return 0;
}

}  // namespace engine::physics
