/*
 * Runs the carriers' work as a cycle of components: a scheduler gives a carrier without a task one
 * to do, a task without a MovementTarget raises a search signal, the answer sets a target to walk
 * to, and a finishing step removes task and target together. That removal makes the carrier
 * eligible for the schedulers again. The systems share no state but these components, so their
 * order within the frame decides how soon one step follows another. Carrier speed and the
 * spawners' response to upgrades are handled here too.
 */
#include "npc/carriers/carrier_systems.h"

#include <vector>

#include "economy/resources/inventory.h"
#include "economy/resources/resources_config.h"
#include "economy/resources/role_components.h"
#include "economy/upgrades/upgrade_completed_signal.h"
#include "economy/upgrades/upgrades_data.h"
#include "economy/zones/zone_components.h"
#include "frame/states/game_states.h"
#include "frame/states/level_components.h"
#include "frame/views/scene_view.h"
#include "npc/carriers/carrier_components.h"
#include "npc/carriers/carrier_scene_components.h"
#include "npc/navigation/navigation_components.h"
#include "npc/navigation/steering.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/scene/engine.h"

namespace mh {

namespace {

using engine::ecs::Entity;

// Asks whether a storage accepts the type, not whether it has room: a full storage still counts,
// so goods waiting for space are not taken for garbage. With no storages at all the answer is
// false.
bool CanAnyStore(engine::ecs::World& world, engine::ecs::Filter& storages, int type) {
  for (Entity storage : storages)
    if (const InventoryComponent* inventory = InventoryOf(world, storage); inventory && inventory->HasSkillToGather(type))
      return true;
  return false;
}

// A task can end before a target was found, hence the test. Dropping the target matters because
// the next task is given a search only when none is left over.
void DropTarget(engine::ecs::World& world, Entity carrier) {
  if (world.Has<MovementTarget>(carrier)) world.Del<MovementTarget>(carrier);
}

}  // namespace

// --- Scheduling -------------------------------------------------------------------------------

void CarrierScheduleGarbageDumping::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _carriers = &in.Filter<CarrierTag, ResourceInventory>()
                   .Exc<CarrierHasGatherTask, CarrierHasStoringTask, CarrierHasGarbageDumpingTask>()
                   .End();
  // Locked storages are not excluded, so cargo that only a locked one accepts is kept rather than
  // dumped.
  _putStorages = &in.Filter<EmployeesCanPutTag, ResourceInventory>().End();
}

// One unit of a type that no storage accepts is enough to start dumping, and the task then lasts
// until the carrier is empty. A carrier with 3 units nobody takes and 2 that are wanted therefore
// gives up all 5.
void CarrierScheduleGarbageDumping::Run() {
  for (Entity carrier : *_carriers) {
    const InventoryComponent* inventory = InventoryOf(*_world, carrier);
    if (!inventory) continue;
    for (const auto& [type, amount] : inventory->GetInventory()) {
      // Counters can remain at 0 after unloading, so types no longer aboard are passed over.
      if (amount < 1 || CanAnyStore(*_world, *_putStorages, type)) continue;
      _world->Add<CarrierHasGarbageDumpingTask>(carrier);
      // The task is per carrier, not per type; going on could add it a second time.
      break;
    }
  }
}

void CarrierScheduleResourceGathering::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _play = &in.Filter<GamePlayState>().End();
  _carriers = &in.Filter<CarrierTag, ResourceInventory, SceneView>()
                   .Exc<CarrierHasGatherTask, CarrierHasStoringTask, CarrierHasGarbageDumpingTask>()
                   .End();
  _employeeStorages = &in.Filter<ResourceStorageForEmployeesTag, ResourceInventory>().Exc<LockedTag>().End();
  _clientStorages = &in.Filter<ResourceStorageForClientsTag, ResourceInventory>().Exc<LockedTag>().End();
  // Includes locked storages, unlike the filter above: a type that a locked client storage will
  // accept is not garbage, though that storage does not yet count towards demand.
  _allClientStorages = &in.Filter<ResourceStorageForClientsTag, ResourceInventory>().End();
}

