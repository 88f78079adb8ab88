/*
 * Copies what content set on scene objects into ECS data. ReadFields fills a component's
 * references, then EntityInit writes them to the entity it is given. EntityInit uses GetOrAdd, so
 * data already on the entity is reused. The animation trigger instead remembers its entity and
 * signals it later.
 */
#include "defence/combat/shooting_scene_components.h"

#include "defence/shooting/shooting_config.h"
#include "platform/content/asset_database.h"
#include "platform/content/field_reader.h"
#include "platform/ecs/world.h"
#include "platform/scene/scene_object.h"

namespace mh {

void ShootingUnitComponent::ReadFields(engine::content::FieldReader& reader) {
  reader.Bool("_waitShootAnimtionEvent", _waitShootAnimtionEvent);
  reader.Reference("_shootingPoint", _shootingPoint);
  reader.Reference("_projectileTemplate", _projectileTemplate);
  reader.Reference("_shootingConfig", _shootingConfig);
  reader.Enum("_shootParticleType", _shootParticleType, 4);
  if (!_shootingConfig) reader.Fail("_shootingConfig", "is required");
  if (!_projectileTemplate) reader.Fail("_projectileTemplate", "is required");
}

void ShootingUnitComponent::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  ShootingUnit& unit = world.GetOrAdd<ShootingUnit>(entity);
  unit.ShootPointTransform = _shootingPoint;
  // The speed is copied here, so a later change to the config reaches the unit only through
  // another EntityInit.
  unit.ProjectileSpeed = _shootingConfig ? _shootingConfig->ProjectileSpeed : 0.f;
  unit.ProjectileTemplate = _projectileTemplate;
  unit.ParticleType = _shootParticleType;
  if (_waitShootAnimtionEvent) world.GetOrAdd<WaitShootAnimationEventTag>(entity);
}

void CanShootComponent::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  world.GetOrAdd<CanShootTag>(entity);
}

void ProjectileComponent::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  world.GetOrAdd<Projectile>(entity);
}

void ProjectileVisualComponent::ReadFields(engine::content::FieldReader& reader) { reader.Reference("_visual", _visual); }

void ProjectileVisualComponent::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  // Without a separate visual the component's own object is turned.
  world.GetOrAdd<ProjectileVisual>(entity).Visual = _visual ? _visual : engine::Ref<engine::SceneObject>(&Owner());
}

void RotationObjectComponent::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  world.GetOrAdd<RotationObject>(entity).Transform = engine::Ref<engine::SceneObject>(&Owner());
}

ShootingAnimationsEventTrigger::ShootingAnimationsEventTrigger() {
  ExposeMethod("EmitShootEvent", [this] { EmitShootEvent(); });
}

void ShootingAnimationsEventTrigger::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  // A later EntityInit replaces both values, so events go to the latest entity.
  _world = &world;
  _entity = entity;
}

void ShootingAnimationsEventTrigger::EmitShootEvent() {
  // The animation can fire before EntityInit has run or after the entity has gone; both are
  // ignored. A second event while the signal is still present adds no second one.
  if (_world && !_entity.IsNull() && _world->IsAlive(_entity)) _world->GetOrAdd<ShootEventSignal>(_entity);
}

}  // namespace mh
