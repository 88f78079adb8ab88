#pragma once
#include "frame/runner/systems_provider.h"
#include "platform/scene/component.h"

namespace mh {

class LevelsCollection;
class AdditiveSceneModeSpawnConfig;
class LevelLoadingView;

enum class LevelSpawnerMode { streamed = 0, sceneAdditive = 1 };

// "LevelSpawner": the removal of last frame's spawned signal, the spawner of the authored mode,
// the removal of the requests it has read, and the clean-up of the replaced level.
class LevelSpawnerProvider : public engine::Component, public ISystemsProvider {
 public:
  static constexpr const char* kCollectionName = "LevelSpawner";

  void ReadFields(engine::content::FieldReader& reader) override;
  std::unique_ptr<engine::ecs::SystemCollection> GetSystems(engine::ecs::World& world,
                                                            engine::ecs::SystemCollection& endFrame,
                                                            engine::ecs::SystemCollection& mainSystems) override;

 private:
  void InitSpawnerConfigByMode();

  LevelSpawnerMode _spawnerMode = LevelSpawnerMode::streamed;
  engine::Ref<AdditiveSceneModeSpawnConfig> _additiveSceneSpawnerConfig;
  engine::Ref<LevelsCollection> _levels;
  engine::Ref<LevelLoadingView> _levelLoadingView;
};

}  // namespace mh
