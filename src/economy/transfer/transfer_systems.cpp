/*
 * Carries out resource requests and takes each unit through its flight to the receiver.
 * TransferResource hands on an existing unit or files a SpawnResource;
 * SpawnResourceAndSendToDestination makes that unit; SendResourceToInventory starts the flight;
 * AnimateFlight moves it, FinishFlight ends it, SnapResourceToDestination places the unit and
 * CollectResource settles it. The stages pass units along by adding and removing components, so
 * they rely on running in this order. Counters and storage places change at departure, not at
 * landing; money for the player and units for a garbage collector are the exception and are
 * settled on arrival.
 */
#include "economy/transfer/transfer_systems.h"

#include <algorithm>

#include "economy/resources/counter_views.h"
#include "economy/resources/interactor_tags.h"
#include "economy/resources/inventory.h"
#include "economy/resources/role_components.h"
#include "economy/transfer/transfer_components.h"
#include "frame/runner/time_service.h"
#include "frame/views/scene_view.h"
#include "platform/log/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "frame/states/level_components.h"
#include "services/currency/wallet.h"

namespace mh {

namespace {

using engine::ecs::Entity;
using engine::ecs::World;

// Null means either that the entity has no such component or that its reference is empty; callers
// treat both as "no storage".
IResourceStorage* StorageOf(World& world, Entity e) {
  const ResourceStorage* storage = world.TryGet<ResourceStorage>(e);
  return storage ? storage->Get() : nullptr;
}

IResourceStorageVisualization* VisualizationOf(World& world, Entity e) {
  const ResourceStorageVisualization* visualization = world.TryGet<ResourceStorageVisualization>(e);
  return visualization ? visualization->Get() : nullptr;
}

// The scene object is checked before its transform is handed out, so a view that has lost its
// object gives null.
engine::Transform* SceneTransformOf(World& world, Entity e) {
  const SceneView* view = world.TryGet<SceneView>(e);
  return view && view->SceneObject ? view->SceneTransform : nullptr;
}

// Where a unit of `guid` goes in `receiver`: its cell when it has one, else the receiver itself.
engine::Transform* DestinationIn(World& world, Entity receiver, int guid) {
  if (IResourceStorageVisualization* visualization = VisualizationOf(world, receiver))
    if (engine::Transform* cell = visualization->GetResourceStorageTransform(guid)) return cell;
  return SceneTransformOf(world, receiver);
}

// A type without parameters counts as ordinary goods here, so a missing configuration entry does
// not send anything to the wallet.
bool IsMoneyForPlayer(World& world, const ResourceParameters* parameters, Entity target) {
  return parameters && parameters->isMoney && world.Has<PlayerInteractorTag>(target);
}

// Zero returns before the wallet check, so a payment of nothing logs no error.
void PayWallet(WalletsFacade* wallets, int amount) {
  if (amount == 0) return;
  if (!wallets) {
    engine::log::Error("Resources: no wallets to pay " + std::to_string(amount) + " money into; it is lost");
    return;
  }
  Wallet& player = wallets->Player();
  player.SetAmount(player.Amount() + amount);
}

}  // namespace

// --- TransferResource

void TransferResource::StackOnHolder(World& world, Entity holder, ResourceUnit& unit, Entity unitEntity) {
  // Without a storage, or with a full one, the unit is simply not stacked. It still flies, and
  // CollectResource removes it on arrival because the storage does not know its GUID. A holder can
  // therefore count more than it has units for.
  IResourceStorage* storage = StorageOf(world, holder);
  if (!storage || !storage->HasSpace()) return;
  PutResourceToTargetStorage(*storage, unit, unitEntity);
  // The cell is allocated under the unit's GUID, which is how DestinationIn finds the place to fly
  // to.
  if (IResourceStorageVisualization* visualization = VisualizationOf(world, holder))
    visualization->AllocateStorageCell(unit);
}

// Removes the unit from the storage and frees its cell, but leaves the inventory counter to the
// caller. The unit's entity lives on and can be sent elsewhere.
Entity TransferResource::UnstackFromHolder(World& world, Entity holder, int type) {
  IResourceStorage* storage = StorageOf(world, holder);
  if (!storage) return Entity::Null();
  const Entity unitEntity = storage->TakeResourceOfType(type);
  if (const ResourceUnit* unit = world.TryGet<ResourceUnit>(unitEntity))
    if (IResourceStorageVisualization* visualization = VisualizationOf(world, holder))
      visualization->DeallocateStorageCell(unit->ResourceGUID);
  return unitEntity;
}

void TransferResource::StartResourceFlyingToStorage(World& world, Entity, Entity target, Entity unitEntity) {
  // A unit that already has a start waiting is redirected to the new target instead of getting a
  // second component.
  StartResourceFlightToStorage& start = world.GetOrAdd<StartResourceFlightToStorage>(unitEntity);
  start.TargetEntity = target;
  start.SendWithoutAnimation = false;
}

ResourceUnit& TransferResource::PutResourceToTargetStorage(IResourceStorage& storage, ResourceUnit& unit,
                                                            Entity unitEntity) {
  storage.PutResource(unit, unitEntity);
  return unit;
}

void TransferResource::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _signals = &in.Filter<TransferResourceSignal>().End();
  in.Service(_wallets);
}

