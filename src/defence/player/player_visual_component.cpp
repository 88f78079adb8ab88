#include "defence/player/player_visual_component.h"

#include <algorithm>

#include "platform/animation/animator.h"
#include "platform/content/field_reader.h"
#include "platform/ecs/world.h"
#include "platform/scene/scene_object.h"

namespace mh {

void PlayerVisualComponent::ReadFields(engine::content::FieldReader& reader) {
  reader.Reference("_animator", _animator);
  reader.Reference("_bodyAnimator", _bodyAnimator);
  reader.Reference("_shootAnimator", _shootAnimator);
}

void PlayerVisualComponent::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  _world = &world;
  _entity = entity;
  world.GetOrAdd<PlayerVisual>(entity).Component = this;
  MiningAnimations& mining = world.GetOrAdd<MiningAnimations>(entity);
  mining.Owner = this;
  mining.Component = this;
  ShootingAnimations& shooting = world.GetOrAdd<ShootingAnimations>(entity);
  shooting.Owner = this;
  shooting.Component = this;
}

void PlayerVisualComponent::Move(float speedRatio) {
  if (_bodyAnimator) _bodyAnimator->SetFloat("speed", speedRatio);
}

void PlayerVisualComponent::Mining() {
  if (_animator) _animator->SetTrigger("mine");
}

void PlayerVisualComponent::Shoot(float reload) {
  // A hidden player (dead, waiting to come back) does not shoot; its reload still runs.
  if (!Owner().ActiveInHierarchy()) return;
  engine::animation::Animator* animator = _shootAnimator.Get();
  if (!animator || !animator->IsActiveAndEnabled() || !animator->controller) {
    // Nothing would play the shot to its firing moment. No trigger is left behind either: it
    // would play a stray shot once the crossbow comes back.
    if (_world && !_entity.IsNull() && _world->IsAlive(_entity)) _world->GetOrAdd<ShootEventSignal>(_entity);
    return;
  }
  const float speed = reload > 0 ? 1.f / reload : kMaxAttackSpeed;
  animator->SetFloat("attackSpeed", std::clamp(speed, kMinAttackSpeed, kMaxAttackSpeed));
  animator->SetTrigger("shoot");
}

void PlayerVisualComponent::ChangeShootState(bool state) {
  if (_shootAnimator) _shootAnimator->SetBool("shootState", state);
}

}  // namespace mh
