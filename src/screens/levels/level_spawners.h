#pragma once
// The level spawners and the clean-up of the level they replace.
// - StreamedLevelSpawner loads level templates by address over frames; a level is instantiated no
//   earlier than 0.3 s after its request, and the previous level stays until the new one is ready.
// - AdditiveSceneLoadSpawner loads level scenes on top of the game scene; the previous level's
//   entities go 0.2 s after the request, then its scene is unloaded and the new one loaded.
// - SpawnedLevelCleanupSystem removes the replaced level once its successor has spawned.
#include <string>

#include "frame/runner/time_service.h"
#include "platform/ecs/injector.h"
#include "platform/ecs/system.h"
#include "platform/ecs/world.h"
#include "platform/scene/scene_fwd.h"

namespace engine::streaming {
class AssetStreaming;
}

namespace mh {

class LevelsCollection;
struct StreamedLevelAsset;
class AdditiveSceneModeSpawnConfig;
class LevelLoadingView;

class StreamedLevelSpawner : public engine::ecs::System {
 public:
  static constexpr float kMinimumLoadTime = 0.3f;

  StreamedLevelSpawner(engine::Engine& engine, LevelsCollection& levels, LevelLoadingView* loadingView);
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

  [[nodiscard]] const LevelsCollection& Levels() const { return _levels; }

 private:
  void Spawn(engine::ecs::Entity assetEntity, StreamedLevelAsset& asset);

  engine::Engine& _engine;
  engine::streaming::AssetStreaming& _streaming;
  LevelsCollection& _levels;
  engine::Ref<LevelLoadingView> _loadingView;
  engine::ecs::World* _world = nullptr;
  TimeService* _time = nullptr;
  engine::ecs::Filter* _requests = nullptr;
  engine::ecs::Filter* _pending = nullptr;
  engine::ecs::Filter* _spawned = nullptr;
  engine::ecs::Filter* _levelEntities = nullptr;
};

class AdditiveSceneLoadSpawner : public engine::ecs::System {
 public:
  static constexpr float kClearDelay = 0.2f;

  AdditiveSceneLoadSpawner(engine::Engine& engine, AdditiveSceneModeSpawnConfig& config, LevelLoadingView* loadingView);
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

  [[nodiscard]] const AdditiveSceneModeSpawnConfig& Config() const { return _config; }

 private:
  void Advance(engine::ecs::Entity entity);
  void InitNewestSceneObjects();

  engine::Engine& _engine;
  AdditiveSceneModeSpawnConfig& _config;
  engine::Ref<LevelLoadingView> _loadingView;
  engine::Scene* _initialScene;
  std::string _lastLoadedScene;
  engine::ecs::World* _world = nullptr;
  TimeService* _time = nullptr;
  engine::ecs::Filter* _requests = nullptr;
  engine::ecs::Filter* _operations = nullptr;
  engine::ecs::Filter* _levelEntities = nullptr;
};

class SpawnedLevelCleanupSystem : public engine::ecs::System {
 public:
  explicit SpawnedLevelCleanupSystem(engine::Engine& engine);
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::streaming::AssetStreaming& _streaming;
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _spawned = nullptr;
  engine::ecs::Filter* _oldLevel = nullptr;
  engine::ecs::Filter* _oldAssets = nullptr;
};

// The active view elements of an object and its descendants, depth first in sibling order.
std::vector<class ViewElement*> FindActiveViewElements(engine::SceneObject& root);

}  // namespace mh
