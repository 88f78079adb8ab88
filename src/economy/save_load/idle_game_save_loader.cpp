/*
 * Moves the economy's progress between the preferences store and static memory. Load fills the
 * statics, fits the two int arrays to the configurations and reads the two JSON documents. After
 * that the getters and setters touch memory only, and a change reaches the store when Save writes
 * the five keys and commits. ResetUpgrades and ResetInventories are the exceptions: they write and
 * commit by themselves. The upgrade levels are held by UpgradesData, so the code here reaches them
 * through CurrentLevels().
 */
#include "economy/save_load/idle_game_save_loader.h"

#include <algorithm>

#include "economy/save_load/save_paths.h"
#include "economy/unlocking/unlockables_config.h"
#include "economy/upgrades/upgrades_config.h"
#include "economy/upgrades/upgrades_data.h"
#include "platform/log/log.h"
#include "platform/prefs/store.h"
#include "platform/scene/engine.h"
#include "services/prefs/preference_arrays.h"

namespace mh {

std::vector<int> IdleGameSaveLoader::_unlockablesRemainingCosts;
OccupiedIdsList IdleGameSaveLoader::_maxOccupiedInventoryId;
SavedInventoryCollection IdleGameSaveLoader::_inventoryCollection;
bool IdleGameSaveLoader::_isFirstLaunch = true;
bool IdleGameSaveLoader::_isLoaded = false;

namespace {

engine::prefs::Store& Prefs() { return engine::Engine::Instance().Prefs(); }

void LogError(const std::string& text) { engine::log::Error(IdleGameSaveLoader::kLogPrefix + text); }

// The stored array brought to the configured length: missing entries take the default, extra
// entries (ids the configuration no longer has) are dropped.
std::vector<int> ReadIntArray(const std::string& key, int defaultValue, std::size_t size) {
  const engine::prefs::Store& prefs = Prefs();
  std::vector<int> values;
  if (prefs.HasKey(key)) {
    // A wrong type leaves the array empty, so the resize below fills it with defaults just as it
    // does for an absent key.
    if (prefs.TypeOfKey(key) != engine::prefs::ValueType::String)
      LogError("the saved value of \"" + key + "\" is not an array text; using the defaults");
    else
      values = PreferenceArrays::GetIntArray(prefs, key);
  }
  // The index is the id, so padding and cutting at the end leave the other entries in place: {5,
  // 0} brought to size 4 with default -1 becomes {5, 0, -1, -1}.
  values.resize(size, defaultValue);
  return values;
}

// The saved text under a key: empty when absent; a value of another type is reported and
// read as absent.
std::string ReadText(const std::string& key) {
  const engine::prefs::Store& prefs = Prefs();
  if (!prefs.HasKey(key)) return {};
  if (prefs.TypeOfKey(key) != engine::prefs::ValueType::String) {
    LogError("the saved value of \"" + key + "\" is not a text; using the defaults");
    return {};
  }
  return prefs.GetString(key);
}

template <class T>
T ReadDocument(const std::string& key) {
  const std::string text = ReadText(key);
  std::string error;
  if (std::optional<T> document = DataExtensions::ToDeserialized<T>(text, &error)) return *std::move(document);
  // Empty text is not reported here: either the key is absent, which is normal, or ReadText has
  // already logged the wrong type.
  if (!text.empty()) LogError("the saved text of \"" + key + "\" cannot be read (" + error + "); using the defaults");
  return T{};
}

bool ReadFirstLaunch() {
  const engine::prefs::Store& prefs = Prefs();
  const std::string key = SavePaths::FirstLaunchKey();
  if (!prefs.HasKey(key)) return true;
  if (prefs.TypeOfKey(key) != engine::prefs::ValueType::Int) {
    // Something was saved, so the game has run before: the first-launch gift is not paid twice.
    LogError("the saved value of \"" + key + "\" is not an integer; counting the game as launched before");
    return false;
  }
  // Only 1 means a first launch; another integer counts as launched before. The key exists at this
  // point, so the fallback of 1 does not decide the result.
  return prefs.GetInt(key, 1) == 1;
}

// Saved numbers are outside input: each array entry is brought into [low(i), high(i)], and one
// line names the key and what was corrected.
template <class Low, class High>
void ClampEntries(const std::string& key, std::vector<int>& values, Low low, High high) {
  std::string corrected;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const int id = static_cast<int>(i);
    // std::clamp requires low <= high, so callers must pass bounds that keep this for each index,
    // including ids the configuration does not know. With three prices, a saved level of 7 becomes
    // 3 and is noted as "id: 7 -> 3".
    const int bounded = std::clamp(values[i], low(id), high(id));
    if (bounded == values[i]) continue;
    if (!corrected.empty()) corrected += ", ";
    corrected += std::to_string(id) + ": " + std::to_string(values[i]) + " -> " + std::to_string(bounded);
    values[i] = bounded;
  }
  if (!corrected.empty()) LogError("the saved value of \"" + key + "\" was out of range and is corrected (" + corrected + ")");
}

std::size_t CostsLength(const UnlockablesConfig& config) {
  // Ids may have gaps: unlockables 0, 1 and 5 need six slots, not three. The 1 is added before the
  // cast, so a largest id of -1 gives 0 rather than a huge unsigned length.
  return std::max(config.unlockableParameters.size(), static_cast<std::size_t>(config.MaxUnlockableId() + 1));
}

}  // namespace

