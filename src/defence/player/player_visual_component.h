#pragma once
// The player character's animations, driven through its animators' parameters. On creation it
// gives the entity PlayerVisual, ShootingAnimations and MiningAnimations, all pointing here.
// - Mining() fires the "mine" trigger of the pick's animator (`_animator`), whose swing reports
//   its hit through MiningAnimationsEventTrigger.
// - Shoot(reload) fires the "shoot" trigger of the crossbow's animator (`_shootAnimator`) and sets
//   its "attackSpeed" to 1 / reload within [1, 10], so a quick reload plays a quicker shot; the
//   shot reports its firing moment through ShootingAnimationsEventTrigger. A crossbow that cannot
//   play (no animator, or one that is off) fires at once instead, so the player is never left
//   waiting for a moment that does not come; a hidden player (dead) does not shoot at all.
//   ChangeShootState(state) sets "shootState" (the aim pose).
// - Move(ratio) sets the body animator's "speed".
#include "defence/mining/mining_components.h"
#include "defence/shooting/shooting_components.h"
#include "frame/views/view_element.h"
#include "platform/core/object.h"

namespace engine::animation {
class Animator;
}

namespace mh {

class PlayerVisualComponent;

struct PlayerVisual {
  engine::Ref<PlayerVisualComponent> Component;
};

class PlayerVisualComponent : public ViewComponent, public IMiningAnimations, public IShootingAnimations {
 public:
  static constexpr float kMinAttackSpeed = 1.f;
  static constexpr float kMaxAttackSpeed = 10.f;

  void ReadFields(engine::content::FieldReader& reader) override;
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;

  void Mining() override;
  void Shoot(float reload) override;
  void ChangeShootState(bool state) override;
  void Move(float speedRatio);

  engine::Ref<engine::animation::Animator> _animator;
  engine::Ref<engine::animation::Animator> _bodyAnimator;   // optional
  engine::Ref<engine::animation::Animator> _shootAnimator;  // optional

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Entity _entity = engine::ecs::Entity::Null();
};

}  // namespace mh
