/*
 * Keeps upgrade levels in static storage shared by the whole program and combines them with a copy
 * of the configuration. Init fills that copy and the maximum levels but leaves the current levels
 * alone; those come in through the reference CurrentLevels returns. Price and value queries scan
 * the copied upgrades, while level queries index a vector by id. SetCurrentLevel needs both level
 * vectors to cover the id, so it refuses until both are filled.
 */
#include "economy/upgrades/upgrades_data.h"

#include <algorithm>
#include <numeric>

#include "economy/progress/save_idle_game_tag.h"
#include "economy/upgrades/upgrade_completed_signal.h"
#include "economy/upgrades/upgrades_config.h"
#include "platform/ecs/world.h"
#include "platform/log/log.h"

namespace mh {

std::vector<int> UpgradesData::_currentLevels;
std::vector<int> UpgradesData::_maxLevels;
std::vector<UpgradesParameters> UpgradesData::_upgradesConfig;
bool UpgradesData::_initialised = false;
std::set<int> UpgradesData::_reportedMissing;

namespace {

const UpgradesParameters* Find(const std::vector<UpgradesParameters>& upgrades, int id) {
  for (const UpgradesParameters& upgrade : upgrades)
    if (upgrade.upgradeId == id) return &upgrade;
  return nullptr;
}

bool InRange(const std::vector<int>& values, int id) { return id >= 0 && id < static_cast<int>(values.size()); }

}  // namespace

void UpgradesData::Init(const UpgradesConfig& config) {
  _initialised = true;
  // A new configuration may lack different ids, so each id may be reported once more.
  _reportedMissing.clear();
  _upgradesConfig = config.upgrades;
  // The vector is indexed by id, so ids 0 and 7 need 8 entries. With no upgrades, -1 + 1 gives an
  // empty vector.
  _maxLevels.assign(static_cast<std::size_t>(config.MaxUpgradeId() + 1), 0);
  for (std::size_t id = 0; id < _maxLevels.size(); ++id)
    if (const UpgradesParameters* upgrade = config.Find(static_cast<int>(id)))
      _maxLevels[id] = static_cast<int>(upgrade->pricesByLevel.size());
}

int UpgradesData::GetCurrentLevel(int id) {
  return InRange(_currentLevels, id) ? _currentLevels[static_cast<std::size_t>(id)] : 0;
}

int UpgradesData::GetMaxLevel(int id) { return InRange(_maxLevels, id) ? _maxLevels[static_cast<std::size_t>(id)] : -1; }

int UpgradesData::GetPriceForLevel(int id, int level) {
  const UpgradesParameters* upgrade = Find(_upgradesConfig, id);
  // A level equal to the list's length is the maximum and has no next price: with prices {10, 25},
  // level 1 costs 25 and level 2 gives -1.
  if (!upgrade || level < 0 || level >= static_cast<int>(upgrade->pricesByLevel.size())) return -1;
  return upgrade->pricesByLevel[static_cast<std::size_t>(level)];
}

float UpgradesData::GetIncreasePerLevelValue(int id) {
  const UpgradesParameters* upgrade = Find(_upgradesConfig, id);
  return upgrade ? upgrade->valueIncreasePerLevel : 0.f;
}

float UpgradesData::GetUpgradeValue(int id) {
  const UpgradesParameters* upgrade = Find(_upgradesConfig, id);
  // The test of _initialised comes before the insert, so a query made too early does not use up
  // the id's single report.
  if (!upgrade) {
    // Asked every frame by some readers: said once per id, and only once the store is known.
    if (_initialised && _reportedMissing.insert(id).second)
      engine::log::Error("UpgradesData: upgrade " + std::to_string(id) + " has no configuration; its value is 0");
    return 0.f;
  }
  // An increase of 0.5 at level 3 gives 1.5; no base value is added here.
  return upgrade->valueIncreasePerLevel * static_cast<float>(GetCurrentLevel(id));
}

std::vector<int> UpgradesData::GetUpgradeIds() {
  std::vector<int> ids;
  for (const UpgradesParameters& upgrade : _upgradesConfig) ids.push_back(upgrade.upgradeId);
  std::sort(ids.begin(), ids.end());
  return ids;
}

int UpgradesData::GetUpgradesAmount() {
  return std::accumulate(_currentLevels.begin(), _currentLevels.end(), 0);
}

bool UpgradesData::SetCurrentLevel(int id, int targetLevel, engine::ecs::World& world) {
  if (!InRange(_currentLevels, id) || !InRange(_maxLevels, id)) return false;
  // A level equal to or below the current one is accepted too, and no price is charged here.
  if (targetLevel < 0 || _maxLevels[static_cast<std::size_t>(id)] < targetLevel) return false;
  _currentLevels[static_cast<std::size_t>(id)] = targetLevel;
  // The level is stored before the save request and the signal, so code reacting to either reads
  // the new level.
  RequestIdleGameSave(world);
  UpgradeCompletedSignal& completed = world.Add<UpgradeCompletedSignal>(world.NewEntity());
  completed.UpgradeId = id;
  completed.NewLevel = targetLevel;
  return true;
}

}  // namespace mh
