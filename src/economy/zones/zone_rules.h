#pragma once
// Small inventory questions the zone systems ask of interactors and zones.
#include "economy/resources/inventory.h"
#include "economy/resources/role_components.h"
#include "platform/ecs/world.h"

namespace mh::zone_rules {

// The entity's inventory, or null when it has none (or its scene component is gone).
inline InventoryComponent* InventoryOf(engine::ecs::World& world, engine::ecs::Entity e) {
  if (!world.Has<ResourceInventory>(e)) return nullptr;
  return world.Get<ResourceInventory>(e).InventoryComponent.Get();
}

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

}  // namespace mh::zone_rules