// A type without parameters counts as not money.
bool CarrierScheduleResourceGathering::IsMoney(int type) const {
  const ResourceParameters* parameters = _resources->GetResourceParameters(type);
  return parameters && parameters->isMoney;
}

// Finds a type that lies in an employee storage although no client storage accepts it. The first
// match in filter order wins, and -1 means there is none.
int CarrierScheduleResourceGathering::GarbageType() {
  for (Entity storage : *_employeeStorages) {
    const InventoryComponent* inventory = InventoryOf(*_world, storage);
    if (!inventory) continue;
    for (int type : inventory->resourceTypeIdsOfWhatInventoryCanStore)
      if (inventory->Has(type, 1) && !IsMoney(type) && !CanAnyStore(*_world, *_allClientStorages, type)) return type;
  }
  return -1;
}

int CarrierScheduleResourceGathering::RarestType(const InventoryComponent& carrier) {
  ResourceCounters counts;
  ResourceCounters capacities;  // -1: unlimited, and it stays so
  for (Entity storage : *_clientStorages) {
    const InventoryComponent* inventory = InventoryOf(*_world, storage);
    if (!inventory) continue;
    for (const auto& [type, amount] : inventory->GetInventory()) counts.Set(type, counts.Get(type) + amount);
    for (int type : inventory->resourceTypeIdsOfWhatInventoryCanStore) {
      const int limit = inventory->GetTypeLimit(type);
      // Without a limit of its own, a type is credited with the storage's whole capacity, even if
      // other types share it: a storage of 20 for two such types counts 20 for each.
      const int capacity = limit != -1 ? limit : inventory->GetMaxCapacityWithUpgrades();
      // Once a type is unlimited, further storages must not be added to it: -1 plus 10 would pass
      // for a real capacity of 9.
      const int* known = capacities.Find(type);
      if (!known)
        capacities.Set(type, capacity);
      else if (*known != -1)
        capacities.Set(type, capacity == -1 ? -1 : *known + capacity);
    }
  }
  int best = -1;
  double bestRatio = 0;
  for (const auto& [type, capacity] : capacities) {
    if (IsMoney(type) || !carrier.HasSkillToGather(type)) continue;
    // The division is done in double, as whole numbers would turn any partly filled storage into
    // 0. Unlimited types are divided by InfiniteInventoryCapacity, because -1 would give a
    // negative ratio and win.
    const double ratio = static_cast<double>(counts.Get(type)) / (capacity == -1 ? InfiniteInventoryCapacity : capacity);
    // The strict comparison leaves ties with the type met first.
    if (best == -1 || ratio < bestRatio) {
      best = type;
      bestRatio = ratio;
    }
  }
  return best;
}

// Garbage in the employee storages goes before demand. Demand is worked out for each carrier,
// because it depends on what that carrier is able to gather.
void CarrierScheduleResourceGathering::Run() {
  if (_play->Empty() || _carriers->Empty()) return;
  // The storages' garbage is the same for every carrier: looked for once a frame.
  const int garbage = GarbageType();
  for (Entity carrier : *_carriers) {
    const InventoryComponent* inventory = InventoryOf(*_world, carrier);
    // A full carrier is left without a task here, so that the storing scheduler can take it.
    if (!inventory || !inventory->HasFreeSpace(1)) continue;
    const int type = garbage != -1 ? garbage : RarestType(*inventory);
    if (type != -1) _world->Add<CarrierHasGatherTask>(carrier).ResourceTypeId = type;
  }
}

void CarrierScheduleResourceStoring::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _play = &in.Filter<GamePlayState>().End();
  _carriers = &in.Filter<CarrierTag, ResourceInventory>()
                   .Exc<CarrierHasGatherTask, CarrierHasStoringTask, CarrierHasGarbageDumpingTask>()
                   .End();
}

