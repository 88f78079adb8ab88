#pragma once
// The components of interactive floor zones: who stands in a zone, the countdown of each
// interactor, and the one-frame signals of entering, leaving, being refused and activating.
// - A zone is an entity with InteractiveZone, CurrentlyInteractingList and InteractionTimers (all
//   three put on by InteractiveZoneTemplate), a SceneView and a ColliderComponent.
// - CurrentlyInteractingList keeps arrival order; ActivateZoneSignal lists activators in that order.
// - Countdowns are keyed by interactor; an interactor that leaves or is refused loses its entry,
//   so it starts afresh on its next entry.
#include <unordered_map>
#include <vector>

#include "platform/core/object.h"
#include "platform/ecs/entity.h"

namespace mh {

class UnlockProgressComponent;

// Zone kinds the economy itself knows; the game's list of kinds extends it.
enum class InteractiveZoneType : int { UnlockableZone = 0, UpgradeStoreZone = 1 };

struct InteractiveZone {
  bool CanBeOccupied = false;
  int InteractiveZoneType = 0;
};

struct CurrentlyInteractingList {
  std::vector<engine::ecs::Entity> Interactors;
};

struct InteractionTimers {
  std::unordered_map<engine::ecs::Entity, float> RemainingTimeUntilActivationPerInteractor;
  float PlayerTimeUntilActivationWithoutUpgrades = 0;
  float CarrierTimeUntilActivationWithoutUpgrades = 0;
  float ClientTimeUntilActivationWithoutUpgrades = 0;
  float AutoResourceSpawnTimeWithoutUpgrades = 0;
};

// The zone has at least one interactor, so its countdowns run.
struct ZoneTimersAreRunningTag {};

// One frame: these interactors came inside the zone.
struct StartInteractionSignal {
  std::vector<engine::ecs::Entity> Interactors;
  static void AutoReset(StartInteractionSignal& signal) { signal.Interactors.clear(); }  // the list keeps its capacity
};

// One frame: this interactor went outside (one per zone and frame; the others leave later).
struct EndInteractionSignal {
  engine::ecs::Entity InteractorEntity = engine::ecs::Entity::Null();
};

// One frame: these interactors may not interact with the zone now.
struct ZoneConditionsNotMetSignal {
  std::vector<engine::ecs::Entity> BlockInteractors;
  static void AutoReset(ZoneConditionsNotMetSignal& signal) { signal.BlockInteractors.clear(); }  // the list keeps its capacity
};

// One frame: the countdowns of these interactors ran out, in list order.
struct ActivateZoneSignal {
  std::vector<engine::ecs::Entity> ActivatedBy;
  static void AutoReset(ActivateZoneSignal& signal) { signal.ActivatedBy.clear(); }  // the list keeps its capacity
};

// One frame: an unlockable zone was unlocked.
struct UnlockedSignal {};

// The zone's scene object is inactive (not unlocked yet, or hidden).
struct LockedTag {};

// The game switched the zone off (outside the camp's light, a busy turret).
struct LockedInteractiveZoneTag {};

// Interactors must stand still to use the zone.
struct WaitToInteractorStopTag {};

// A source or storage reserved by one NPC.
struct OccupiedForTaking {
  engine::ecs::Entity InteractorEntity = engine::ecs::Entity::Null();
};

// An unlockable zone, paid or not.
struct UnlockableZoneTag {};

// Present while an unlockable zone is not yet paid and unlocked.
struct UnlockProgress {
  engine::Ref<UnlockProgressComponent> Progress;
};

}  // namespace mh