void TransferResource::Run() {
  auto& signals = _world->GetPool<TransferResourceSignal>();
  for (Entity e : *_signals) {
    if (!signals.Has(e)) continue;
    // The list is copied because TransferOne adds entities and components while the loop runs; the
    // loop then does not depend on where the signal is stored.
    const std::vector<ResourceTransferData> transfers = signals.Get(e).Transfers;
    for (const ResourceTransferData& t : transfers) {
      // Checked for each entry, so one dead end of a transfer does not stop the others in the same
      // signal.
      if (!_world->IsAlive(t.SourceEntity) || !_world->IsAlive(t.TargetEntity)) continue;
      TransferOne(t.SourceEntity, t.TargetEntity, t.ResourceTypeId);
    }
  }
}

// Works in one of two ways. A source with a storage hands on a real unit, and one without has a
// unit spawned. The checks come before any change, so a refused transfer leaves both counters
// alone.
void TransferResource::TransferOne(Entity source, Entity target, int type) {
  InventoryComponent* giver = InventoryOf(*_world, source);
  InventoryComponent* receiver = InventoryOf(*_world, target);
  if (!giver || !receiver) return;
  if (!receiver->HasSpaceFor(type, 1)) return;
  const ResourceParameters* parameters = _config->GetResourceParameters(type);
  const bool moneyForPlayer = IsMoneyForPlayer(*_world, parameters, target);
  const bool garbage = _world->Has<GarbageCollectorTag>(target);

  if (IResourceStorage* storage = StorageOf(*_world, source)) {
    // With a storage present, its units decide: a positive counter with no unit behind it moves
    // nothing and does not fall through to spawning.
    if (storage->ResourceAmountOfType(type) <= 0) return;
    if (moneyForPlayer) {
      // The giver may count more money than it shows units for: that part is paid at once.
      const int overflow = giver->ResourceAmountOfType(type) - storage->ResourceAmountOfType(type);
      // With a counter of 10 and 7 in the storage, 3 go to the wallet now and the counter drops to
      // 7. The units themselves are paid for as they land.
      if (overflow >= 1) {
        giver->AddResource(type, -overflow);
        PayWallet(_wallets, overflow);
      }
    }
    const Entity unitEntity = UnstackFromHolder(*_world, source, type);
    if (unitEntity.IsNull() || !_world->Has<ResourceUnit>(unitEntity)) return;
    StartResourceFlyingToStorage(*_world, source, target, unitEntity);
    ResourceUnit& unit = _world->Get<ResourceUnit>(unitEntity);
    // The unit's own amount is subtracted, not the configured one, so the counter loses exactly
    // what leaves with the unit.
    giver->AddResource(type, -unit.ResourceAmount);
    // These receivers neither count nor stack the unit. CollectResource pays the wallet or reports
    // to the collector at landing, so adding it here would count it twice.
    if ((unit.IsMoney && _world->Has<PlayerInteractorTag>(target)) || garbage) return;
    // The unit is stacked as it departs. That reserves its cell as the flight's destination and
    // lets the next transfer see the place as taken.
    StackOnHolder(*_world, target, unit, unitEntity);
    receiver->AddResource(type, _world->Get<ResourceUnit>(unitEntity).ResourceAmount);
    return;
  }

  if (!giver->Has(type, 1) && !_world->Has<HasInfiniteResourcesTag>(source)) return;
  // No unit to hand on: one is spawned later this frame. The counters move now, so that the
  // next transfer of this frame already sees them.
  const int amount = parameters ? parameters->resourceAmountInOneUnit : 0;
  // The old value is kept so that the real drop can be measured. If 3 are held, 5 are asked for
  // and the counter ends at 0, TakenFromSource is 3, and an undo gives back 3 rather than 5.
  const int held = giver->ResourceAmountOfType(type);
  giver->AddResource(type, -amount);
  SpawnResource& request = _world->Add<SpawnResource>(_world->NewEntity());
  request.ResourceTypeId = type;
  request.SpawnPosition = &giver->GetTransform();
  request.SourceEntity = source;
  request.TargetEntity = target;
  request.CountersMoved = true;
  request.TakenFromSource = held - giver->ResourceAmountOfType(type);  // an infinite source may hold none
  // GivenToTarget stays 0 for the player's money and for garbage, so an undo does not subtract
  // something that was not added.
  if (!moneyForPlayer && !garbage) {
    receiver->AddResource(type, amount);
    request.GivenToTarget = amount;
  }
}

