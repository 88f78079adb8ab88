/*
 * Gathers pushes on a body between steps and ties the body to its world. Continuous modes add to
 * accumulators held for the next step, while instant modes change the velocity at once. Enabling
 * registers the body and disabling or destroying it unregisters it; queries that need colliders
 * first check that it is registered.
 */
#include "platform/physics/rigidbody.h"

#include <algorithm>

#include "platform/content/field_reader.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"

namespace engine::physics {

Rigidbody::~Rigidbody() {
  // A body already disabled has id 0 and one never enabled has no world, so neither is
  // unregistered here.
  if (_world && _id) _world->Unregister(*this);
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  if (isKinematic) return;
  switch (mode) {
    case ForceMode::Force:
      _force += force;
      break;
    case ForceMode::Acceleration:
      _acceleration += force;
      break;
    case ForceMode::Impulse:
      // Code can set mass to 0 after loading, so the floor keeps the division finite. An impulse
      // of 10 on mass 2 adds 5.
      velocity += force / (mass > 0 ? mass : 1e-6f);
      break;
    case ForceMode::VelocityChange:
      velocity += force;
      break;
  }
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
  if (isKinematic) return;
  switch (mode) {
    case ForceMode::Force:
      _torque += torque;
      break;
    case ForceMode::Acceleration:
      _angularAcceleration += torque;
      break;
    case ForceMode::Impulse:
      // With mass 1 and enclosing radius 0.5 the inertia is 0.1, so an impulse of 1 adds 10
      // radians per second.
      angularVelocity += torque / Inertia();
      break;
    case ForceMode::VelocityChange:
      angularVelocity += torque;
      break;
  }
}

void Rigidbody::AddRelativeTorque(Vec3 torque, ForceMode mode) { AddTorque(GetTransform().Rotation() * torque, mode); }

void Rigidbody::MovePosition(Vec3 position) {
  _moveRequested = true;
  _movePosition = position;
}

void Rigidbody::MoveRotation(Quat rotation) {
  _rotateRequested = true;
  _moveRotation = rotation.Normalized();
}

bool Rigidbody::SweepTest(Vec3 direction, float maxDistance, SweepHit& hit) const {
  if (!_world || !_id) return false;
  return _world->SweepBody(*this, direction, maxDistance, hit);
}

float Rigidbody::Inertia() const {
  float m = mass > 0 ? mass : 1e-6f;
  float r = _world && _id ? _world->EnclosingRadius(*this) : 0.f;
  // The floor keeps inertia above zero for an unregistered body: mass 1 gives 0.4 * 0.0025 =
  // 0.001, so AddTorque can divide by it.
  r = std::max(r, 0.05f);
  return 0.4f * m * r * r;
}

void Rigidbody::ReadFields(content::FieldReader& reader) {
  reader.Vector3("velocity", velocity);
  reader.Vector3("angularVelocity", angularVelocity);
  reader.Float("mass", mass);
  reader.Float("drag", drag);
  reader.Float("angularDrag", angularDrag);
  reader.Bool("useGravity", useGravity);
  reader.Bool("isKinematic", isKinematic);
  // Negated so that a NaN mass fails too.
  if (!(mass > 0)) reader.Fail("mass", "expected a positive mass");
  if (drag < 0) reader.Fail("drag", "expected a drag of 0 or more");
  if (angularDrag < 0) reader.Fail("angularDrag", "expected a drag of 0 or more");
}

void Rigidbody::OnEnable() {
  _world = &GetEngine().Extension<PhysicsWorld>();
  _world->Register(*this);
}

void Rigidbody::OnDisable() {
  if (_world && _id) _world->Unregister(*this);
}

}  // namespace engine::physics
