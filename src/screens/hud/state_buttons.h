#pragma once
// The buttons that move the round on: the start screen's tap-to-start, and the buttons of the
// end-of-round screens that enter a chosen state.
#include "screens/ui_core/ui_entity.h"

namespace mh {

// A touch going down on it starts the round (enters game play), once: while a game-play state
// exists, further touches (the start screen is still hiding) do nothing.
class TTSButton : public AUIEntity {
 public:
  void ReadFields(engine::content::FieldReader& reader) override;
  void Init(engine::ecs::World& world, engine::ecs::Entity screenEntity) override;
  void OnPointerDown();

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::ui::Button> _button;
  engine::ecs::World* _world = nullptr;
};

class StateTransitionButton : public WordEventButton {
 public:
  enum class States { NextLevelState = 0, GamePlayState = 1, RoundCompletedState = 2, RoundFailedState = 3, RestartRoundState = 4 };

  void ReadFields(engine::content::FieldReader& reader) override;
  void SetState(States state) { _state = state; }

 protected:
  void Do() override;

 private:
  States _state = States::NextLevelState;
};

}  // namespace mh
