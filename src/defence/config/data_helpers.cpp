#include "defence/config/data_helpers.h"

#include "defence/config/resources_type.h"

namespace mh {

const std::vector<NamedId>& DataHelpers::ResourceTypes() {
  static const std::vector<NamedId> list = {
      {"Iron", static_cast<int>(ResourcesType::Iron)},
      {"Gold", static_cast<int>(ResourcesType::Gold)},
      {"Crystal", static_cast<int>(ResourcesType::Crystal)},
  };
  return list;
}

const std::vector<NamedId>& DataHelpers::UpgradeTypes() {
  static const std::vector<NamedId> list = {
      {"PlayerLightDecreasingTimeUpgradeId", PlayerLightDecreasingTimeUpgradeId},
      {"PlayerMovementSpeedUpgradeId", PlayerMovementSpeedUpgradeId},
      {"PlayerCapacityUpgradeId", PlayerCapacityUpgradeId},
      {"PlayerMiningAttackUpgradeId", PlayerMiningAttackUpgradeId},
      {"PlayerWeaponDamageUpgradeId", PlayerWeaponDamageUpgradeId},
      {"GateHealthIncreaseUpgradeId", GateHealthIncreaseUpgradeId},
      {"GateHealthRestoreUpgradeId", GateHealthRestoreUpgradeId},
  };
  return list;
}

const std::vector<NamedId>& DataHelpers::InteractiveZoneTypes() {
  static const std::vector<NamedId> list = {
      {"UnlockableZone", UnlockableZoneId},
      {"UpgradeStoreZone", UpgradeStoreZoneId},
  };
  return list;
}

}  // namespace mh
