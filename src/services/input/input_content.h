#pragma once
// Content names of the touch input and the joystick.
namespace engine::content {
class ContentRegistry;
}

namespace mh {

// Registers "JoystickConfig", "JoystickPanel", "UPointerListener" and the two input providers.
void RegisterInputContent(engine::content::ContentRegistry& registry);

}  // namespace mh