// --- SpawnResourceAndSendToDestination

void SpawnResourceAndSendToDestination::ReturnMovedCounters(const SpawnResource& request) {
  // The two sides are restored independently: a side without an inventory, or with nothing
  // recorded, is passed over while the other is still put right.
  if (InventoryComponent* giver = InventoryOf(*_world, request.SourceEntity); giver && request.TakenFromSource > 0)
    giver->AddResource(request.ResourceTypeId, request.TakenFromSource);
  if (InventoryComponent* receiver = InventoryOf(*_world, request.TargetEntity); receiver && request.GivenToTarget > 0)
    receiver->AddResource(request.ResourceTypeId, -request.GivenToTarget);
}

void SpawnResourceAndSendToDestination::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _requests = &in.Filter<SpawnResource>().End();
}

// Makes the scene objects first and the entity last. A null result means that the reason has been
// logged and that no entity was created.
Entity SpawnResourceAndSendToDestination::SpawnUnit(const SpawnResource& request) {
  const ResourceParameters* parameters = _config->GetResourceParameters(request.ResourceTypeId);
  if (!parameters) {
    engine::log::Error("Resources: cannot spawn resource type " + std::to_string(request.ResourceTypeId) +
                       ": it is not in the resources configuration");
    return Entity::Null();
  }
  engine::content::Template* unitTemplate = parameters->spawnedResourceTemplate.Get();
  if (!unitTemplate) {
    engine::log::Error("Resources: resource type " + std::to_string(request.ResourceTypeId) +
                       " has no spawnedResourceTemplate; no unit is made");
    return Entity::Null();
  }
  engine::Engine& engine = engine::Engine::Instance();
  const std::vector<engine::SceneObject*> roots = engine.Instantiate(*unitTemplate);
  ResourceUnitTemplate* element = nullptr;
  // The loop goes on after the element is found, because the remaining roots need their position
  // and rotation too. The first ResourceUnitTemplate found is the one used.
  for (engine::SceneObject* root : roots) {
    // Without a spawn position the root stays where the template put it, and SpawnOffset is not
    // applied either.
    if (const engine::Transform* at = request.SpawnPosition.Get())
      root->GetTransform().SetPosition(at->Position() + request.SpawnOffset);
    root->GetTransform().SetRotation(engine::Quat::Identity());
    if (!element) element = root->GetComponentInChildren<ResourceUnitTemplate>();
  }
  if (!element) {
    engine::log::Error("Resources: the template " + unitTemplate->Path() + " has no ResourceUnitTemplate");
    // The objects are already in the scene at this point, so they must be destroyed or they would
    // stay there without an entity.
    for (engine::SceneObject* root : roots) engine.Destroy(*root);
    return Entity::Null();
  }
  const Entity unitEntity = _world->NewEntity();
  element->Spawn(unitEntity, *_world);
  _world->GetOrAdd<LevelEntityTag>(unitEntity);
  return unitEntity;
}

