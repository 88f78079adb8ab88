#pragma once
// "UpgradesConfig": every upgrade the store sells, with its per-level increase and its prices.
// Checked at load, so the level arrays built from it stay small and well defined:
// - every upgradeId is >= 0 and appears once (lookups take the first entry with an id, and a
//   second one would silently never be sold);
// - valueIncreasePerLevel is a finite number; every price is >= 0.
#include <string>
#include <vector>

#include "platform/content/asset.h"

namespace mh {

struct UpgradesParameters {
  int upgradeId = 0;
  std::string description;  // shown on the store's button
  std::string icon;         // sprite name; empty: no icon
  float valueIncreasePerLevel = 0.f;
  // Entry L is the price of going from level L to L + 1; the length is the maximum level.
  std::vector<int> pricesByLevel;
};

class UpgradesConfig : public engine::content::Asset {
 public:
  std::vector<UpgradesParameters> upgrades;

  // The first upgrade with this id, or null.
  [[nodiscard]] const UpgradesParameters* Find(int upgradeId) const;
  // The largest upgradeId, or -1 when none is configured.
  [[nodiscard]] int MaxUpgradeId() const;

  void ReadFields(engine::content::FieldReader& reader) override;
};

}  // namespace mh
