/*
 * Ties the type names used in authored content to the camp's component classes, so that loading
 * can create each one by name. The strings are keys that content refers to, so renaming a class
 * must leave its string alone.
 */
#include "defence/camp/camp_content.h"

#include "defence/camp/camp_scene_components.h"
#include "defence/camp/target_pointer_component.h"

namespace mh {

void RegisterCampContent(engine::content::ContentRegistry& registry) {
  registry.RegisterComponent<BuildingIdComponent>("BuildingIdComponent");
  registry.RegisterComponent<GateComponent>("GateComponent");
  registry.RegisterComponent<NeedCheckSafeZoneTagComponent>("NeedCheckSafeZoneTagComponent");
  registry.RegisterComponent<SpawnPointComponent>("SpawnPointComponent");
  registry.RegisterComponent<SafeZoneComponent>("SafeZoneComponent");
  registry.RegisterComponent<UpgradeStoreVisualComponent>("UpgradeStoreVisualComponent");
  registry.RegisterComponent<GateVisualComponent>("GateVisualComponent");
  registry.RegisterComponent<TargetPointerComponent>("TargetPointerComponent");
}

}  // namespace mh
