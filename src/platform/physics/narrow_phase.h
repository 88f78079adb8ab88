#pragma once
// Exact-enough contact between two world shapes, for every pair of kinds.
// A contact gives the signed distance between the shapes (negative: they overlap by that much),
// the normal pointing from `b` towards `a` (the way to move `a` out of `b`), and a point between
// them.
// - Sphere/sphere, sphere/capsule and capsule/capsule are exact (closest points of segments).
// - Sphere/box is exact (closest point on the oriented box; from inside, the nearest face).
// - Capsule/box finds the point of the capsule's segment nearest the box by alternating closest
//   points between segment and box (a few rounds; both are convex so it converges), then treats
//   it as sphere/box. Exact when they are apart; when the segment itself enters the box, the depth
//   is the depth of that one point, which can be less than the true one.
// - Box/box separates on the 15 axes of the two boxes. The distance is exact for overlaps (the
//   least penetration, face axes preferred on near-ties) and a lower bound when apart (exact for
//   face-to-face gaps, short for edge-to-edge ones). The point is the middle of the deepest
//   feature of `a`, so a box lying flat on another reports the centre of its face.
#include "platform/physics/shapes.h"

namespace engine::physics {

struct Contact {
  Vec3 normal{0, 1, 0};
  float distance = 0;
  Vec3 point;
};

// The contact between two shapes; false when they are farther apart than `margin` (when true, the
// shapes are no more than `margin` apart, or overlap).
[[nodiscard]] bool FindContact(const WorldShape& a, const WorldShape& b, float margin, Contact& out);
// Whether the shapes touch or overlap.
[[nodiscard]] bool Overlaps(const WorldShape& a, const WorldShape& b);

// Closest-point helpers, shared with the queries.
[[nodiscard]] float ClosestOnSegment(Vec3 p, Vec3 a, Vec3 b);  // the parameter t in [0, 1]
[[nodiscard]] Vec3 ClosestOnBox(const WorldShape& box, Vec3 p);
// Closest points of segments p1-q1 and p2-q2: parameters s and t in [0, 1].
void ClosestOfSegments(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2, float& s, float& t);

}  // namespace engine::physics
