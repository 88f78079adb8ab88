#pragma once
// A sphere; its radius grows with the largest axis of the object's world scale.
#include "platform/physics/collider.h"

namespace engine::physics {

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

  [[nodiscard]] WorldShape ShapeFor(const Pose& pose) const override;
  [[nodiscard]] ShapeFields Fields() const override;
  void ReadFields(content::FieldReader& reader) override;
};

}  // namespace engine::physics
