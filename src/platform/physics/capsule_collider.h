#pragma once
// A capsule: a segment along one of the object's axes (`direction` 0, 1, 2 = x, y, z) with round
// ends; `height` is end to end, caps included. The height scales with the world scale along that
// axis, the radius with the larger of the other two; a height under two radii is a sphere.
#include "platform/physics/collider.h"

namespace engine::physics {

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2;
  int direction = 1;

  [[nodiscard]] WorldShape ShapeFor(const Pose& pose) const override;
  [[nodiscard]] ShapeFields Fields() const override;
  void ReadFields(content::FieldReader& reader) override;
};

}  // namespace engine::physics