// Only a full carrier is told to store, and only one type at a time. With 3 units of one type and
// 2 of another in a capacity of 5, drawing the second leaves 3 aboard and free space, so the
// carrier can go gathering again before the rest is unloaded.
void CarrierScheduleResourceStoring::Run() {
  if (_play->Empty()) return;
  for (Entity carrier : *_carriers) {
    const InventoryComponent* inventory = InventoryOf(*_world, carrier);
    if (!inventory || inventory->HasFreeSpace(1)) continue;
    // Drawn among the types actually aboard: a counter left at 0 by an earlier unloading would
    // give a task that unloads one unit of something else and ends at once.
    std::vector<int> held;
    for (const auto& [type, amount] : inventory->GetInventory())
      if (amount >= 1) held.push_back(type);
    if (held.empty()) continue;  // full with nothing aboard: a capacity of 0
    // The upper bound has to be exclusive, since the pick is used as an index into the held types.
    const int pick = engine::Engine::Instance().GetRandom().Range(0, static_cast<int>(held.size()));
    _world->Add<CarrierHasStoringTask>(carrier).ResourceTypeId = held[static_cast<std::size_t>(pick)];
  }
}

// --- Targets ----------------------------------------------------------------------------------

void CarrierForgetLockedTarget::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _play = &in.Filter<GamePlayState>().End();
  _carriers = &in.Filter<CarrierTag, MovementTarget>().End();
}

// The task stays and only the target goes, which puts the carrier back among those searching. A
// target that is no longer alive is not handled here.
void CarrierForgetLockedTarget::Run() {
  if (_play->Empty()) return;
  for (Entity carrier : *_carriers) {
    const Entity target = _world->Get<MovementTarget>(carrier).TargetEntity;
    if (_world->IsAlive(target) && _world->Has<LockedTag>(target)) _world->Del<MovementTarget>(carrier);
  }
}

void CarrierTryToFindTargetRepeatedly::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _play = &in.Filter<GamePlayState>().End();
  _gathering = &in.Filter<CarrierTag, CarrierHasGatherTask>().Exc<MovementTarget>().End();
  _storing = &in.Filter<CarrierTag, CarrierHasStoringTask>().Exc<MovementTarget>().End();
  _dumping = &in.Filter<CarrierTag, CarrierHasGarbageDumpingTask>().Exc<MovementTarget>().End();
}

// The signal is raised in each frame of play in which a task has no target, so a search that found
// nothing is simply tried again.
void CarrierTryToFindTargetRepeatedly::Run() {
  if (_play->Empty()) return;
  for (Entity carrier : *_gathering) _world->GetOrAdd<CarrierSearchForGatherTargetSignal>(carrier);
  for (Entity carrier : *_storing) _world->GetOrAdd<CarrierSearchForStorageTargetSignal>(carrier);
  for (Entity carrier : *_dumping) _world->GetOrAdd<CarrierSearchForGarbageDumpingTargetSignal>(carrier);
}

void CarrierTargetedGatheringStorageBecameEmpty::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _play = &in.Filter<GamePlayState>().End();
  _emptied = &in.Filter<ResourceStorageForEmployeesTag, LostResourceSignal>().End();
  _carriers = &in.Filter<CarrierTag, CarrierHasGatherTask, MovementTarget>().End();
}

// Waits for some employee storage to lose resources, then checks the gathering carriers' targets,
// whichever storage it was. Emptiness is tested only for employee storages, so a target of another
// kind causes a search only once it is gone.
void CarrierTargetedGatheringStorageBecameEmpty::Run() {
  if (_play->Empty() || _emptied->Empty()) return;
  for (Entity carrier : *_carriers) {
    const Entity target = _world->Get<MovementTarget>(carrier).TargetEntity;
    bool search = !_world->IsAlive(target);
    if (!search && _world->Has<ResourceStorageForEmployeesTag>(target))
      if (const InventoryComponent* inventory = InventoryOf(*_world, target)) search = inventory->IsEmpty();
    if (search) _world->GetOrAdd<CarrierSearchForGatherTargetSignal>(carrier);
  }
}

void CarrierTargetedStoringStorageBecameFull::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _play = &in.Filter<GamePlayState>().End();
  _filled = &in.Filter<ResourceStorageForClientsTag, CollectedResourceSignal>().End();
  _carriers = &in.Filter<CarrierTag, CarrierHasStoringTask, MovementTarget>().End();
}