void SpawnResourceAndSendToDestination::Run() {
  auto& requests = _world->GetPool<SpawnResource>();
  for (Entity e : *_requests) {
    if (!requests.Has(e)) continue;
    // Copied before the component is deleted, since the rest of the loop still needs its values.
    // Deleting it first also means that a request is tried once, whether or not a unit can be
    // made.
    const SpawnResource request = requests.Get(e);
    requests.Del(e);
    const Entity unitEntity = SpawnUnit(request);
    if (unitEntity.IsNull()) {
      // No unit will ever land: the transfer it stood for is undone (SpawnUnit has said why).
      if (request.CountersMoved) ReturnMovedCounters(request);
      continue;
    }
    if (request.GroundResource) _world->Add<OnGroundResourceTag>(unitEntity);
    InventoryComponent* receiver = InventoryOf(*_world, request.TargetEntity);
    // Without a receiving inventory the unit stays where it appeared: no flight starts and no
    // counter changes.
    if (!receiver) continue;
    StartResourceFlightToStorage& start = _world->Add<StartResourceFlightToStorage>(unitEntity);
    start.TargetEntity = request.TargetEntity;
    start.SendWithoutAnimation = request.LoadedResource;
    ResourceUnit& unit = _world->Get<ResourceUnit>(unitEntity);
    // A request filed straight from a source zone arrives with CountersMoved false, so the giver,
    // if it has an inventory, is charged here with the amount the new unit really carries.
    if (!request.CountersMoved)
      if (InventoryComponent* giver = InventoryOf(*_world, request.SourceEntity))
        giver->AddResource(unit.ResourceTypeId, -unit.ResourceAmount);
    // The flight has already been set up, so the money still flies to the player; leaving here
    // skips counting and stacking, and the wallet is paid at landing.
    if (unit.IsMoney && _world->Has<PlayerInteractorTag>(request.TargetEntity)) continue;
    // Loaded contents are counted already, and so is a unit whose transfer moved the counters;
    // a garbage collector never counts what it gets.
    if (!request.LoadedResource && !request.CountersMoved && !_world->Has<GarbageCollectorTag>(request.TargetEntity))
      receiver->AddResource(unit.ResourceTypeId, unit.ResourceAmount);
    // This has to happen before SendResourceToInventory looks for the destination, or the unit
    // would head for the receiver itself instead of its cell.
    TransferResource::StackOnHolder(*_world, request.TargetEntity, _world->Get<ResourceUnit>(unitEntity), unitEntity);
  }
}

// --- SendResourceToInventory

void SendResourceToInventory::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _departing = &in.Filter<ResourceUnit, SceneView, StartResourceFlightToStorage>().End();
}

void SendResourceToInventory::Run() {
  for (Entity e : *_departing) {
    if (!_world->Has<StartResourceFlightToStorage>(e)) continue;
    const StartResourceFlightToStorage start = _world->Get<StartResourceFlightToStorage>(e);
    const int guid = _world->Get<ResourceUnit>(e).ResourceGUID;
    engine::Transform* destination = DestinationIn(*_world, start.TargetEntity, guid);
    // This component outlasts the flight: it tells the later stages whom the unit is for, and
    // CollectResource takes it off.
    ResourceTargetReceiver& receiver = _world->GetOrAdd<ResourceTargetReceiver>(e);
    receiver.ReceiverEntity = start.TargetEntity;
    receiver.Destination = destination;
    // Without animation no FlyingToDestination is added, so the unit already matches the filters
    // for landed units and is placed and collected without a flight.
    if (!start.SendWithoutAnimation) {
      const engine::Transform* own = _world->Get<SceneView>(e).SceneTransform;
      FlyingToDestination& flight = _world->GetOrAdd<FlyingToDestination>(e);
      // Time and start are set anew even if the component was there, so a unit redirected in
      // mid-air begins a full flight from where it is now.
      flight.FlightTimeElapsed = 0.f;
      flight.Destination = destination;
      flight.StartPosition = own ? own->Position() : engine::Vec3{};
      flight.StartEulerAngles = own ? own->Rotation().EulerAngles() : engine::Vec3{};
    }
    // Removing the start is what keeps the flight from being restarted on the next pass.
    _world->Del<StartResourceFlightToStorage>(e);
  }
}

