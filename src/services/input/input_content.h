#pragma once
// Content names of the touch input and the joystick.
namespace engine::content {
class ContentRegistry;
}

namespace mh {

// Registers "JoystickConfig", "JoystickPanel" and "UPointerListener".
void RegisterInputContent(engine::content::ContentRegistry& registry);

}  // namespace mh
