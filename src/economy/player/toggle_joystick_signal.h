#pragma once
#include "platform/ecs/world.h"

namespace mh {

// Request: switch the player's joystick on or off.
struct ToggleJoystickSignal {
  bool IsEnabled = false;
};

// Files the request on a fresh entity.
inline void ToggleJoystick(engine::ecs::World& world, bool enabled) {
  world.Add<ToggleJoystickSignal>(world.NewEntity()).IsEnabled = enabled;
}

}  // namespace mh
