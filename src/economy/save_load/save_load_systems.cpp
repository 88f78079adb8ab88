/*
 * Drives the saved progress from frame to frame. The systems hand work to each other through tags
 * on entities and through the static IdleGameSaveLoader, not by calling one another. A load tag
 * restores an inventory, which may leave a respawn tag that becomes spawn requests; an update
 * signal copies counters into the holder, and a save tag makes the holder write to the store. Most
 * handlers remove the tag they served, so the work is done once.
 */
#include "economy/save_load/save_load_systems.h"

#include "economy/resources/inventory.h"
#include "economy/resources/resources_config.h"
#include "economy/save_load/idle_game_save_loader.h"
#include "economy/save_load/inventory_save_load.h"
#include "economy/progress/save_idle_game_tag.h"
#include "economy/transfer/transfer_components.h"
#include "economy/upgrades/upgrades_data.h"
#include "platform/ecs/world.h"
#include "services/currency/wallet.h"

namespace mh {

void LoadAndInitIdleGame::Init() {
  // A new game scene reads the store afresh: the holder outlives scenes (and, in tests, engines and
  // their stores), and every change it held was saved in the frame it was made.
  IdleGameSaveLoader::Forget();
  InventorySaveLoad::InstallIdGenerator();
}

void LoadAndInitIdleGame::Run() {
  // This is checked on each run, not just the first, because ResetInventories marks the holder not
  // loaded and the reload then happens here.
  if (IdleGameSaveLoader::IsLoaded()) return;
  IdleGameSaveLoader::Load(*_unlockablesConfig, *_upgradesConfig);
  // Must follow Load, which fills and clamps the levels that UpgradesData holds.
  UpgradesData::Init(*_upgradesConfig);
}

void LoadInventories::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _toLoad = &in.Filter<LoadInventoryTag, ResourceInventory>().End();
}

void LoadInventories::Run() {
  for (engine::ecs::Entity entity : *_toLoad) {
    if (InventoryComponent* inventory = _world->Get<ResourceInventory>(entity).InventoryComponent.Get())
      InventorySaveLoad::LoadResources(*inventory);
    // Removed even when the inventory component is gone, so the entity is not picked up again on
    // each run.
    _world->Del<LoadInventoryTag>(entity);
  }
}

void RespawnLoadedResourcesInInventories::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _loaded = &in.Filter<ResourceInventory, RespawnLoadedResourcesTag>().End();
}

void RespawnLoadedResourcesInInventories::Run() {
  for (engine::ecs::Entity entity : *_loaded) {
    if (InventoryComponent* inventory = _world->Get<ResourceInventory>(entity).InventoryComponent.Get()) {
      for (const auto& [type, amount] : inventory->GetInventory()) {
        const ResourceParameters* parameters = _resourcesConfig->GetResourceParameters(type);
        if (!parameters) continue;
        // Whole units only: an amount of 25 at 10 per unit spawns 2. A unit size of zero or less
        // spawns none, which also avoids dividing by zero.
        const int units = parameters->resourceAmountInOneUnit > 0 ? amount / parameters->resourceAmountInOneUnit : 0;
        for (int i = 0; i < units; ++i) {
          SpawnResource& spawn = _world->Add<SpawnResource>(_world->NewEntity());
          spawn.ResourceTypeId = type;
          spawn.SpawnPosition = &inventory->GetTransform();
          spawn.SourceEntity = engine::ecs::Entity::Null();
          spawn.TargetEntity = entity;
          spawn.LoadedResource = true;
        }
      }
    }
    _world->Del<RespawnLoadedResourcesTag>(entity);
  }
}

void FirstStartGiveResources::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  in.Service(_wallets);
}

void FirstStartGiveResources::Run() {
  if (!IdleGameSaveLoader::IsFirstLaunch() || !_wallets) return;
  Wallet& player = _wallets->Player();
  // The gift is added to what the wallet holds, so money already there is kept.
  player.SetAmount(player.Amount() + _resourcesConfig->firstLaunchPlayerMoney);
  // Cleared in the same run as the payment, so the next run pays nothing; the save request carries
  // the flag to the store.
  IdleGameSaveLoader::SetIsFirstLaunch(false);
  RequestIdleGameSave(*_world);
}

void SaveResources::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _updated = &in.Filter<ResourceInventory, InventoryUpdateSignal>().End();
}

void SaveResources::Run() {
  // The master switch is the same for every inventory, so it is tested once; the other conditions
  // are tested per inventory. The loop leaves the update signal in place.
  if (!_resourcesConfig->isResourceSaveLoadEnabled) return;
  for (engine::ecs::Entity entity : *_updated)
    if (InventoryComponent* inventory = _world->Get<ResourceInventory>(entity).InventoryComponent.Get())
      InventorySaveLoad::SaveResources(*inventory);
}

void SaveIdleGame::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _requests = &in.Filter<SaveIdleGameTag>().End();
}

void SaveIdleGame::Run() {
  // Without a request the store is not touched, so idle frames cost no write.
  if (_requests->Empty()) return;
  IdleGameSaveLoader::Save();
  for (engine::ecs::Entity entity : *_requests) _world->Del<SaveIdleGameTag>(entity);
}

void ResetIdleGameForNextRound(engine::ecs::World& world) {
  // This marks the holder not loaded but leaves costs and levels in memory. ResetUpgrades can
  // therefore still zero the levels, and a save that runs before the reload writes the reset state
  // with the costs intact.
  IdleGameSaveLoader::ResetInventories();
  IdleGameSaveLoader::ResetUpgrades();
  RequestIdleGameSave(world);
}

}  // namespace mh
