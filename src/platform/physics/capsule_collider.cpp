/*
 * Turns radius, height and axis into a world capsule, a segment with a radius round it, and reads
 * those fields from content.
 */
#include "platform/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/content/field_reader.h"

namespace engine::physics {

WorldShape CapsuleCollider::ShapeFor(const Pose& pose) const {
  // Code can set the public field directly, so an axis outside 0 to 2 is clamped here too.
  int axis = std::clamp(direction, 0, 2);
  Vec3 s{std::fabs(pose.scale.x), std::fabs(pose.scale.y), std::fabs(pose.scale.z)};
  float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
  // A capsule stays round, so the larger of the two cross scales widens it.
  float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
  float r = radius * across;
  // Height includes both caps: height 2 and radius 0.5 leave a half segment of 0.5; height 1 and
  // radius 1 leave 0, a sphere.
  float halfSegment = std::max(0.f, height * along * 0.5f - r);
  Vec3 local = axis == 0 ? Vec3{1, 0, 0} : axis == 1 ? Vec3{0, 1, 0} : Vec3{0, 0, 1};
  Vec3 c = pose.Point(center);
  Vec3 u = pose.rotation * local * halfSegment;
  return WorldShape::Capsule(c - u, c + u, r);
}

ShapeFields CapsuleCollider::Fields() const {
  ShapeFields f;
  f.center = center;
  f.radius = radius;
  f.height = height;
  f.direction = direction;
  return f;
}

void CapsuleCollider::ReadFields(content::FieldReader& reader) {
  Collider::ReadFields(reader);
  reader.Float("radius", radius);
  reader.Float("height", height);
  reader.Int("direction", direction);
  if (radius < 0) reader.Fail("radius", "expected a radius of 0 or more");
  if (height < 0) reader.Fail("height", "expected a height of 0 or more");
  if (direction < 0 || direction > 2) reader.Fail("direction", "expected 0, 1 or 2 (the x, y or z axis)");
}

}  // namespace engine::physics
