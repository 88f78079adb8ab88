#pragma once
// The camp's components: buildings with their saved slot, safe zones and who stands inside one,
// respawn points and the gate. Signals here are removed at the end of the frame.
#include "platform/core/object.h"

namespace engine {
class SceneObject;
}

namespace mh {

class SafeZoneComponent;
class GateVisualComponent;
class TargetPointerComponent;

// Slot number of a building (turret, farm): its index in the saved level lists.
struct BuildingId {
  int Id = 0;
};

// The building (safe zone, turret, farm) is open or built. A completed round takes it off all.
struct OpenedBuildingTag {};

// A building gained a level during play.
struct BuildingUpgradedSignal {};

struct SafeZone {
  int Id = 0;  // index into the camp's safe-zone parameters and the saved safe-zone levels
  engine::Ref<SafeZoneComponent> Component;
};

// The zone was opened: during play it grows one level now; otherwise it is restored as saved.
struct IncreasedSafeZoneSignal {
  bool IncreasedDuringGameplay = false;
};

// The entity's position is tested against the open safe zones every frame.
struct NeedCheckSafeZoneTag {};
// The entity stands inside an open safe zone.
struct InSafeZoneTag {};
// InSafeZoneTag was just added or removed.
struct InSafeZoneUpdatedSignal {};

// A visual that changes with whether its interactive zone stands in an open safe zone.
class ISafeZoneDependentVisual {
 public:
  virtual ~ISafeZoneDependentVisual() = default;
  virtual void SetSafeZoneVisual(bool inSafeZone) = 0;
};

struct SafeZoneDependentVisual {
  engine::Ref<engine::Object> Owner;  // keeps the pointer below from outliving its scene component
  ISafeZoneDependentVisual* Component = nullptr;

  [[nodiscard]] ISafeZoneDependentVisual* Get() const { return Owner ? Component : nullptr; }
};

// Where a respawned player is placed in this safe zone.
struct SpawnPoint {
  engine::Ref<engine::SceneObject> PointTransform;  // its transform is the point
};

struct GateTag {};

struct GateVisual {
  engine::Ref<GateVisualComponent> Component;
};

struct TargetPointer {
  engine::Ref<TargetPointerComponent> Component;
};

}  // namespace mh
