/*
 * Builds the lists as function-local statics, so the first call fills one and later calls return
 * the same vector. The names are views of string literals and own nothing. Rows are written by
 * hand, so a new enumerator does not appear until it gets one.
 */
#include "defence/config/data_helpers.h"

#include "defence/config/resources_type.h"
#include "economy/upgrades/upgrades_data.h"
#include "economy/zones/zone_components.h"

namespace mh {

// The reference stays valid until static objects are destroyed at exit, so callers need not copy
// the list.
const std::vector<NamedId>& DataHelpers::ResourceTypes() {
  static const std::vector<NamedId> list = {
      {"Iron", static_cast<int>(ResourcesType::Iron)},
      {"Gold", static_cast<int>(ResourcesType::Gold)},
      {"Crystal", static_cast<int>(ResourcesType::Crystal)},
  };
  return list;
}

// The casts are needed because a scoped enumeration does not convert to the int in NamedId by
// itself.
const std::vector<NamedId>& DataHelpers::UpgradeTypes() {
  static const std::vector<NamedId> list = {
      {"PlayerLightDecreasingTimeUpgradeId", static_cast<int>(UpgradeType::PlayerLightDecreasingTimeUpgradeId)},
      {"PlayerMovementSpeedUpgradeId", static_cast<int>(UpgradeType::PlayerMovementSpeedUpgradeId)},
      {"PlayerCapacityUpgradeId", static_cast<int>(UpgradeType::PlayerCapacityUpgradeId)},
      {"PlayerMiningAttackUpgradeId", static_cast<int>(UpgradeType::PlayerMiningAttackUpgradeId)},
      {"PlayerWeaponDamageUpgradeId", static_cast<int>(UpgradeType::PlayerWeaponDamageUpgradeId)},
      {"GateHealthIncreaseUpgradeId", static_cast<int>(UpgradeType::GateHealthIncreaseUpgradeId)},
      {"GateHealthRestoreUpgradeId", static_cast<int>(UpgradeType::GateHealthRestoreUpgradeId)},
  };
  return list;
}

const std::vector<NamedId>& DataHelpers::InteractiveZoneTypes() {
  static const std::vector<NamedId> list = {
      {"UnlockableZone", static_cast<int>(InteractiveZoneType::UnlockableZone)},
      {"UpgradeStoreZone", static_cast<int>(InteractiveZoneType::UpgradeStoreZone)},
  };
  return list;
}

}  // namespace mh
