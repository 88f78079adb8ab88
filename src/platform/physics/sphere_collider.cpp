/*
 * Turns an authored sphere and its object's pose into a world-space sphere, and reads and
 * validates the radius.
 */
#include "platform/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/content/field_reader.h"

namespace engine::physics {

WorldShape SphereCollider::ShapeFor(const Pose& pose) const {
  // Absolute values keep a mirrored object's radius positive: scale (1, -3, 2) turns radius 0.5
  // into 1.5.
  float scale = std::max({std::fabs(pose.scale.x), std::fabs(pose.scale.y), std::fabs(pose.scale.z)});
  return WorldShape::Sphere(pose.Point(center), radius * scale);
}

ShapeFields SphereCollider::Fields() const {
  ShapeFields f;
  f.center = center;
  f.radius = radius;
  return f;
}

void SphereCollider::ReadFields(content::FieldReader& reader) {
  Collider::ReadFields(reader);
  reader.Float("radius", radius);
  if (radius < 0) reader.Fail("radius", "expected a radius of 0 or more");
}

}  // namespace engine::physics
