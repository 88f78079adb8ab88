/*
 * Binds the type names used in content to the C++ classes, so that screens, switchers, widgets and
 * the systems provider can be created from authored data. The strings are keys: changing one
 * breaks content that names it, even if the class keeps its name. ScreensCollection and
 * ScreenCollectionLayer are registered as assets, the rest as components.
 */
#include "screens/ui_core/screen_content.h"

#include "platform/content/registry.h"
#include "screens/ui_core/animated_screen_switch.h"
#include "screens/ui_core/ecs_ui_screen.h"
#include "screens/ui_core/instant_switchers.h"
#include "screens/ui_core/move_screen_switch.h"
#include "screens/ui_core/screens_collection.h"
#include "screens/ui_core/show_screen_button.h"
#include "screens/ui_core/sleep_switcher.h"
#include "screens/ui_core/ui_core_systems_provider.h"

namespace mh {

void RegisterScreenContent(engine::content::ContentRegistry& registry) {
  registry.RegisterAsset<ScreensCollection>("ScreensCollection");
  registry.RegisterAsset<ScreenCollectionLayer>("ScreenCollectionLayer");
  registry.RegisterComponent<ECSUIScreen>("ECSUIScreen");
  // AScreenSwitcher is abstract, so only concrete steps are listed.
  registry.RegisterComponent<ActiveSwitcher>("ActiveSwitcher");
  registry.RegisterComponent<CanvasSwitcher>("CanvasSwitcher");
  registry.RegisterComponent<RaycasterSwitcher>("RaycasterSwitcher");
  registry.RegisterComponent<MoveScreenSwitch>("MoveScreenSwitch");
  registry.RegisterComponent<SleepSwithcer>("SleepSwithcer");
  registry.RegisterComponent<AnimatedScreenSwitch>("AnimatedScreenSwitch");
  registry.RegisterComponent<ShowScreenButton>("ShowScreenButton");
  registry.RegisterComponent<UICoreSystemsProvider>("UICoreSystemsProvider");
}

}  // namespace mh
