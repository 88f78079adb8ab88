/*
 * Turns button presses into new game states in the ECS world. Both buttons ignore presses while
 * they have no world, which TTSButton gets from Init.
 */
#include "screens/hud/state_buttons.h"

#include "frame/states/game_states.h"
#include "platform/content/field_reader.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"

namespace mh {

void TTSButton::ReadFields(engine::content::FieldReader& reader) { reader.Reference("_button", _button); }

void TTSButton::Awake() {
  // A button set in content wins over one on the same object; with neither, no handler is added.
  if (!_button) _button = Owner().GetComponent<engine::ui::Button>();
  if (engine::ui::Button* button = _button.Get()) {
    // The handler stays in the button's list, so it holds a checked reference instead of a bare
    // this.
    engine::Ref<TTSButton> self(this);
    button->onPointerDown.push_back([self] {
      if (TTSButton* tts = self.Get()) tts->OnPointerDown();
    });
  }
}

void TTSButton::Init(engine::ecs::World& world, engine::ecs::Entity) { _world = &world; }

void TTSButton::OnPointerDown() {
  if (!_world || !_world->Filter<GamePlayState>().End().Empty()) return;
  StateFactory::CreateState<GamePlayState>(*_world);
}

void StateTransitionButton::ReadFields(engine::content::FieldReader& reader) {
  WordEventButton::ReadFields(reader);
  // The 5 matches the States values 0 to 4; a new state must extend this and the switch in Do.
  reader.Enum("_state", _state, 5);
}

void StateTransitionButton::Do() {
  if (!_world) return;
  switch (_state) {
    case States::NextLevelState: StateFactory::CreateState<NextLevelState>(*_world); break;
    case States::GamePlayState: StateFactory::CreateState<GamePlayState>(*_world); break;
    case States::RoundCompletedState: StateFactory::CreateState<RoundCompletedState>(*_world); break;
    case States::RoundFailedState: StateFactory::CreateState<RoundFailedState>(*_world); break;
    case States::RestartRoundState: StateFactory::CreateState<RestartRoundState>(*_world); break;
  }
}

}  // namespace mh
