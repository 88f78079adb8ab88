/*
 * Registers the touch input's types under their class names. The joystick panel and the pointer
 * listener are components for scene objects, while the joystick's settings and the two systems
 * providers are assets.
 */
#include "services/input/input_content.h"

#include "platform/content/registry.h"
#include "services/input/joystick_config.h"
#include "services/input/joystick_panel.h"
#include "services/input/joystick_provider.h"
#include "services/input/pointer_listener.h"
#include "services/input/user_input_systems.h"

namespace mh {

void RegisterInputContent(engine::content::ContentRegistry& registry) {
  registry.RegisterAsset<JoystickConfig>("JoystickConfig");
  registry.RegisterComponent<JoystickPanel>("JoystickPanel");
  registry.RegisterComponent<UPointerListener>("UPointerListener");
  registry.RegisterAsset<JoystickProvider>("JoystickProvider");
  registry.RegisterAsset<UserInputSystems>("UserInputSystems");
}

}  // namespace mh
