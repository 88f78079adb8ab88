#pragma once
// Small inventory questions the zone systems ask of interactors and zones.
#include "economy/resources/inventory.h"
#include "economy/resources/role_components.h"
#include "economy/zones/zone_components.h"
#include "platform/ecs/world.h"

namespace mh::zone_rules {

inline bool HasSpaceForOne(engine::ecs::World& world, engine::ecs::Entity e, int type) {
  const InventoryComponent* inventory = InventoryOf(world, e);
  return inventory && inventory->HasSpaceFor(type, 1);
}

// "Having" a type: one unit of it counted, or a holder that never runs out.
inline bool HasResource(engine::ecs::World& world, engine::ecs::Entity e, int type) {
  if (world.Has<HasInfiniteResourcesTag>(e)) return true;
  const InventoryComponent* inventory = InventoryOf(world, e);
  return inventory && inventory->Has(type, 1);
}

// A zone reserved by someone else than `interactor`; a reservation of a destroyed NPC holds nothing.
inline bool HeldByAnother(engine::ecs::World& world, engine::ecs::Entity zone, engine::ecs::Entity interactor) {
  if (!world.Has<OccupiedForTaking>(zone)) return false;
  const engine::ecs::Entity holder = world.Get<OccupiedForTaking>(zone).InteractorEntity;
  return holder != interactor && world.IsAlive(holder);
}

}  // namespace mh::zone_rules
