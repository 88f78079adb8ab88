#pragma once
// The shooting side of scene objects: each component puts its data on its entity when made.
// - ShootingUnitComponent: a unit that shoots from its muzzle with the configured projectile speed;
//   its ShootingData is its owner's to fill (a turret's level, the player's weapon).
// - ProjectileComponent / ProjectileVisualComponent: a projectile and the part turned along its flight.
// - RotationObjectComponent: the part that turns towards the target.
// - ShootingAnimationsEventTrigger: the animation's firing moment (its exposed method
//   "EmitShootEvent", on the object of the animator that plays the shot) becomes a
//   ShootEventSignal on the unit's entity.
#include "defence/shooting/shooting_components.h"
#include "frame/views/view_element.h"
#include "platform/core/object.h"

namespace engine {
class SceneObject;
namespace content {
class Template;
}
}  // namespace engine

namespace mh {

class ShootingConfig;

class ShootingUnitComponent : public ViewComponent {
 public:
  void ReadFields(engine::content::FieldReader& reader) override;
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;

  bool _waitShootAnimtionEvent = false;
  engine::Ref<engine::SceneObject> _shootingPoint;
  engine::Ref<engine::content::Template> _projectileTemplate;
  engine::Ref<ShootingConfig> _shootingConfig;
  ParticleType _shootParticleType = ParticleType::Shoot;
};

class CanShootComponent : public ViewComponent {
 public:
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;
};

class ProjectileComponent : public ViewComponent {
 public:
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;
};

class ProjectileVisualComponent : public ViewComponent {
 public:
  void ReadFields(engine::content::FieldReader& reader) override;
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;

  engine::Ref<engine::SceneObject> _visual;  // null: the component's own object
};

class RotationObjectComponent : public ViewComponent {
 public:
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;
};

class ShootingAnimationsEventTrigger : public ViewComponent {
 public:
  ShootingAnimationsEventTrigger();
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;
  void EmitShootEvent();

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Entity _entity = engine::ecs::Entity::Null();
};

}  // namespace mh
