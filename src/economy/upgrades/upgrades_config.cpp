/*
 * Turns the "upgrades" record list into a checked vector and answers lookups by id over it.
 * ReadFields empties the vector, passes each record through ReadUpgrade and compares its id with
 * those already seen before storing it. Find and MaxUpgradeId scan the vector directly, so no
 * separate index has to be kept in step with it.
 */
#include "economy/upgrades/upgrades_config.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/content/range_checks.h"

namespace mh {

using engine::content::checks::Element;
using engine::content::FieldReader;

const UpgradesParameters* UpgradesConfig::Find(int upgradeId) const {
  for (const UpgradesParameters& upgrade : upgrades)
    if (upgrade.upgradeId == upgradeId) return &upgrade;
  return nullptr;
}

int UpgradesConfig::MaxUpgradeId() const {
  // Loaded ids start at 0, so -1 is free to mean "none", and UpgradesData::Init can add 1 to get a
  // length of 0.
  int max = -1;
  for (const UpgradesParameters& upgrade : upgrades) max = std::max(max, upgrade.upgradeId);
  return max;
}

namespace {

// Ids index the saved levels: a huge one would make an array of that length.
constexpr int kLargestUpgradeId = 1023;

void ReadUpgrade(FieldReader& reader, UpgradesParameters& out) {
  engine::content::checks::ReadNonNegative(reader, "upgradeId", out.upgradeId);
  if (out.upgradeId > kLargestUpgradeId)
    reader.Fail("upgradeId", "must be at most " + std::to_string(kLargestUpgradeId) + " (ids index the saved levels), got " +
                                 std::to_string(out.upgradeId));
  reader.String("description", out.description);
  reader.String("icon", out.icon);
  reader.Float("valueIncreasePerLevel", out.valueIncreasePerLevel);
  // GetUpgradeValue multiplies this by the level, and infinity times level 0 would already be NaN.
  if (!std::isfinite(out.valueIncreasePerLevel))
    reader.Fail("valueIncreasePerLevel", "must be a finite number");
  reader.IntList("pricesByLevel", out.pricesByLevel);
  // A price of 0 passes; a negative one could be mistaken for the -1 that GetPriceForLevel returns
  // for "no price".
  for (std::size_t i = 0; i < out.pricesByLevel.size(); ++i)
    if (out.pricesByLevel[i] < 0)
      reader.Fail(Element("pricesByLevel", i), "a price must be >= 0, got " + std::to_string(out.pricesByLevel[i]));
}

}  // namespace

void UpgradesConfig::ReadFields(FieldReader& reader) {
  upgrades.clear();
  std::set<int> seen;
  reader.RecordList("upgrades", [this, &seen](std::size_t, FieldReader& r) {
    UpgradesParameters upgrade;
    ReadUpgrade(r, upgrade);
    if (!seen.insert(upgrade.upgradeId).second)
      r.Fail("upgradeId", "upgrade " + std::to_string(upgrade.upgradeId) + " is listed twice");
    upgrades.push_back(std::move(upgrade));
  });
}

}  // namespace mh
