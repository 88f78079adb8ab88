#pragma once
// The game's fixed identifiers with their display names, for menus, debug tools and content
// checks. Each list is built once, on first use, and keeps its order (menus show it as is).
#include <string_view>
#include <vector>

namespace mh {

struct NamedId {
  std::string_view Name;
  int Value;
};

class DataHelpers {
 public:
  // Upgrade ids. Saves and content store the numbers, so they never change.
  static constexpr int PlayerCapacityUpgradeId = 0;
  static constexpr int PlayerMovementSpeedUpgradeId = 7;
  static constexpr int PlayerLightDecreasingTimeUpgradeId = 8;
  static constexpr int PlayerMiningAttackUpgradeId = 9;
  static constexpr int PlayerWeaponDamageUpgradeId = 10;
  static constexpr int GateHealthIncreaseUpgradeId = 11;
  static constexpr int GateHealthRestoreUpgradeId = 12;

  // Interactive zone kinds.
  static constexpr int UnlockableZoneId = 0;
  static constexpr int UpgradeStoreZoneId = 1;

  [[nodiscard]] static const std::vector<NamedId>& ResourceTypes();
  [[nodiscard]] static const std::vector<NamedId>& UpgradeTypes();
  [[nodiscard]] static const std::vector<NamedId>& InteractiveZoneTypes();
};

}  // namespace mh
