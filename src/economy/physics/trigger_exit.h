#pragma once
// The economy's physics pieces: the trigger-exit signal and the collider reference.
#include "frame/views/view_element.h"
#include "platform/core/object.h"
#include "platform/ecs/entity.h"
#include "platform/physics/contact_listener.h"
#include "platform/physics/physics_fwd.h"

namespace mh {

// Signal: the entity's trigger lost contact with another collider this frame.
struct TriggerExit {
  engine::ecs::Entity Other = engine::ecs::Entity::Null();
  engine::Ref<engine::physics::Collider> OtherCollider;
};

// The scene object's collider, for systems that test contacts themselves.
struct ColliderComponent {
  engine::Ref<engine::physics::Collider> OwnCollider;
};

class TriggerExitListener : public ViewComponent, public engine::physics::IContactListener {
 public:
  engine::ecs::Entity Entity = engine::ecs::Entity::Null();

  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;
  void OnTriggerExit(engine::physics::Collider& other) override;

 private:
  engine::ecs::World* _world = nullptr;
};

class ColliderRef : public ViewComponent {
 public:
  void ReadFields(engine::content::FieldReader& reader) override;
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;

 protected:
  // Unauthored, it takes the object's own collider, as resetting it in an editor would.
  void Awake() override;

 private:
  engine::Ref<engine::physics::Collider> objectCollider;
};

}  // namespace mh
