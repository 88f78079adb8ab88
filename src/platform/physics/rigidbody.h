#pragma once
// A body that the physics world moves, and that makes its colliders (on its object and its
// children) part of one moving thing.
// - Dynamic bodies are integrated on every physics step (semi-implicit Euler: forces and gravity
//   change the velocity, then the velocity moves the transform; the angular velocity turns it),
//   then pushed out of the solid colliders they overlap.
// - Kinematic bodies are moved by code: MovePosition/MoveRotation (applied on the next step) or
//   by setting the transform. Their velocity and angularVelocity then report their last step's
//   move (displacement / fixed step), which is what zones read; anything written to them is
//   replaced.
// - Rotational inertia is one number: that of a solid sphere of the body's mass enclosing its
//   colliders. Contacts push bodies along the contact normal only (no torque); a body touching a
//   solid loses its spin quickly instead, so falling bodies tumble and then settle.
#include <cstdint>

#include "platform/math/vec.h"
#include "platform/physics/hits.h"
#include "platform/scene/component.h"

namespace engine::physics {

class PhysicsWorld;

enum class ForceMode {
  Force,           // mass-dependent, spread over the next step
  Acceleration,    // mass-independent, spread over the next step
  Impulse,         // mass-dependent, at once
  VelocityChange,  // mass-independent, at once
};

class Rigidbody : public Component {
 public:
  ~Rigidbody() override;

  Vec3 velocity;
  Vec3 angularVelocity;  // world space, radians per second
  float mass = 1;
  float drag = 0;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;

  // Ignored by kinematic bodies, as are torques.
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  // A torque about the body's own axes.
  void AddRelativeTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  // Where the body will be after the next step (a dynamic body is moved there before it is
  // integrated).
  void MovePosition(Vec3 position);
  void MoveRotation(Quat rotation);

  // Moves the body's solid colliders along `direction` (from where they are now) and reports the
  // first solid collider of another body or of the scene they would touch, within
  // `maxDistance`. Colliders they already overlap are not reported. See PhysicsWorld for how.
  [[nodiscard]] bool SweepTest(Vec3 direction, float maxDistance, SweepHit& hit) const;
  // The scalar moment of inertia now.
  [[nodiscard]] float Inertia() const;

  void ReadFields(content::FieldReader& reader) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class Collider;

  PhysicsWorld* _world = nullptr;
  std::uint32_t _id = 0;   // registration order; 0 while not registered
  std::uint32_t _slot = 0;  // index during a step
  Vec3 _force, _acceleration, _torque, _angularAcceleration;
  bool _moveRequested = false;
  bool _rotateRequested = false;
  Vec3 _movePosition;
  Quat _moveRotation;
  bool _fresh = true;  // no step yet since it registered
  Vec3 _lastPosition;
  Quat _lastRotation;
};

}  // namespace engine::physics
