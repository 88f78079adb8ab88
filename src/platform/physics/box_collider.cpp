/*
 * Turns the box's size and centre into a world shape for a pose, and reads its size from content.
 */
#include "platform/physics/box_collider.h"

#include <cmath>

#include "platform/content/field_reader.h"

namespace engine::physics {

WorldShape BoxCollider::ShapeFor(const Pose& pose) const {
  // Half extents: size 2 under scale -3 gives -3, which fabs makes 3, so mirroring never yields
  // negative extents.
  Vec3 scaled = Scale(size, pose.scale) * 0.5f;
  return WorldShape::Box(pose.Point(center), pose.rotation, {std::fabs(scaled.x), std::fabs(scaled.y), std::fabs(scaled.z)});
}

ShapeFields BoxCollider::Fields() const {
  ShapeFields f;
  f.center = center;
  f.size = size;
  return f;
}

void BoxCollider::ReadFields(content::FieldReader& reader) {
  Collider::ReadFields(reader);
  reader.Vector3("size", size);
  if (size.x < 0 || size.y < 0 || size.z < 0) reader.Fail("size", "expected sizes of 0 or more");
}

}  // namespace engine::physics
