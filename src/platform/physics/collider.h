#pragma once
// The base of the collider components: a shape in its object's space that the physics world
// places in world space from the object's transform (position, rotation, lossy scale) on every
// step and every query. The transform caches its world pose and the shape is rebuilt from it each
// time, so moving the object or changing a field is always seen.
// - A collider takes part in physics while it is enabled and its object active: it registers with
//   the engine's PhysicsWorld on OnEnable and leaves it on OnDisable (and so before destruction).
//   Leaving while touching something ends those contacts at once (see PhysicsWorld).
// - It belongs to the nearest enabled Rigidbody on its object or a parent (the attached
//   rigidbody); without one it is static.
// - A trigger reports overlaps and never pushes anything.
// - A static collider's world shape is kept between steps while its pose (the transform's stamp),
//   layer, trigger flag and shape fields stay the same: Fields() is how the world tells that a
//   public field changed without building the shape.
#include <cstdint>

#include "platform/math/vec.h"
#include "platform/physics/shapes.h"
#include "platform/scene/component.h"

namespace engine {
class Transform;
}

namespace engine::physics {

class PhysicsWorld;
class Rigidbody;

// A world pose with the lossy scale of the transform.
struct Pose {
  Vec3 position;
  Quat rotation;
  Vec3 scale = Vec3::One();

  static Pose Of(const Transform& transform);
  [[nodiscard]] Vec3 Point(Vec3 local) const { return position + rotation * engine::Scale(scale, local); }
};

class Collider : public Component {
 public:
  ~Collider() override;

  Vec3 center;  // in the object's space
  bool isTrigger = false;

  // The world axis-aligned bounds, now.
  [[nodiscard]] Aabb Bounds() const;
  // The world shape, now.
  [[nodiscard]] WorldShape Shape() const { return ShapeFor(Pose::Of(GetTransform())); }
  [[nodiscard]] Rigidbody* attachedRigidbody() const;
  // Order of registration with the physics world (later is larger); 0 while not registered.
  [[nodiscard]] std::uint32_t RegistrationId() const { return _id; }

  void ReadFields(content::FieldReader& reader) override;

  [[nodiscard]] virtual WorldShape ShapeFor(const Pose& pose) const = 0;
  [[nodiscard]] virtual ShapeFields Fields() const = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* _world = nullptr;
  std::uint32_t _id = 0;
  // The attached body as last looked up, good while neither the transform's stamp (re-parenting
  // changes it) nor the world's set of bodies has changed.
  mutable Rigidbody* _body = nullptr;
  mutable std::uint32_t _bodyStamp = 0;
  mutable std::uint64_t _bodyGeneration = 0;
};

}  // namespace engine::physics
