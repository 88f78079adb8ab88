#pragma once
// How components hear about the contacts of their object's colliders.
// A component implementing IContactListener (beside Component) receives the events of every
// collider on its object and, for colliders of a rigidbody's child objects, on the body's object
// too. Events come during the physics step, after the bodies have moved; see PhysicsWorld for
// their order. The Collider& and Collision passed in are valid for the duration of the call only.
#include <span>

#include "platform/math/vec.h"

namespace engine {
class Transform;
}

namespace engine::physics {

class Collider;
class Rigidbody;

struct ContactPoint {
  Vec3 point;
  Vec3 normal;  // from the other collider towards this one
  float separation = 0;  // negative while they overlap
};

// A solid contact as one side sees it: everything is about the other side.
class Collision {
 public:
  Collision(Collider& other, Rigidbody* otherBody, Vec3 relativeVelocity, const ContactPoint* contact)
      : _other(&other), _body(otherBody), _relativeVelocity(relativeVelocity) {
    if (contact) {
      _contact = *contact;
      _count = 1;
    }
  }

  [[nodiscard]] Collider& collider() const { return *_other; }
  // The other's rigidbody, or null for a static collider.
  [[nodiscard]] Rigidbody* rigidbody() const { return _body; }
  // The other's rigidbody's transform, or its collider's when it has no body.
  [[nodiscard]] Transform& transform() const;
  // This side's velocity minus the other's, as they met.
  [[nodiscard]] Vec3 relativeVelocity() const { return _relativeVelocity; }
  // The contacts: the deepest point on entering, none on exit.
  [[nodiscard]] std::span<const ContactPoint> contacts() const { return {&_contact, static_cast<std::size_t>(_count)}; }
  [[nodiscard]] int contactCount() const { return _count; }

 private:
  Collider* _other;
  Rigidbody* _body;
  Vec3 _relativeVelocity;
  ContactPoint _contact;
  int _count = 0;
};

class IContactListener {
 public:
  virtual ~IContactListener() = default;
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
};

}  // namespace engine::physics
