/*
 * Loads the light, respawn and interface distance settings, checking ranges field by field and the
 * one rule that joins two fields once both are in.
 */
#include "defence/config/game_config.h"

#include "platform/content/range_checks.h"

namespace mh {

using engine::content::checks::ReadNonNegative;
using engine::content::checks::ReadPositive;

void GameConfig::ReadFields(engine::content::FieldReader& reader) {
  ReadNonNegative(reader, "UIShowingDistance", UIShowingDistance);
  ReadNonNegative(reader, "LightDiameter", LightDiameter);
  ReadNonNegative(reader, "MinimalLightDiameter", MinimalLightDiameter);
  // Must follow both reads. Equal diameters pass; a minimum of 10 against a light of 8 is reported
  // on the minimum.
  if (MinimalLightDiameter > LightDiameter)
    reader.Fail("MinimalLightDiameter", "must not exceed LightDiameter (" + engine::content::checks::Number(LightDiameter) +
                                            "), got " + engine::content::checks::Number(MinimalLightDiameter));
  ReadPositive(reader, "BaseLightDecreaseTime", BaseLightDecreaseTime);
  ReadPositive(reader, "LightFullRestoreTime", LightFullRestoreTime);
  ReadNonNegative(reader, "PlayerStartRespawnDelay", PlayerStartRespawnDelay);
  ReadNonNegative(reader, "PlayerRespawnDelay", PlayerRespawnDelay);
}

}  // namespace mh
