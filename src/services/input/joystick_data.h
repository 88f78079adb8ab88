#pragma once
// The joystick's output, on the one joystick entity.
#include "platform/ui/rect.h"

namespace mh {

struct JoystickData {
  engine::ui::Vec2 Input;         // this frame's output: x right, y up (forward); length at most 1
  engine::ui::Vec2 BodyPosition;  // the joystick's centre on screen, pixels
  engine::ui::Vec2 InputDelta;    // the previous frame's Input minus this frame's
};

}  // namespace mh
