/*
 * Connects a single inventory to the saved progress by giving it an id, copying its counters out
 * and restoring them within its limits. Saving changes only the memory of IdleGameSaveLoader and
 * raises a save request; the store is written later, when that request is served. Loading goes the
 * other way and leaves tags on the entity for the systems that spawn units and react to the new
 * contents. The progress must be loaded before ids are generated or contents restored.
 */
#include "economy/save_load/inventory_save_load.h"

#include <algorithm>
#include <string>

#include "economy/resources/interactor_tags.h"
#include "economy/resources/inventory.h"
#include "economy/resources/resources_config.h"
#include "economy/resources/role_components.h"
#include "economy/save_load/idle_game_save_loader.h"
#include "economy/progress/save_idle_game_tag.h"
#include "economy/save_load/save_paths.h"
#include "platform/ecs/world.h"
#include "platform/log/log.h"

namespace mh {
namespace {

// Saved counters are outside input: a type the configuration or the holder does not know is
// dropped, and each amount is brought within the type's limit and what capacity is left, in the
// saved order. Returns what was corrected, empty when nothing was.
std::string BoundLoadedCounters(const InventoryComponent& inventory, ResourceCounters& counters) {
  std::string corrected;
  auto note = [&corrected](const std::string& what) { corrected += (corrected.empty() ? "" : ", ") + what; };
  const int capacity = inventory.GetMaxCapacityWithUpgrades();
  // -1 means no capacity limit and is kept as a marker; another negative capacity leaves no room
  // at all.
  int room = capacity == -1 ? -1 : std::max(0, capacity);
  ResourceCounters bounded;
  for (const auto& [type, amount] : counters) {
    if (!inventory.resourcesConfig->HasResource(type) || !inventory.HasSkillToGather(type)) {
      note("resource " + std::to_string(type) + " dropped");
      continue;
    }
    int kept = amount;
    if (const int limit = inventory.GetTypeLimit(type); limit != -1) kept = std::min(kept, std::max(0, limit));
    if (room != -1) {
      kept = std::min(kept, room);
      // Each kept amount uses up room for the types after it. With capacity 10 and no type limits,
      // saved amounts of 7 and 6 become 7 and 3.
      room -= kept;
    }
    if (kept != amount) note("resource " + std::to_string(type) + ": " + std::to_string(amount) + " -> " + std::to_string(kept));
    bounded.Set(type, kept);
  }
  counters = bounded;
  return corrected;
}

}  // namespace

bool InventorySaveLoad::SaveLoadIsEnabled(const InventoryComponent& inventory) {
  // A missing configuration counts as switched off. BoundLoadedCounters uses resourcesConfig
  // without a check and relies on this test having passed.
  return inventory.resourcesConfig && inventory.resourcesConfig->isResourceSaveLoadEnabled &&
         inventory.shouldSaveInventory;
}

std::string InventorySaveLoad::GenerateUniqueInventoryId(InventoryComponent& inventory) {
  if (!IdleGameSaveLoader::IsLoaded())
    engine::log::Error(std::string(IdleGameSaveLoader::kLogPrefix) + "an inventory id with the prefix \"" +
                       inventory.idGenerationPrefix +
                       "\" was generated before the saved progress was loaded; its number may be handed out again");
  const int number = IdleGameSaveLoader::GetFreeInventoryIdByPrefix(inventory.idGenerationPrefix);
  // The number is taken at once, so the next inventory with this prefix gets a higher one: first
  // 0, then 1.
  IdleGameSaveLoader::OccupyInventoryIdByPrefix(inventory.idGenerationPrefix, number);
  // Without a world no save is requested, but the number stays taken in memory and is written with
  // the next save.
  if (SaveLoadIsEnabled(inventory) && inventory.World()) RequestIdleGameSave(*inventory.World());
  return SavePaths::InventoryIdKey(inventory.idGenerationPrefix) + std::to_string(number);
}

void InventorySaveLoad::SaveResources(InventoryComponent& inventory) {
  engine::ecs::World* world = inventory.World();
  // The entity must be known to be alive before its tags are read below.
  if (!world || !world->IsAlive(inventory.Entity())) return;
  if (world->Has<ClientZoneInteractorTag>(inventory.Entity()) || world->Has<GarbageCollectorTag>(inventory.Entity()))
    return;
  if (!SaveLoadIsEnabled(inventory)) return;
  // The holder keeps a copy of the counters by id, so later changes reach it only through another
  // call.
  IdleGameSaveLoader::SetInventory(inventory.InventoryId(), inventory.GetInventory());
  RequestIdleGameSave(*world);
}

void InventorySaveLoad::LoadResources(InventoryComponent& inventory) {
  engine::ecs::World* world = inventory.World();
  if (!world || !world->IsAlive(inventory.Entity())) return;
  if (SaveLoadIsEnabled(inventory)) {
    ResourceCounters counters = IdleGameSaveLoader::GetInventory(inventory.InventoryId());
    if (const std::string corrected = BoundLoadedCounters(inventory, counters); !corrected.empty())
      engine::log::Error(std::string(IdleGameSaveLoader::kLogPrefix) + "the saved inventory \"" + inventory.InventoryId() +
                         "\" under \"" + SavePaths::InventoriesKey() + "\" holds more than it can (" + corrected +
                         "); corrected");
    // This also runs when nothing was saved, so the inventory then ends up with the empty set
    // instead of the counters it had.
    inventory.ReplaceCounters(counters);
    if (!counters.Empty()) world->GetOrAdd<RespawnLoadedResourcesTag>(inventory.Entity());
  }
  // Raised outside the check, so an inventory that does not save is announced too; SaveResources
  // then turns it away.
  world->GetOrAdd<InventoryUpdateSignal>(inventory.Entity());
}

void InventorySaveLoad::InstallIdGenerator() {
  InventoryComponent::SetIdGenerator([](InventoryComponent& inventory) { return GenerateUniqueInventoryId(inventory); });
}

}  // namespace mh
