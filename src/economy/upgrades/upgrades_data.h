#pragma once
// What every upgrade is worth now: its per-level increase times its current level. This holds the
// current levels (the saved progress, IdleGameSaveLoader, fills and writes them), the configuration
// and each upgrade's maximum level (the length of its price list).
// - Queries never fail: an id that is not configured has level 0, value 0, maximum -1 and price
//   -1, so callers can ask before the configuration is known. Once it is known, asking the value
//   of an id it lacks logs one error for that id.
// - SetCurrentLevel refuses ids outside the saved levels or the configuration and levels above
//   the maximum; an accepted level is saved (a save request) and announced.
#include <set>
#include <vector>

#include "economy/upgrades/upgrades_config.h"

#include "platform/ecs/ecs_fwd.h"

namespace mh {

// The game's upgrades, by their saved ids.
enum class UpgradeType : int {
  PlayerCapacityUpgradeId = 0,
  PlayerMovementSpeedUpgradeId = 7,
  PlayerLightDecreasingTimeUpgradeId = 8,
  PlayerMiningAttackUpgradeId = 9,
  PlayerWeaponDamageUpgradeId = 10,
  GateHealthIncreaseUpgradeId = 11,
  GateHealthRestoreUpgradeId = 12,
};

class UpgradesData {
 public:
  static constexpr int PlayerCapacityUpgradeId = static_cast<int>(UpgradeType::PlayerCapacityUpgradeId);
  static constexpr int PlayerInteractionSpeedUpgradeId = 1;
  static constexpr int AddCarrierUpgradeId = 2;
  static constexpr int CarrierCapacityUpgradeId = 3;
  static constexpr int CarrierInteractionSpeedUpgradeId = 4;
  static constexpr int CarrierSpeedUpgradeId = 5;
  static constexpr int ClientInteractionSpeedUpgradeId = 6;

  // Keeps a copy of the configuration's upgrades, so the values outlive the asset.
  static void Init(const UpgradesConfig& config);

  [[nodiscard]] static int GetCurrentLevel(int id);
  [[nodiscard]] static int GetMaxLevel(int id);
  [[nodiscard]] static int GetPriceForLevel(int id, int level);
  [[nodiscard]] static float GetIncreasePerLevelValue(int id);
  [[nodiscard]] static float GetUpgradeValue(int id);
  [[nodiscard]] static float GetUpgradeValue(UpgradeType type) { return GetUpgradeValue(static_cast<int>(type)); }
  // The ids of the configured upgrades, ascending.
  [[nodiscard]] static std::vector<int> GetUpgradeIds();
  // The sum of every saved level.
  [[nodiscard]] static int GetUpgradesAmount();

  // Stores the level, requests a save and raises UpgradeCompletedSignal; false when refused
  // (negative levels included).
  static bool SetCurrentLevel(int id, int targetLevel, engine::ecs::World& world);

  // The current level of every upgrade id: empty until the saved progress has loaded it.
  [[nodiscard]] static std::vector<int>& CurrentLevels() { return _currentLevels; }

 private:
  static std::vector<int> _currentLevels;
  static std::vector<int> _maxLevels;
  static std::vector<UpgradesParameters> _upgradesConfig;
  static bool _initialised;
  static std::set<int> _reportedMissing;
};

}  // namespace mh
