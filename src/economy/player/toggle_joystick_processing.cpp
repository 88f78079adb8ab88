/*
 * Each Run writes the pending switch requests into the injected JoystickConfig that
 * PlayerJoystickMovement reads; a frame without requests leaves the setting as it was.
 */
#include "economy/player/toggle_joystick_processing.h"

#include "economy/player/toggle_joystick_signal.h"
#include "services/input/joystick_config.h"

namespace mh {

void ToggleJoystickProcessing::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  in.Required(_config);
  _signals = &in.Filter<ToggleJoystickSignal>().End();
}

void ToggleJoystickProcessing::Run() {
  for (engine::ecs::Entity e : *_signals) _config->isEnabled = _world->Get<ToggleJoystickSignal>(e).IsEnabled;
}

}  // namespace mh