// Mirrors the check for emptied storages: after some client storage has collected something, a
// carrier searches anew if its target has no room for one more unit of the type it is storing.
// Room for other types does not help, as the task unloads this one.
void CarrierTargetedStoringStorageBecameFull::Run() {
  if (_play->Empty() || _filled->Empty()) return;
  for (Entity carrier : *_carriers) {
    const Entity target = _world->Get<MovementTarget>(carrier).TargetEntity;
    bool search = !_world->IsAlive(target);
    if (!search && _world->Has<ResourceStorageForClientsTag>(target))
      if (const InventoryComponent* inventory = InventoryOf(*_world, target))
        search = !inventory->HasSpaceFor(_world->Get<CarrierHasStoringTask>(carrier).ResourceTypeId, 1);
    if (search) _world->GetOrAdd<CarrierSearchForStorageTargetSignal>(carrier);
  }
}

// --- Finishing tasks --------------------------------------------------------------------------

void CarrierFinishGatherStep::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _play = &in.Filter<GamePlayState>().End();
  _carriers = &in.Filter<CarrierTag, CarrierHasGatherTask, ResourceInventory>().End();
}

// Gathering ends when not even one more unit fits, whatever mix of types was collected.
void CarrierFinishGatherStep::Run() {
  if (_play->Empty()) return;
  for (Entity carrier : *_carriers) {
    const InventoryComponent* inventory = InventoryOf(*_world, carrier);
    if (!inventory || inventory->HasFreeSpace(1)) continue;
    _world->Del<CarrierHasGatherTask>(carrier);
    DropTarget(*_world, carrier);
  }
}

void CarrierFinishStoringStep::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _play = &in.Filter<GamePlayState>().End();
  // LostResourceSignal limits the check to carriers that have just given something up, the only
  // moment at which the stored type can run out.
  _carriers = &in.Filter<CarrierTag, CarrierHasStoringTask, ResourceInventory, LostResourceSignal>().End();
}

// Ends when the task's own type is gone; other types may still be aboard.
void CarrierFinishStoringStep::Run() {
  if (_play->Empty()) return;
  for (Entity carrier : *_carriers) {
    const InventoryComponent* inventory = InventoryOf(*_world, carrier);
    if (!inventory || inventory->Has(_world->Get<CarrierHasStoringTask>(carrier).ResourceTypeId, 1)) continue;
    _world->Del<CarrierHasStoringTask>(carrier);
    DropTarget(*_world, carrier);
  }
}

void CarrierFinishGarbageDumpingStep::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _play = &in.Filter<GamePlayState>().End();
  _carriers = &in.Filter<CarrierTag, CarrierHasGarbageDumpingTask, ResourceInventory, LostResourceSignal>().End();
}

// Unlike storing, dumping ends only with an empty inventory, so no single type is looked at.
void CarrierFinishGarbageDumpingStep::Run() {
  if (_play->Empty()) return;
  for (Entity carrier : *_carriers) {
    const InventoryComponent* inventory = InventoryOf(*_world, carrier);
    if (!inventory || !inventory->IsEmpty()) continue;
    _world->Del<CarrierHasGarbageDumpingTask>(carrier);
    DropTarget(*_world, carrier);
  }
}

// --- Answering searches -----------------------------------------------------------------------

void CarrierSearchForStoringTarget::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _play = &in.Filter<GamePlayState>().End();
  _carriers = &in.Filter<CarrierTag, CarrierHasStoringTask, ResourceInventory, SceneView, CarrierParentStorage,
                         CarrierSearchForStorageTargetSignal>()
                   .End();
}

// No storages are compared: the answer is the carrier's own parent storage, and the filter leaves
// out carriers without one.
void CarrierSearchForStoringTarget::Run() {
  if (_play->Empty()) return;
  for (Entity carrier : *_carriers) {
    const InventoryComponent* inventory = InventoryOf(*_world, carrier);
    if (!inventory || inventory->IsEmpty()) continue;
    _world->GetOrAdd<SetMovementTargetSignal>(carrier).TargetEntity =
        _world->Get<CarrierParentStorage>(carrier).StorageEntity;
  }
}

