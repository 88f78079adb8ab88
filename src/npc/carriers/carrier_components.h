#pragma once
// The carriers' task cycle as components: a carrier gathers until full, stores one carried type
// into its parent storage until that type is gone, and dumps what no storage takes into a garbage
// collector until it is empty. The three search signals live until the end of the frame.
#include "platform/core/object.h"
#include "platform/ecs/entity.h"

namespace mh {

class CarrierSpawnerComponent;

struct CarrierTag {};

struct CarrierHasGatherTask {
  int ResourceTypeId = 0;
};

struct CarrierHasStoringTask {
  int ResourceTypeId = 0;
};

struct CarrierHasGarbageDumpingTask {};

// Where the carrier unloads (in this game: its farm).
struct CarrierParentStorage {
  engine::ecs::Entity StorageEntity = engine::ecs::Entity::Null();
};

struct CarrierSearchForGatherTargetSignal {};
struct CarrierSearchForStorageTargetSignal {};
struct CarrierSearchForGarbageDumpingTargetSignal {};

struct CarrierSpawner {
  engine::Ref<CarrierSpawnerComponent> Spawner;
};

}  // namespace mh
