/*
 * Reads and checks the walking numbers that NavigationComponent later copies to an agent and to
 * Navigation. Presence is tested before the values are read, because an absent field would keep
 * its default 0 and pass the range checks.
 */
#include "npc/navigation/navigation_config.h"

#include "platform/content/field_reader.h"

namespace mh {

void NavigationConfig::ReadFields(engine::content::FieldReader& reader) {
  Asset::ReadFields(reader);
  // Every value is authored: a character without them would stand still or never arrive.
  for (const char* key : {"stoppingDistance", "maxMovementSpeedWithoutUpgrades", "minMovementSpeedWithoutUpgrades",
                          "movementAcceleration"})
    if (!reader.Has(key)) reader.Fail(key, "missing");
  reader.Float("stoppingDistance", stoppingDistance);
  reader.Float("maxMovementSpeedWithoutUpgrades", maxMovementSpeedWithoutUpgrades);
  reader.Float("minMovementSpeedWithoutUpgrades", minMovementSpeedWithoutUpgrades);
  reader.Float("movementAcceleration", movementAcceleration);
  // The comparisons are strict: 0 is accepted, -0.5 is reported under the key it came from.
  if (stoppingDistance < 0) reader.Fail("stoppingDistance", "must not be negative");
  if (maxMovementSpeedWithoutUpgrades < 0) reader.Fail("maxMovementSpeedWithoutUpgrades", "must not be negative");
  if (minMovementSpeedWithoutUpgrades < 0) reader.Fail("minMovementSpeedWithoutUpgrades", "must not be negative");
  if (movementAcceleration < 0) reader.Fail("movementAcceleration", "must not be negative");
}

}  // namespace mh