// --- AnimateFlight

void AnimateFlight::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _flying = &in.Filter<FlyingToDestination, SceneView>().End();
  in.Required(_time);
}

void AnimateFlight::Run() {
  for (Entity e : *_flying) {
    if (!_world->Has<FlyingToDestination>(e)) continue;
    FlyingToDestination& flight = _world->Get<FlyingToDestination>(e);
    engine::Transform* own = SceneTransformOf(*_world, e);
    // The unit's cell may have moved while it flew (the piles were compacted), and a destroyed
    // destination falls back to the receiver itself.
    if (_world->Has<ResourceTargetReceiver>(e) && _world->Has<ResourceUnit>(e)) {
      ResourceTargetReceiver& receiver = _world->Get<ResourceTargetReceiver>(e);
      // If no current destination is found, the old one is kept, and the check below decides
      // whether it can still be used.
      if (engine::Transform* current = DestinationIn(*_world, receiver.ReceiverEntity, _world->Get<ResourceUnit>(e).ResourceGUID)) {
        flight.Destination = current;
        receiver.Destination = current;
      }
    }
    const engine::Transform* destination = flight.Destination.Get();
    if (own && destination) {
      const float duration = _config->resourceFlightTime;
      // A flight time of zero or less gives t = 1, which avoids the division and puts the unit at
      // its destination at once. The clamp holds it there when a long frame overshoots.
      const float t = duration > 0.f ? std::clamp(flight.FlightTimeElapsed / duration, 0.f, 1.f) : 1.f;
      const engine::Vec3 p0 = flight.StartPosition;
      const engine::Vec3 p2 = destination->Position();
      // The middle control point is the midpoint raised by the configured height, but the curve
      // reaches just half of that: with a height of 2 between two level points, the unit peaks 1
      // above them.
      const engine::Vec3 p1 = p0 + (p2 - p0) * 0.5f + engine::Vec3::Up() * _config->resourceFlightParabolaHeight;
      // Blending the two blends gives a quadratic Bezier curve, which starts exactly at p0 and
      // ends at p2. Since p2 is read anew on each pass, the path bends towards a moving receiver.
      own->SetPosition(engine::Lerp(engine::Lerp(p0, p1, t), engine::Lerp(p1, p2, t), t));
      const engine::Vec3 start = flight.StartEulerAngles;
      own->SetRotation(engine::Quat::Euler(start + (destination->Rotation().EulerAngles() - start) * t));
    }
    // Time advances after the move, so the first pass shows the unit at its start. It also
    // advances when the unit or destination has no transform, so such a flight still ends.
    flight.FlightTimeElapsed += _time->DeltaTime;
  }
}

// --- FinishFlight

void FinishFlight::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _flying = &in.Filter<FlyingToDestination>().End();
}

void FinishFlight::Run() {
  for (Entity e : *_flying) {
    if (!_world->Has<FlyingToDestination>(e)) continue;
    // The comparison is strict: with a flight time of 0.5, a unit at exactly 0.5 stays in flight
    // for one more pass, drawn at its destination. Removing the component is what makes the unit
    // count as landed.
    if (_world->Get<FlyingToDestination>(e).FlightTimeElapsed > _config->resourceFlightTime)
      _world->Del<FlyingToDestination>(e);
  }
}

// --- SnapResourceToDestination

void SnapResourceToDestination::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _landed = &in.Filter<ResourceUnit, ResourceTargetReceiver, SceneView>().Exc<FlyingToDestination>().End();
}

