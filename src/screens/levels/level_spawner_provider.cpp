/*
 * Builds the systems that load levels, from a level collection in streamed mode or a scene list
 * otherwise. GetSystems first prepares the chosen list, then adds the systems in the order they
 * must run. The spawner works on the provider's list by reference, so that list must outlive the
 * systems.
 */
#include "screens/levels/level_spawner_provider.h"

#include <stdexcept>

#include "platform/content/field_reader.h"
#include "screens/levels/additive_scene_mode_spawn_config.h"
#include "frame/states/level_components.h"
#include "screens/levels/level_loading_view.h"
#include "screens/levels/level_spawners.h"
#include "screens/levels/levels_collection.h"

namespace mh {

void LevelSpawnerProvider::ReadFields(engine::content::FieldReader& reader) {
  reader.Enum("_spawnerMode", _spawnerMode, 2);
  reader.Reference("_additiveSceneSpawnerConfig", _additiveSceneSpawnerConfig);
  reader.Reference("_levels", _levels);
  reader.Reference("_levelLoadingView", _levelLoadingView);
}

// The list of the other mode may stay unset. Throwing here stops GetSystems before it dereferences
// a missing list.
void LevelSpawnerProvider::InitSpawnerConfigByMode() {
  if (_spawnerMode == LevelSpawnerMode::streamed) {
    if (!_levels) throw std::runtime_error(DebugName() + ": streamed mode needs _levels");
    _levels->Init();
  } else {
    if (!_additiveSceneSpawnerConfig)
      throw std::runtime_error(DebugName() + ": scene mode needs _additiveSceneSpawnerConfig");
    _additiveSceneSpawnerConfig->Init();
  }
}

std::unique_ptr<engine::ecs::SystemCollection> LevelSpawnerProvider::GetSystems(engine::ecs::World& world,
                                                                                engine::ecs::SystemCollection&,
                                                                                engine::ecs::SystemCollection&) {
  InitSpawnerConfigByMode();
  auto systems = std::make_unique<engine::ecs::SystemCollection>(world, kCollectionName);
  // Clearing at the start lets a signal from one run stay visible to later systems until the next
  // run.
  systems->DelHere<LevelSpawnedSignal>();
  if (_spawnerMode == LevelSpawnerMode::streamed)
    systems->Add<StreamedLevelSpawner>(GetEngine(), *_levels, _levelLoadingView.Get());
  else
    systems->Add<AdditiveSceneLoadSpawner>(GetEngine(), *_additiveSceneSpawnerConfig, _levelLoadingView.Get());
  // Requests go after the spawner has had its turn; cleared earlier, they would not reach it.
  systems->DelHere<SpawnLevelSignal>();
  systems->Add<SpawnedLevelCleanupSystem>(GetEngine());
  return systems;
}

}  // namespace mh
