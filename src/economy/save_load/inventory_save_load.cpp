#include "economy/save_load/inventory_save_load.h"

#include "economy/resources/interactor_tags.h"
#include "economy/resources/inventory.h"
#include "economy/resources/resources_config.h"
#include "economy/resources/role_components.h"
#include "economy/save_load/idle_game_save_loader.h"
#include "economy/save_load/save_idle_game_tag.h"
#include "economy/save_load/save_paths.h"
#include "platform/ecs/world.h"
#include "platform/log/log.h"

namespace mh {

bool InventorySaveLoad::SaveLoadIsEnabled(const InventoryComponent& inventory) {
  return inventory.resourcesConfig && inventory.resourcesConfig->isResourceSaveLoadEnabled &&
         inventory.shouldSaveInventory;
}

std::string InventorySaveLoad::GenerateUniqueInventoryId(InventoryComponent& inventory) {
  if (!IdleGameSaveLoader::IsLoaded())
    engine::log::Error(std::string(IdleGameSaveLoader::kLogPrefix) + "an inventory id with the prefix \"" +
                       inventory.idGenerationPrefix +
                       "\" was generated before the saved progress was loaded; its number may be handed out again");
  const int number = IdleGameSaveLoader::GetFreeInventoryIdByPrefix(inventory.idGenerationPrefix);
  IdleGameSaveLoader::OccupyInventoryIdByPrefix(inventory.idGenerationPrefix, number);
  if (SaveLoadIsEnabled(inventory) && inventory.World()) RequestIdleGameSave(*inventory.World());
  return SavePaths::InventoryIdKey(inventory.idGenerationPrefix) + std::to_string(number);
}

void InventorySaveLoad::SaveResources(InventoryComponent& inventory) {
  engine::ecs::World* world = inventory.World();
  if (!world || !world->IsAlive(inventory.Entity())) return;
  if (world->Has<ClientZoneInteractorTag>(inventory.Entity()) || world->Has<GarbageCollectorTag>(inventory.Entity()))
    return;
  if (!SaveLoadIsEnabled(inventory)) return;
  IdleGameSaveLoader::SetInventory(inventory.InventoryId(), inventory.GetInventory());
  RequestIdleGameSave(*world);
}

void InventorySaveLoad::LoadResources(InventoryComponent& inventory) {
  engine::ecs::World* world = inventory.World();
  if (!world || !world->IsAlive(inventory.Entity())) return;
  if (SaveLoadIsEnabled(inventory)) {
    const ResourceCounters counters = IdleGameSaveLoader::GetInventory(inventory.InventoryId());
    inventory.ReplaceCounters(counters);
    if (!counters.Empty()) world->GetOrAdd<RespawnLoadedResourcesTag>(inventory.Entity());
  }
  world->GetOrAdd<InventoryUpdateSignal>(inventory.Entity());
}

void InventorySaveLoad::InstallIdGenerator() {
  InventoryComponent::SetIdGenerator([](InventoryComponent& inventory) { return GenerateUniqueInventoryId(inventory); });
}

}  // namespace mh
