#pragma once
// Requests and states of moving resources between inventories.
// - TransferResourceSignal: one-frame request on a fresh entity; each entry moves one unit.
// - SpawnResource: request to create a visible unit, on a fresh entity; its processor removes it.
// - On a unit entity, in this order of its life: StartResourceFlightToStorage (departing),
//   ResourceTargetReceiver (where to and to whom) with FlyingToDestination while it flies.
#include <vector>

#include "platform/core/object.h"
#include "platform/ecs/entity.h"
#include "platform/math/vec.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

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

// A transform held weakly: through its scene object, which may be destroyed meanwhile.
struct TransformRef {
  engine::Ref<engine::SceneObject> Object;

  TransformRef() = default;
  TransformRef(engine::Transform* transform);  // NOLINT: implicit from a transform (or null)
  [[nodiscard]] engine::Transform* Get() const;
  explicit operator bool() const { return Get() != nullptr; }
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

struct StartResourceFlightToStorage {
  engine::ecs::Entity TargetEntity = engine::ecs::Entity::Null();
  bool SendWithoutAnimation = false;
};

struct ResourceTargetReceiver {
  engine::ecs::Entity ReceiverEntity = engine::ecs::Entity::Null();
  TransformRef Destination;
};

struct FlyingToDestination {
  float FlightTimeElapsed = 0.f;
  TransformRef Destination;
  engine::Vec3 StartPosition;
  engine::Vec3 StartEulerAngles;
};

}  // namespace mh
