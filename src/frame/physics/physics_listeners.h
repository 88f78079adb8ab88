#pragma once
// View components that turn a scene object's physics events into signals on its entity, naming
// the other party's entity when the other object (or a parent) has one. One signal per entity:
// a second event before the signal is removed overwrites the first.
#include "frame/physics/physics_signals.h"
#include "frame/views/view_element.h"
#include "platform/physics/contact_listener.h"
#include "platform/physics/physics_fwd.h"

namespace mh {

class TriggerListener : public ViewComponent, public engine::physics::IContactListener {
 public:
  engine::ecs::Entity Entity = engine::ecs::Entity::Null();
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;
  void OnTriggerEnter(engine::physics::Collider& other) override;

 private:
  engine::ecs::World* _world = nullptr;
};

class CollisionListener : public ViewComponent, public engine::physics::IContactListener {
 public:
  engine::ecs::Entity Entity = engine::ecs::Entity::Null();
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;
  void OnCollisionEnter(const engine::physics::Collision& collision) override;

 private:
  engine::ecs::World* _world = nullptr;
};

// The scene object's rigid body, for systems that push it.
struct RigidbodyComponent {
  engine::Ref<engine::physics::Rigidbody> Body;
};

class RigidbodyRef : public ViewComponent {
 public:
  void ReadFields(engine::content::FieldReader& reader) override;
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;

 private:
  engine::Ref<engine::physics::Rigidbody> _rb;
};

struct PhysicsExtensions {
  // The sphere's radius in the world: times the largest absolute axis of the world scale, never
  // below 1e-5.
  static float GetScaledRadius(const engine::physics::SphereCollider& sphere);
};

}  // namespace mh
