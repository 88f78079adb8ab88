/*
 * Binds the type names used in content to the classes that implement them, two as assets and three
 * as components. Content refers to these strings, so changing one breaks that content while the
 * code still compiles.
 */
#include "screens/levels/level_list_content.h"

#include "platform/content/registry.h"
#include "screens/levels/additive_scene_mode_spawn_config.h"
#include "screens/levels/animated_level_loading_view.h"
#include "screens/levels/level_spawner_provider.h"
#include "screens/levels/levels_collection.h"
#include "screens/levels/progression_info_save_data_loader.h"

namespace mh {

void RegisterLevelListContent(engine::content::ContentRegistry& registry) {
  registry.RegisterAsset<LevelsCollection>("LevelsCollection");
  registry.RegisterAsset<AdditiveSceneModeSpawnConfig>("AdditiveSceneModeSpawnConfig");
  // Components sit on scene objects; LevelSpawnerProvider refers to the assets above.
  registry.RegisterComponent<ProgressionInfoSaveDataLoader>("ProgressionInfoSaveDataLoader");
  registry.RegisterComponent<LevelSpawnerProvider>("LevelSpawnerProvider");
  registry.RegisterComponent<AnimatedLevelLoadingView>("AnimatedLevelLoadingView");
}

}  // namespace mh
