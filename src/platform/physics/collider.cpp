/*
 * Joins a collider to the engine's PhysicsWorld when it is enabled and takes it out again when it
 * is disabled or destroyed. The attached body comes from the world once one is known, and from a
 * walk up the parents before that.
 */
#include "platform/physics/collider.h"

#include "platform/content/field_reader.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"

namespace engine::physics {

Pose Pose::Of(const Transform& transform) { return {transform.Position(), transform.Rotation(), transform.LossyScale()}; }

Collider::~Collider() {
  // Only reached registered when the engine skipped OnDisable; leave quietly.
  if (_world && _id) _world->Unregister(*this, false);
}

Aabb Collider::Bounds() const { return Shape().Bounds(); }

Rigidbody* Collider::attachedRigidbody() const {
  if (_world) return _world->BodyOf(*this);
  // Not registered (yet): the same answer from the hierarchy.
  for (const Transform* t = &GetTransform(); t; t = t->Parent())
    for (Rigidbody* body : t->Object().GetComponents<Rigidbody>())
      if (body->_id) return body;
  return nullptr;
}

void Collider::ReadFields(content::FieldReader& reader) {
  reader.Vector3("center", center);
  reader.Bool("isTrigger", isTrigger);
}

void Collider::OnEnable() {
  _world = &GetEngine().Extension<PhysicsWorld>();
  _world->Register(*this);
}

void Collider::OnDisable() {
  // Leaving clears the id, so the destructor that may follow finds nothing to do. The world
  // pointer stays.
  if (_world && _id) _world->Unregister(*this, true);
}

}  // namespace engine::physics
