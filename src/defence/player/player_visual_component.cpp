#include "defence/player/player_visual_component.h"

#include "platform/animation/animator.h"
#include "platform/content/field_reader.h"
#include "platform/ecs/world.h"

namespace mh {

void PlayerVisualComponent::ReadFields(engine::content::FieldReader& reader) {
  reader.Reference("_animator", _animator);
  reader.Reference("_bodyAnimator", _bodyAnimator);
}

void PlayerVisualComponent::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  world.GetOrAdd<PlayerVisual>(entity).Component = this;
  MiningAnimations& mining = world.GetOrAdd<MiningAnimations>(entity);
  mining.Owner = this;
  mining.Component = this;
}

void PlayerVisualComponent::Move(float speedRatio) {
  if (_bodyAnimator) _bodyAnimator->SetFloat("speed", speedRatio);
}

void PlayerVisualComponent::Mining() {
  if (_animator) _animator->SetTrigger("mine");
}

}  // namespace mh
