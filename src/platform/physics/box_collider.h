#pragma once
// An oriented box: `size` along the object's axes, scaled by its world scale, turned with it.
#include "platform/physics/collider.h"

namespace engine::physics {

class BoxCollider : public Collider {
 public:
  Vec3 size = Vec3::One();

  [[nodiscard]] WorldShape ShapeFor(const Pose& pose) const override;
  [[nodiscard]] ShapeFields Fields() const override;
  void ReadFields(content::FieldReader& reader) override;
};

}  // namespace engine::physics