void CarrierSearchForGarbageDumpingTarget::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _play = &in.Filter<GamePlayState>().End();
  _collectors = &in.Filter<GarbageCollectorTag, ResourceInventory, SceneView>().Exc<LockedTag>().End();
  _carriers = &in.Filter<CarrierTag, CarrierHasGarbageDumpingTask, ResourceInventory, SceneView,
                         CarrierSearchForGarbageDumpingTargetSignal>()
                   .End();
}

// All dumping carriers go to the first unlocked collector in filter order, not to the nearest. The
// test for an empty filter protects the dereference of begin(); the carriers then keep searching
// until a collector is available.
void CarrierSearchForGarbageDumpingTarget::Run() {
  if (_play->Empty() || _collectors->Empty()) return;
  const Entity collector = *_collectors->begin();
  for (Entity carrier : *_carriers) _world->GetOrAdd<SetMovementTargetSignal>(carrier).TargetEntity = collector;
}

// --- Walking and speed ------------------------------------------------------------------------

void MoveCarrierToTarget::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  in.Required(_time);
  _play = &in.Filter<GamePlayState>().End();
  _carriers = &in.Filter<CarrierTag, MovementTarget, Navigation>().End();
}

// The steering gets the frame's time step and a minimum distance for turning towards the target.
void MoveCarrierToTarget::Run() {
  if (_play->Empty()) return;
  for (Entity carrier : *_carriers)
    NpcSteering::SteerToTarget(*_world, carrier, SteeringKind::Carrier, _time->DeltaTime,
                               MinimumDistanceToTargetToRotate);
}

void UpdateSpeedOfUpgradedCarrier::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _play = &in.Filter<GamePlayState>().End();
  _carriers = &in.Filter<CarrierTag, Navigation>().End();
  _upgrades = &in.Filter<UpgradeCompletedSignal>().End();
}

// The speed is computed from the base speed each time, so upgrades do not multiply each other:
// with a base of 2, a value of 25 gives 2.5 and a later value of 50 gives 3, not 3.75.
void UpdateSpeedOfUpgradedCarrier::Run() {
  if (_play->Empty() || _carriers->Empty() || _upgrades->Empty()) return;
  for (Entity upgrade : *_upgrades) {
    if (_world->Get<UpgradeCompletedSignal>(upgrade).UpgradeId != UpgradesData::CarrierSpeedUpgradeId) continue;
    const float bonus = 1.f + 0.01f * UpgradesData::GetUpgradeValue(UpgradesData::CarrierSpeedUpgradeId);
    for (Entity carrier : *_carriers) {
      const Navigation& navigation = _world->Get<Navigation>(carrier);
      if (engine::navigation::NavMeshAgent* agent = navigation.Agent.Get(); agent && agent->Agent())
        agent->Agent()->speed = navigation.MaxSpeedWithoutUpgrades * bonus;
    }
  }
}

void SpawnCarriers::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _spawned = &in.Filter<LevelSpawnedSignal>().End();
  _nextLevel = &in.Filter<NextLevelState>().End();
  _upgrades = &in.Filter<UpgradeCompletedSignal>().End();
  _spawners = &in.Filter<CarrierSpawner>().End();
}

// Any completed upgrade triggers a look at the spawners, whatever its id, because CanSpawn already
// tells whether the maximum has grown. A level load counts only together with NextLevelState.
void SpawnCarriers::Run() {
  const bool levelLoaded = !_spawned->Empty() && !_nextLevel->Empty();
  if (!levelLoaded && _upgrades->Empty()) return;
  for (Entity e : *_spawners)
    if (CarrierSpawnerComponent* spawner = _world->Get<CarrierSpawner>(e).Spawner.Get(); spawner && spawner->CanSpawn())
      spawner->SpawnCarriers();
}

}  // namespace mh
