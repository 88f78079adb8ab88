#pragma once
// The level's signals and tags: the request to spawn a level, its arrival, and which entities belong
// to the current level or to one being replaced. The level spawner raises and reads them; the round's
// states, the economy and the defence read them too.
#include <string>

#include "platform/streaming/load_handle.h"
#include "platform/streaming/scene_operation.h"

namespace mh {

// Request: load the level with this number.
struct SpawnLevelSignal {
  int LevelID = 0;
};

// A level has finished loading this frame.
struct LevelSpawnedSignal {};

// The entity belongs to the current level.
struct LevelEntityTag {};

// The entity belongs to a level being replaced.
struct CleanEntityTag {};

// The level asset of this entity has been instantiated.
struct AssetSpawnedTag {};

// One streamed level load.
struct StreamedLevelAsset {
  engine::streaming::LoadHandle Handle;
  float StartTime = 0;  // TimeService.Time at the request
  std::string TargetAddres;
};

// One additive level-scene load.
struct AdditiveSceneLoadOperation {
  std::string TargetSceneName;
  float StartTime = 0;
  bool IsPrevSceneUnloaded = false;
  engine::streaming::SceneOperation CurrentOp;
  bool EntitiesCleared = false;
};

}  // namespace mh