// Must run before CollectResource, which removes ResourceTargetReceiver or the whole unit; after
// that the unit no longer matches this filter.
void SnapResourceToDestination::Run() {
  for (Entity e : *_landed) {
    if (!_world->Has<ResourceTargetReceiver>(e)) continue;
    engine::Transform* own = SceneTransformOf(*_world, e);
    engine::Transform* destination = _world->Get<ResourceTargetReceiver>(e).Destination.Get();
    if (!own || !destination) continue;
    // Parented first and posed afterwards, so the unit ends exactly on its destination whatever
    // the change of parent did to it. From then on it moves with that transform.
    own->SetParent(destination, true);
    own->SetPosition(destination->Position());
    own->SetRotation(engine::Quat::LookRotation(destination->Forward()));
  }
}

// --- CollectResource

void CollectResource::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _arrived = &in.Filter<ResourceUnit, ResourceTargetReceiver>().Exc<FlyingToDestination>().End();
  in.Service(_wallets);
}

void CollectResource::Run() {
  for (Entity e : *_arrived) {
    if (!_world->Has<ResourceTargetReceiver>(e)) continue;
    const Entity receiver = _world->Get<ResourceTargetReceiver>(e).ReceiverEntity;
    if (!_world->IsAlive(receiver)) continue;
    // Copied because the entity may be deleted before the values are last used.
    const ResourceUnit unit = _world->Get<ResourceUnit>(e);
    if (_world->Has<GarbageCollectorTag>(receiver)) {
      // Several units can reach one collector in the same pass, so they share a signal. The two
      // lists run in parallel: the type and amount of a unit have the same index and must be added
      // together.
      CollectedResourceSignal& signal = _world->GetOrAdd<CollectedResourceSignal>(receiver);
      signal.ResourceTypeIds.push_back(unit.ResourceTypeId);
      signal.ResourceAmounts.push_back(unit.ResourceAmount);
      _world->DelEntity(e);
      continue;
    }
    // This is the landing payment for money that was not counted at departure; the unit itself is
    // removed below, as it was not stacked.
    if (unit.IsMoney && _world->Has<PlayerInteractorTag>(receiver)) PayWallet(_wallets, unit.ResourceAmount);
    IResourceStorage* storage = StorageOf(*_world, receiver);
    // A unit the storage knows stays as part of the pile and merely stops being a traveller. One
    // it does not know, such as the player's money or a unit that found no space, has nothing left
    // to show and is deleted.
    if (storage && storage->HasResourceGuid(unit.ResourceGUID))
      _world->Del<ResourceTargetReceiver>(e);
    else
      _world->DelEntity(e);
  }
}

// --- UpdateStorageVisualizationOnResourceLoss

void UpdateStorageVisualizationOnResourceLoss::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _losers = &in.Filter<LostResourceSignal, ResourceStorageVisualization>().End();
}

// One update per holder is enough however many units it lost, as the visualization is asked to
// refresh as a whole.
void UpdateStorageVisualizationOnResourceLoss::Run() {
  for (Entity e : *_losers)
    if (IResourceStorageVisualization* visualization = VisualizationOf(*_world, e)) visualization->UpdateStorage();
}

// --- UpdateResourcesViews

void UpdateResourcesViews::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _counters = &in.Filter<InventoryResourceCounter>().End();
}

// Amount and limit are read afresh on every pass, so a counter needs no signal when its inventory
// changes. A view without a counter or an attached inventory is skipped and keeps what it last
// showed.
void UpdateResourcesViews::Run() {
  for (Entity e : *_counters) {
    InventoryResourceCounterComponent* counter = _world->Get<InventoryResourceCounter>(e).Counter.Get();
    if (!counter) continue;
    const InventoryComponent* inventory = counter->attachedInventory.Get();
    if (!inventory) continue;
    counter->Show(inventory->ResourceAmountOfType(counter->resourceTypeIdToShow),
                  inventory->GetTypeLimit(counter->resourceTypeIdToShow));
  }
}

}  // namespace mh
