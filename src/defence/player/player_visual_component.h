#pragma once
// The player character's animations, driven through its animators' parameters. On creation it
// gives the entity PlayerVisual and MiningAnimations, both pointing here; Mining() fires the
// "mine" trigger of the pick's animator, whose swing reports its hit through
// MiningAnimationsEventTrigger; Move(ratio) sets the body animator's "speed".
#include "defence/mining/mining_components.h"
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

class PlayerVisualComponent : public ViewComponent, public IMiningAnimations {
 public:
  void ReadFields(engine::content::FieldReader& reader) override;
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;

  void Mining() override;
  void Move(float speedRatio);

  engine::Ref<engine::animation::Animator> _animator;
  engine::Ref<engine::animation::Animator> _bodyAnimator;  // optional
};

}  // namespace mh
