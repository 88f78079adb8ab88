#pragma once

namespace mh {

// Request: switch the player's joystick on or off.
struct ToggleJoystickSignal {
  bool IsEnabled = false;
};

}  // namespace mh
