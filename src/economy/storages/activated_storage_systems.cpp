/*
 * Turns zone activations into requests to move or spawn single units, without touching an
 * inventory itself. Each system walks its zones that carry ActivateZoneSignal, goes through the
 * activators listed there, and files a request on a new entity when the counters allow it. Since
 * the inventories do not change until the requests are carried out, every system keeps its own
 * PendingCounts, cleared at the start of a pass, and adds them to what the inventories say.
 * Putting and taking serve employees before the player, so employees get the first claim on scarce
 * room or units.
 */
#include "economy/storages/activated_storage_systems.h"

#include "economy/resources/interactor_tags.h"
#include "economy/resources/inventory.h"
#include "economy/resources/resource_unit.h"
#include "economy/resources/role_components.h"
#include "economy/transfer/transfer_components.h"
#include "economy/zones/zone_components.h"
#include "frame/states/game_states.h"
#include "platform/scene/scene_object.h"

namespace mh {
namespace {

using engine::ecs::Entity;
using engine::ecs::World;

void FileTransfer(World& world, Entity source, Entity target, int type) {
  world.Add<TransferResourceSignal>(world.NewEntity()).Transfers.emplace_back(source, target, type);
}

// CountersMoved keeps its default of false, which leaves the counting to the system that makes the
// unit. SpawnPosition is null when the source has no spawn point of its own.
void FileSpawn(World& world, Entity source, Entity target, int type) {
  const ResourceSource& from = world.Get<ResourceSource>(source);
  SpawnResource& spawn = world.Add<SpawnResource>(world.NewEntity());
  spawn.ResourceTypeId = type;
  spawn.SpawnPosition = from.SpawnPosition ? &from.SpawnPosition->GetTransform() : nullptr;
  spawn.SourceEntity = source;
  spawn.TargetEntity = target;
}

// Room for one more unit of `type` beyond the `promised` ones already asked for this frame.
bool HasRoom(const InventoryComponent& inventory, int type, int promised) {
  return inventory.HasSpaceFor(type, promised + 1);
}

// Holds one more unit of `type` beyond the `promised` ones already given away this frame.
bool Holds(World& world, Entity holder, const InventoryComponent& inventory, int type, int promised) {
  return world.Has<HasInfiniteResourcesTag>(holder) || inventory.Has(type, promised + 1);
}

}  // namespace

// --- Sources

void SpawnResourcesFromActivatedSource::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _sources = &in.Filter<ResourceSource, ActivateZoneSignal>().Exc<LockedTag>().End();
  _employeeStorages = &in.Filter<ResourceStorageForEmployeesTag, ResourceInventory>().Exc<LockedTag>().End();
}

void SpawnResourcesFromActivatedSource::Run() {
  _pending.Clear();
  for (Entity source : *_sources) {
    const int type = _world->Get<ResourceSource>(source).SpawnedResourceTypeId;
    for (Entity activator : _world->Get<ActivateZoneSignal>(source).ActivatedBy) {
      if (!_world->IsAlive(activator)) continue;
      // A source that refers to a storage feeds that storage, and the activator merely triggers
      // it: two living activators ask for two units if there is room for both. Without such a
      // reference the unit goes to the activator, provided it is an employee and the source allows
      // direct collection.
      if (const ReferenceToResourceStorage* feeds = _world->TryGet<ReferenceToResourceStorage>(source)) {
        for (Entity storage : *_employeeStorages) {
          const InventoryComponent* inventory = InventoryOf(*_world, storage);
          if (!inventory || inventory->InventoryId() != feeds->StorageId) continue;
          if (HasRoom(*inventory, type, _pending.Of(storage, type))) {
            FileSpawn(*_world, source, storage, type);
            _pending.Add(storage, type, 1);
          }
          // The search ends at the first storage with the matching id, even when it was full.
          break;
        }
      } else if (_world->Has<EmployeeZoneInteractorTag>(activator) && _world->Has<DirectCollectionSourceTag>(source)) {
        FileSpawn(*_world, source, activator, type);
      }
    }
  }
}

// --- Putting into storages

void PutResourcesToActivatedResourceStorage::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _play = &in.Filter<GamePlayState>().End();
  _employeePut = &in.Filter<EmployeesCanPutTag, ActivateZoneSignal, ResourceInventory>().Exc<LockedTag>().End();
  _playerPut = &in.Filter<PlayerCanPutTag, ActivateZoneSignal, ResourceInventory>().Exc<LockedTag>().End();
  _arriving = &in.Filter<ResourceUnit, BelongsTo>().End();
}

// Counts units, not their amounts, by walking the units that belong to someone.
int PutResourcesToActivatedResourceStorage::StillArriving(Entity activator, int type) {
  int flying = 0;
  for (Entity unit : *_arriving)
    if (_world->Get<BelongsTo>(unit).Entity == activator && _world->Get<ResourceUnit>(unit).ResourceTypeId == type)
      ++flying;
  return flying;
}

