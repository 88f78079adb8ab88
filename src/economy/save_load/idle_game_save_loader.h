#pragma once
// The economy's saved progress, held in memory for the whole process: remaining unlock costs,
// upgrade levels, the id counters of generated inventory ids, every saving inventory's counters,
// and whether the game has been launched before. Loaded once from the preferences store, changed
// by the economy as it goes, written back by Save().
// - Load() never fails, whatever the store holds: absent keys give the defaults (every unlockable
//   at full price, every upgrade at level 0, no counters, no inventories, first launch); a value
//   that cannot be read gives the defaults too, with one logged error per key.
// - The two int arrays always have the configured length once loaded: a stored array that is
//   shorter (the configuration grew, or an older save) is padded with the defaults, a longer one
//   is cut. The remaining costs are indexed by unlockableId, so their length is the largest id
//   plus one (never fewer than the configured unlockables); the levels by upgradeId.
// - Writes by index are bounds-checked: an id outside its array is refused with a logged error,
//   never written out of range.
// - A reset is written to the store at once (and committed), so a reload that follows it, in
//   whatever order the systems run, reads the reset state rather than the old progress.
// - Save() writes every key and commits.
#include <string>
#include <string_view>
#include <vector>

#include "economy/resources/inventory.h"
#include "economy/save_load/saved_data.h"

namespace mh {

class UnlockablesConfig;
class UpgradesConfig;

class IdleGameSaveLoader {
 public:
  static constexpr const char* kLogPrefix = "<color=darkblue>IdleGameSaveLoader:</color> ";

  [[nodiscard]] static bool IsFirstLaunch() { return _isFirstLaunch; }
  static void SetIsFirstLaunch(bool value) { _isFirstLaunch = value; }
  [[nodiscard]] static bool IsLoaded() { return _isLoaded; }

  // Reads everything from the store, unless already loaded.
  static void Load(const UnlockablesConfig& unlockablesConfig, const UpgradesConfig& upgradesConfig);
  // Writes everything to the store and commits it.
  static void Save();

  // The saved remaining cost of an unlockable; -1 when nothing is saved for it.
  [[nodiscard]] static int GetRemainingCost(int id);
  // False (and one logged error) when the id lies outside the saved costs.
  static bool SetRemainingCost(int id, int cost);

  // The levels themselves are held by UpgradesData; the saved progress loads and writes them.
  [[nodiscard]] static const std::vector<int>& GetCurrentUpgradeLevels();
  // False (and one logged error) when the id lies outside the saved levels.
  static bool SetUpgradeLevel(int id, int level);
  // Every level back to 0, written to the store at once.
  static void ResetUpgrades();

  // The next free number for ids generated with this prefix: the last one handed out plus 1, or 0.
  [[nodiscard]] static int GetFreeInventoryIdByPrefix(std::string_view prefix);
  static void OccupyInventoryIdByPrefix(std::string_view prefix, int id);

  // The saved counters of an inventory (empty when none are saved). Pairs are read while both
  // lists have an entry; a negative amount reads as 0; a type listed twice keeps its last amount.
  [[nodiscard]] static ResourceCounters GetInventory(std::string_view inventoryId);
  static void SetInventory(std::string_view inventoryId, const ResourceCounters& counters);
  // Forgets every saved inventory and id counter (in memory and in the store) and marks the holder
  // not loaded, so the next Load reads the store again. What the holder still keeps (costs,
  // levels, the first-launch flag) is written first, so that reload finds it unchanged.
  static void ResetInventories();

  // The in-memory lists, for tests and the debug log.
  [[nodiscard]] static const std::vector<int>& RemainingCosts() { return _unlockablesRemainingCosts; }
  [[nodiscard]] static const OccupiedIdsList& OccupiedIds() { return _maxOccupiedInventoryId; }
  [[nodiscard]] static const SavedInventoryCollection& Inventories() { return _inventoryCollection; }

  // Drops everything held in memory, as a new process would start (tests, and a host that
  // replaces the store).
  static void Forget();

 private:
  static void WriteProgress();

  static std::vector<int> _unlockablesRemainingCosts;
  static OccupiedIdsList _maxOccupiedInventoryId;
  static SavedInventoryCollection _inventoryCollection;
  static bool _isFirstLaunch;
  static bool _isLoaded;
};

}  // namespace mh