void IdleGameSaveLoader::Load(const UnlockablesConfig& unlockablesConfig, const UpgradesConfig& upgradesConfig) {
  // A second call must not replace progress that has changed in memory since the first one. Forget
  // and ResetInventories clear the flag to allow another read.
  if (_isLoaded) return;
  _isFirstLaunch = ReadFirstLaunch();
  _unlockablesRemainingCosts = ReadIntArray(SavePaths::UnlockablesRemainingCostsKey(), -1, CostsLength(unlockablesConfig));
  UpgradesData::CurrentLevels() = ReadIntArray(SavePaths::CurrentUpgradeLevelsKey(), 0,
                                               static_cast<std::size_t>(upgradesConfig.MaxUpgradeId() + 1));
  // A level runs from 0 to the number of prices; a cost from -1 (nothing paid) to the full price.
  ClampEntries(
      SavePaths::CurrentUpgradeLevelsKey(), UpgradesData::CurrentLevels(), [](int) { return 0; },
      [&upgradesConfig](int id) {
        const UpgradesParameters* upgrade = upgradesConfig.Find(id);
        // An index without an upgrade gets the range 0 to 0, so a level left there by an older
        // configuration is cleared.
        return upgrade ? static_cast<int>(upgrade->pricesByLevel.size()) : 0;
      });
  ClampEntries(
      SavePaths::UnlockablesRemainingCostsKey(), _unlockablesRemainingCosts, [](int) { return -1; },
      [&unlockablesConfig](int id) {
        const UnlockableParameters* unlockable = unlockablesConfig.Find(id);
        // The max keeps the upper bound from falling below the lower bound of -1. An index without
        // an unlockable is forced to -1, the same value as nothing paid.
        return unlockable ? std::max(unlockable->unlockCost, -1) : -1;
      });
  _maxOccupiedInventoryId = ReadDocument<OccupiedIdsList>(SavePaths::OccupiedInventoryIdsKey());
  _inventoryCollection = ReadDocument<SavedInventoryCollection>(SavePaths::InventoriesKey());
  _isLoaded = true;
}

// Puts the flag and both arrays into the store without committing; Save and ResetInventories
// commit afterwards. The inventory documents are left out because ResetInventories has just
// deleted their keys.
void IdleGameSaveLoader::WriteProgress() {
  engine::prefs::Store& prefs = Prefs();
  prefs.SetInt(SavePaths::FirstLaunchKey(), _isFirstLaunch ? 1 : 0);
  PreferenceArrays::SetIntArray(prefs, SavePaths::UnlockablesRemainingCostsKey(), _unlockablesRemainingCosts);
  PreferenceArrays::SetIntArray(prefs, SavePaths::CurrentUpgradeLevelsKey(), UpgradesData::CurrentLevels());
}

void IdleGameSaveLoader::Save() {
  WriteProgress();
  engine::prefs::Store& prefs = Prefs();
  prefs.SetString(SavePaths::OccupiedInventoryIdsKey(), DataExtensions::ToJson(_maxOccupiedInventoryId));
  prefs.SetString(SavePaths::InventoriesKey(), DataExtensions::ToJson(_inventoryCollection));
  prefs.Commit();
}

const std::vector<int>& IdleGameSaveLoader::GetCurrentUpgradeLevels() { return UpgradesData::CurrentLevels(); }

// An id outside the array gives the same -1 as an unlockable with nothing paid, so a caller cannot
// tell the two apart.
int IdleGameSaveLoader::GetRemainingCost(int id) {
  if (id < 0 || id >= static_cast<int>(_unlockablesRemainingCosts.size())) return -1;
  return _unlockablesRemainingCosts[static_cast<std::size_t>(id)];
}

bool IdleGameSaveLoader::SetRemainingCost(int id, int cost) {
  if (id < 0 || id >= static_cast<int>(_unlockablesRemainingCosts.size())) {
    LogError("unlockable " + std::to_string(id) + " has no saved cost (" +
             std::to_string(_unlockablesRemainingCosts.size()) +
             " are configured); its progress is not saved. Add it to the unlockables configuration.");
    return false;
  }
  // The cost is stored as given; the range from -1 to the full price is applied when Load reads it
  // back.
  _unlockablesRemainingCosts[static_cast<std::size_t>(id)] = cost;
  return true;
}