// The storage's own list sets the priority, so the order of its types decides what is put first.
// An activator with infinite resources gives the first type that fits, with no look at what it
// holds.
int PutResourcesToActivatedResourceStorage::ChooseType(Entity storage, Entity activator) {
  const InventoryComponent* into = InventoryOf(*_world, storage);
  const InventoryComponent* from = InventoryOf(*_world, activator);
  if (!into) return -1;
  const bool infinite = _world->Has<HasInfiniteResourcesTag>(activator);
  for (int type : into->resourceTypeIdsOfWhatInventoryCanStore) {
    if (!HasRoom(*into, type, _pending.Of(storage, type))) continue;
    if (infinite) return type;
    if (!from || !from->GetResources().Contains(type)) continue;
    // Only landed units can be handed on: a unit still flying to the activator is counted but
    // not there yet, and this frame's requests have taken some already.
    const int landed = from->ResourceAmountOfType(type) + _pending.Of(activator, type) - StillArriving(activator, type);
    // Pending is negative for a giver. With 3 counted, 1 already promised away and 2 still flying,
    // 3 - 1 - 2 = 0 have landed, so the next type is tried.
    if (landed >= 1) return type;
  }
  return -1;
}

template <class InteractorTag>
void PutResourcesToActivatedResourceStorage::Serve(engine::ecs::Filter& storages) {
  for (Entity storage : storages) {
    for (Entity activator : _world->Get<ActivateZoneSignal>(storage).ActivatedBy) {
      if (!_world->IsAlive(activator) || !_world->Has<InteractorTag>(activator)) continue;
      const int type = ChooseType(storage, activator);
      if (type < 0) continue;
      FileTransfer(*_world, activator, storage, type);
      // Both sides are noted at once: the next activator sees less room in the storage, and the
      // same activator at a second storage sees one unit fewer to give.
      _pending.Add(activator, type, -1);
      _pending.Add(storage, type, 1);
    }
  }
}

void PutResourcesToActivatedResourceStorage::Run() {
  if (_play->Empty()) return;
  _pending.Clear();
  Serve<EmployeeZoneInteractorTag>(*_employeePut);
  Serve<PlayerInteractorTag>(*_playerPut);
}

// --- Taking from storages

void TakeResourcesFromActivatedStorage::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _employeeStorages =
      &in.Filter<ResourceStorageForEmployeesTag, ActivateZoneSignal, ResourceInventory>().Exc<LockedTag>().End();
  _playerStorages =
      &in.Filter<ResourceStorageForPlayerTag, ActivateZoneSignal, ResourceInventory>().Exc<LockedTag>().End();
}

// Files one unit and returns true, or returns false with nothing filed or noted, so the caller can
// go on to the next type.
bool TakeResourcesFromActivatedStorage::TryTake(Entity storage, Entity taker, int type) {
  const InventoryComponent* from = InventoryOf(*_world, storage);
  const InventoryComponent* into = InventoryOf(*_world, taker);
  if (!from || !into) return false;
  if (!HasRoom(*into, type, _pending.Of(taker, type))) return false;
  // The storage's pending count is negative once units are promised, hence the minus sign: after
  // two promises it is -2, and the storage must hold 3 for one more.
  if (!Holds(*_world, storage, *from, type, -_pending.Of(storage, type))) return false;
  FileTransfer(*_world, storage, taker, type);
  _pending.Add(storage, type, -1);
  _pending.Add(taker, type, 1);
  return true;
}

// The break after a successful TryTake limits an activator to one unit from each storage per pass.
// A taker without an inventory has no list of types to choose from and is skipped.
template <class InteractorTag>
void TakeResourcesFromActivatedStorage::Serve(engine::ecs::Filter& storages) {
  for (Entity storage : storages) {
    for (Entity activator : _world->Get<ActivateZoneSignal>(storage).ActivatedBy) {
      if (!_world->IsAlive(activator) || !_world->Has<InteractorTag>(activator)) continue;
      const InventoryComponent* taker = InventoryOf(*_world, activator);
      if (!taker) continue;
      // The taker's own priorities decide: the first of its types the storage can give.
      for (int type : taker->resourceTypeIdsOfWhatInventoryCanStore)
        if (TryTake(storage, activator, type)) break;
    }
  }
}

// The counts are cleared once, before both groups, so the player's pass still sees what employees
// were promised.
void TakeResourcesFromActivatedStorage::Run() {
  _pending.Clear();
  Serve<EmployeeZoneInteractorTag>(*_employeeStorages);
  Serve<PlayerInteractorTag>(*_playerStorages);
}

}  // namespace mh
