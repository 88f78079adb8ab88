#pragma once
// The preference keys of the economy's saved progress. Every key starts with the module prefix, so
// the economy's entries can be told apart from the rest of the store (and cleared together).
// These texts are the format of the player's saved data: they never change.
#include <string>
#include <string_view>

namespace mh {

struct SavePaths {
  static constexpr std::string_view MODULE_KEY_PREFIX = "arcade_idle_mechanic:";
  static constexpr std::string_view INVENTORY_OCCUPIED_IDS_KEY_PREFIX = "occupied_inventory_ids:";
  static constexpr std::string_view INVENTORY_ID_KEY_PREFIX = "inventory_id:";
  static constexpr std::string_view INVENTORIES_KEY_PREFIX = "inventories:";
  static constexpr std::string_view FIRST_LAUNCH_KEY = "is_first_launch";
  static constexpr std::string_view UNLOCKABLES_REMAINING_COSTS_KEY = "unlockables_remaining_costs";
  static constexpr std::string_view CURRENT_UPGRADE_LEVELS_KEY = "current_upgrade_levels";

  [[nodiscard]] static const std::string& FirstLaunchKey() { return Kept<FIRST_LAUNCH_KEY>(); }
  [[nodiscard]] static const std::string& UnlockablesRemainingCostsKey() {
    return Kept<UNLOCKABLES_REMAINING_COSTS_KEY>();
  }
  [[nodiscard]] static const std::string& CurrentUpgradeLevelsKey() { return Kept<CURRENT_UPGRADE_LEVELS_KEY>(); }
  [[nodiscard]] static const std::string& OccupiedInventoryIdsKey() {
    return Kept<INVENTORY_OCCUPIED_IDS_KEY_PREFIX>();
  }
  [[nodiscard]] static const std::string& InventoriesKey() { return Kept<INVENTORIES_KEY_PREFIX>(); }
  // The key of an id counter, and the stem of the inventory ids generated with that prefix.
  [[nodiscard]] static std::string InventoryIdKey(std::string_view prefix) {
    return Join(INVENTORY_ID_KEY_PREFIX) + std::string(prefix);
  }

 private:
  // A fixed key is joined once: a save, made on every inventory change, builds none of them.
  template <const std::string_view& Name>
  [[nodiscard]] static const std::string& Kept() {
    static const std::string key = Join(Name);
    return key;
  }
  [[nodiscard]] static std::string Join(std::string_view name) {
    return std::string(MODULE_KEY_PREFIX) + std::string(name);
  }
};

}  // namespace mh
