#pragma once
// How an inventory takes part in the saved progress.
// - Saving and loading are on only when the resources configuration's master switch and the
//   inventory's own shouldSaveInventory both are.
// - Generated ids are "arcade_idle_mechanic:inventory_id:" + prefix + a number that is new on every
//   creation (the prefix's counter is saved), so persistent inventories use fixed ids.
// - Clients' and garbage collectors' inventories are never saved: their contents only pass through.
// - Loading always raises InventoryUpdateSignal (so the loaded contents are written straight back
//   and every view refreshes), and asks for the visible units only when something was loaded.
#include <string>

namespace mh {

class InventoryComponent;

struct InventorySaveLoad {
  [[nodiscard]] static bool SaveLoadIsEnabled(const InventoryComponent& inventory);
  // Hands out the prefix's next number, saving the counter when the inventory saves.
  [[nodiscard]] static std::string GenerateUniqueInventoryId(InventoryComponent& inventory);
  static void SaveResources(InventoryComponent& inventory);
  static void LoadResources(InventoryComponent& inventory);
  // Makes every inventory created from now on take its generated id from the saved counters.
  static void InstallIdGenerator();
};

}  // namespace mh
