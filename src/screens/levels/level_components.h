#pragma once
// The level spawner's components.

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

}  // namespace mh
