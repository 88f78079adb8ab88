#include "screens/levels/level_list_content.h"

#include "platform/content/registry.h"
#include "screens/levels/additive_scene_mode_spawn_config.h"
#include "screens/levels/levels_collection.h"

namespace mh {

void RegisterLevelListContent(engine::content::ContentRegistry& registry) {
  registry.RegisterAsset<LevelsCollection>("LevelsCollection");
  registry.RegisterAsset<AdditiveSceneModeSpawnConfig>("AdditiveSceneModeSpawnConfig");
}

}  // namespace mh