bool IdleGameSaveLoader::SetUpgradeLevel(int id, int level) {
  std::vector<int>& levels = UpgradesData::CurrentLevels();
  if (id < 0 || id >= static_cast<int>(levels.size())) {
    LogError("upgrade " + std::to_string(id) + " has no saved level (" + std::to_string(levels.size()) +
             " are configured); its level is not saved. Add it to the upgrades configuration.");
    return false;
  }
  levels[static_cast<std::size_t>(id)] = level;
  return true;
}

void IdleGameSaveLoader::ResetUpgrades() {
  std::vector<int>& levels = UpgradesData::CurrentLevels();
  // Filling in place keeps the configured length, so SetUpgradeLevel goes on accepting the same
  // ids.
  std::fill(levels.begin(), levels.end(), 0);
  engine::prefs::Store& prefs = Prefs();
  PreferenceArrays::SetIntArray(prefs, SavePaths::CurrentUpgradeLevelsKey(), levels);
  prefs.Commit();
}

// This only looks the number up. Until OccupyInventoryIdByPrefix is called, asking again gives the
// same one: with 4 occupied, each call returns 5.
int IdleGameSaveLoader::GetFreeInventoryIdByPrefix(std::string_view prefix) {
  const std::string key = SavePaths::InventoryIdKey(prefix);
  for (const MaxOccupiedId& item : _maxOccupiedInventoryId.items)
    if (item.inventoryIdKey == key) return item.maxOccupiedId + 1;
  return 0;
}

void IdleGameSaveLoader::OccupyInventoryIdByPrefix(std::string_view prefix, int id) {
  const std::string key = SavePaths::InventoryIdKey(prefix);
  for (MaxOccupiedId& item : _maxOccupiedInventoryId.items)
    if (item.inventoryIdKey == key) {
      // The number replaces the old one without a comparison, so callers must pass rising numbers;
      // a lower one would let later ids repeat.
      item.maxOccupiedId = id;
      return;
    }
  _maxOccupiedInventoryId.items.emplace_back(key, id);
}

ResourceCounters IdleGameSaveLoader::GetInventory(std::string_view inventoryId) {
  ResourceCounters counters;
  for (const SavedInventory& saved : _inventoryCollection.items) {
    if (saved.inventoryId != inventoryId) continue;
    const std::size_t pairs = std::min(saved.inventoryResourcesIds.size(), saved.resourceCountersInInventory.size());
    for (std::size_t i = 0; i < pairs; ++i)
      counters.Set(saved.inventoryResourcesIds[i], std::max(0, saved.resourceCountersInInventory[i]));
    // Only the first entry with this id counts, which is also the one SetInventory overwrites.
    break;
  }
  return counters;
}

void IdleGameSaveLoader::SetInventory(std::string_view inventoryId, const ResourceCounters& counters) {
  SavedInventory* target = nullptr;
  for (SavedInventory& saved : _inventoryCollection.items)
    if (saved.inventoryId == inventoryId) {
      target = &saved;
      break;
    }
  if (!target) {
    _inventoryCollection.items.emplace_back();
    target = &_inventoryCollection.items.back();
    target->inventoryId = std::string(inventoryId);
  }
  // Both lists are emptied and refilled in step, because GetInventory pairs them by index. An
  // inventory with no counters keeps its entry, with two empty lists.
  target->inventoryResourcesIds.clear();
  target->resourceCountersInInventory.clear();
  for (const auto& [type, amount] : counters) {
    target->inventoryResourcesIds.push_back(type);
    target->resourceCountersInInventory.push_back(amount);
  }
}

void IdleGameSaveLoader::ResetInventories() {
  engine::prefs::Store& prefs = Prefs();
  prefs.DeleteKey(SavePaths::InventoriesKey());
  prefs.DeleteKey(SavePaths::OccupiedInventoryIdsKey());
  _maxOccupiedInventoryId.items.clear();
  _inventoryCollection.items.clear();
  // Only a loaded holder may write here. After Forget the arrays are empty and the flag has its
  // default, and writing those would replace the stored progress.
  if (_isLoaded) WriteProgress();
  // The costs and levels stay readable in memory until the next Load replaces them.
  _isLoaded = false;
  prefs.Commit();
}

// Touches memory only: the store keeps its last values, and changes that were not written to it
// are lost. IsFirstLaunch() answers true from here until Load reads the real flag.
void IdleGameSaveLoader::Forget() {
  _unlockablesRemainingCosts.clear();
  UpgradesData::CurrentLevels().clear();
  _maxOccupiedInventoryId.items.clear();
  _inventoryCollection.items.clear();
  _isFirstLaunch = true;
  _isLoaded = false;
}

}  // namespace mh
