#include "services/input/input_content.h"

#include "platform/content/registry.h"
#include "services/input/joystick_config.h"
#include "services/input/joystick_panel.h"
#include "services/input/pointer_listener.h"

namespace mh {

void RegisterInputContent(engine::content::ContentRegistry& registry) {
  registry.RegisterAsset<JoystickConfig>("JoystickConfig");
  registry.RegisterComponent<JoystickPanel>("JoystickPanel");
  registry.RegisterComponent<UPointerListener>("UPointerListener");
}

}  // namespace mh
