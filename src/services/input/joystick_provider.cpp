/*
 * Builds the collection that runs the joystick. It resolves the config reference, fetches the
 * pointer and the UI root from the engine, and hands the same config object to both systems, so a
 * switch of isEnabled reaches them together.
 */
#include "services/input/joystick_provider.h"

#include <stdexcept>

#include "platform/content/field_reader.h"
#include "platform/input/pointer_input.h"
#include "platform/scene/engine.h"
#include "platform/ui/ui_root.h"
#include "services/input/joystick_config.h"
#include "services/input/joystick_panel_drawer.h"
#include "services/input/joystick_system.h"

namespace mh {

void JoystickProvider::ReadFields(engine::content::FieldReader& reader) {
  Asset::ReadFields(reader);
  reader.Reference("joystickConfig", _joystickConfig);
}

std::unique_ptr<engine::ecs::SystemCollection> JoystickProvider::GetSystems(engine::ecs::World& world,
                                                                            engine::ecs::SystemCollection&,
                                                                            engine::ecs::SystemCollection&) {
  auto systems = std::make_unique<engine::ecs::SystemCollection>(world, kCollectionName);
  JoystickConfig* config = _joystickConfig.Get();
  // Both constructors take the config by reference, so a missing one has to stop the set-up here;
  // the path in the message tells which asset to mend.
  if (!config) throw std::runtime_error(Path() + ": joystickConfig must be set");
  auto& pointer = engine::Engine::Instance().Extension<engine::input::PointerInput>();
  const auto& ui = engine::Engine::Instance().Extension<engine::ui::UiRoot>();
  // The drawer shows the JoystickData that this system writes, hence the numbered order.
  systems->Add<JoystickSystem>(*config, pointer, ui);  // 1
  systems->Add<JoysitckPanelDrawer>(*config);      // 2
  return systems;
}

}  // namespace mh
