// Who may go on interacting with a zone this frame. The rules are tried in a fixed order and the
// first that refuses an interactor decides: it is named in the zone's ZoneConditionsNotMetSignal
// and EndInteraction takes it out of the list, so an interactor still inside is re-entered by
// the presence test next frame and its countdown starts afresh once the rules let it through.
#include <limits>

#include "economy/resources/interactor_tags.h"
#include "economy/zones/zone_components.h"
#include "economy/zones/zone_rules.h"
#include "economy/zones/zone_systems.h"
#include "frame/physics/physics_listeners.h"
#include "npc/navigation/navigation_components.h"
#include "platform/physics/rigidbody.h"

namespace mh {
namespace {

using engine::ecs::Entity;
using zone_rules::HasResource;

constexpr float kSmallest = std::numeric_limits<float>::denorm_min();

// The interactor takes a unit from the zone.
bool PassesTakeCheck(engine::ecs::World& world, Entity zone, Entity interactor) {
  const InventoryComponent* zoneInventory = InventoryOf(world, zone);
  const InventoryComponent* interactorInventory = InventoryOf(world, interactor);
  if (!zoneInventory || !interactorInventory) return false;
  // A client takes only for its order, and no client carries an order yet.
  if (world.Has<ClientZoneInteractorTag>(interactor)) return false;
  for (int type : interactorInventory->resourceTypeIdsOfWhatInventoryCanStore)
    if (HasResource(world, zone, type)) return true;
  return false;
}

// The interactor gives a unit to the zone.
bool PassesPutCheck(engine::ecs::World& world, Entity zone, Entity interactor) {
  const InventoryComponent* zoneInventory = InventoryOf(world, zone);
  if (!zoneInventory || !InventoryOf(world, interactor)) return false;
  const bool client = world.Has<ClientZoneInteractorTag>(interactor);
  for (int type : zoneInventory->resourceTypeIdsOfWhatInventoryCanStore)
    if (zoneInventory->HasSpaceFor(type, 1) && (client || HasResource(world, interactor, type))) return true;
  return false;
}

// The interactor (or the source itself) may collect from the source.
bool PassesSourceCheck(engine::ecs::World& world, Entity zone, Entity interactor) {
  const int type = world.Get<ResourceSource>(zone).SpawnedResourceTypeId;
  if (const InventoryComponent* inventory = InventoryOf(world, interactor)) {
    if (interactor == zone) return inventory->HasSpaceFor(type, 1);
    return world.Has<DirectCollectionSourceTag>(zone) && inventory->HasSpaceFor(type, 1);
  }
  if (world.Has<ReferenceToResourceStorage>(interactor)) {
    const std::string& id = world.Get<ReferenceToResourceStorage>(interactor).StorageId;
    for (Entity holder : world.Filter<ResourceInventory>().End()) {
      const InventoryComponent* inventory = InventoryOf(world, holder);
      if (inventory && inventory->InventoryId() == id && !inventory->HasSpaceFor(type, 1)) return false;
    }
    return true;
  }
  return false;
}

}  // namespace

void CheckInteractionStartConditions::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _zones = &in.Filter<InteractiveZone, CurrentlyInteractingList>().End();
}

bool CheckInteractionStartConditions::Allows(Entity zone, Entity interactor) {
  engine::ecs::World& w = *_world;
  const bool player = w.Has<PlayerInteractorTag>(interactor);
  const bool employee = w.Has<EmployeeZoneInteractorTag>(interactor);
  const bool client = w.Has<ClientZoneInteractorTag>(interactor);
  // 1. An inactive zone serves only the player paying for an unlock.
  if (w.Has<LockedTag>(zone) && !(w.Has<UnlockProgress>(zone) && player)) return false;
  // 2. Switched off by the game.
  if (w.Has<LockedInteractiveZoneTag>(zone)) return false;
  // 3. Zones that want a still interactor.
  if (w.Has<WaitToInteractorStopTag>(zone) && !w.Has<AgentStoppedTag>(interactor)) return false;
  // 4. Sources.
  if (w.Has<ResourceSource>(zone) && !PassesSourceCheck(w, zone, interactor)) return false;
  // 5. Storages clients take from and carriers fill.
  if (w.Has<ResourceStorageForClientsTag>(zone)) {
    if (client && !PassesTakeCheck(w, zone, interactor)) return false;
    if (employee && !PassesPutCheck(w, zone, interactor)) return false;
  }
  // 6. Storages carriers take from (and clients pay into).
  if (w.Has<ResourceStorageForEmployeesTag>(zone)) {
    if (client && !PassesPutCheck(w, zone, interactor)) return false;
    if (employee && !PassesTakeCheck(w, zone, interactor)) return false;
  }
  // 7. Garbage: carriers dump, clients never.
  if (w.Has<GarbageCollectorTag>(zone)) {
    if (client) return false;
    if (employee && !PassesPutCheck(w, zone, interactor)) return false;
  }
  // 8. Unlocks are paid only standing still. The player stands still when it is not steered: a
  // kinematic body's velocity is the move of its last physics step, which depends on how the
  // steps fall in the frame (below 50 frames a second some frames hold two), not on the player.
  if (w.Has<UnlockableZoneTag>(zone)) {
    if (player && !w.Has<AgentStoppedTag>(interactor)) return false;
    if (const RigidbodyComponent* rb = w.TryGet<RigidbodyComponent>(interactor))
      if (const engine::physics::Rigidbody* body = rb->Body.Get(); body && body->velocity.Length() > kSmallest)
        return false;
  }
  // 10. A zone reserved by another NPC (a destroyed holder reserves nothing).
  if (zone_rules::HeldByAnother(w, zone, interactor)) {
    if (employee && (w.Has<ResourceStorageForEmployeesTag>(zone) || w.Has<ResourceSource>(zone))) return false;
    if (client && w.Has<ResourceStorageForClientsTag>(zone)) return false;
  }
  // 11. An NPC walking to somewhere else only passes through.
  if (w.Has<MovementTarget>(interactor) && w.Get<MovementTarget>(interactor).TargetEntity != zone) return false;
  // 12. A client queueing in a line waits there.
  if (w.Has<IsInWaitingLine>(interactor)) return false;
  return true;
}

void CheckInteractionStartConditions::Run() {
  for (Entity zone : *_zones) {
    const auto& list = _world->Get<CurrentlyInteractingList>(zone).Interactors;
    _listed.assign(list.begin(), list.end());
    for (Entity interactor : _listed) {
      if (!_world->IsAlive(interactor) || Allows(zone, interactor)) continue;
      _world->GetOrAdd<ZoneConditionsNotMetSignal>(zone).BlockInteractors.push_back(interactor);
    }
  }
}

}  // namespace mh
