#pragma once
// Requests and states of moving resources between inventories.
// - TransferResourceSignal: one-frame request on a fresh entity; each entry moves one unit.
// - SpawnResource: request to create a visible unit, on a fresh entity; its processor removes it.
// - A unit's flight states (departing, where to, flying) are the unit's own: economy/resources/unit_flight.h.
#include <vector>

#include "economy/resources/unit_flight.h"
#include "platform/ecs/entity.h"
#include "platform/math/vec.h"

namespace mh {

struct ResourceTransferData {
  ResourceTransferData() = default;
  ResourceTransferData(engine::ecs::Entity source, engine::ecs::Entity target, int resourceTypeId)
      : SourceEntity(source), TargetEntity(target), ResourceTypeId(resourceTypeId) {}

  engine::ecs::Entity SourceEntity = engine::ecs::Entity::Null();
  engine::ecs::Entity TargetEntity = engine::ecs::Entity::Null();
  int ResourceTypeId = 0;
};

struct TransferResourceSignal {
  std::vector<ResourceTransferData> Transfers;
};

struct SpawnResource {
  int ResourceTypeId = 0;
  TransformRef SpawnPosition;
  engine::Vec3 SpawnOffset;  // world metres from SpawnPosition: where on the ground a drop lands
  engine::ecs::Entity SourceEntity = engine::ecs::Entity::Null();
  engine::ecs::Entity TargetEntity = engine::ecs::Entity::Null();  // null: the unit stays where it appears
  bool LoadedResource = false;  // loaded contents: already counted, placed without a flight
  bool GroundResource = false;  // dropped on the ground
  // The transfer that asked for this unit has already moved the counters (so that later
  // transfers of the same frame see them): what it took from the source and gave the target.
  // The spawn only makes and sends the unit; when none can be made, it moves these back.
  bool CountersMoved = false;
  int TakenFromSource = 0;
  int GivenToTarget = 0;
};

}  // namespace mh
