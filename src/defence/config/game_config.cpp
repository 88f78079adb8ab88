#include "defence/config/game_config.h"

#include "defence/config/content_checks.h"

namespace mh {

using content_checks::ReadNonNegative;
using content_checks::ReadPositive;

void GameConfig::ReadFields(engine::content::FieldReader& reader) {
  ReadNonNegative(reader, "UIShowingDistance", UIShowingDistance);
  ReadNonNegative(reader, "LightDiameter", LightDiameter);
  ReadNonNegative(reader, "MinimalLightDiameter", MinimalLightDiameter);
  if (MinimalLightDiameter > LightDiameter)
    reader.Fail("MinimalLightDiameter", "must not exceed LightDiameter (" + content_checks::Number(LightDiameter) +
                                            "), got " + content_checks::Number(MinimalLightDiameter));
  ReadPositive(reader, "BaseLightDecreaseTime", BaseLightDecreaseTime);
  ReadPositive(reader, "LightFullRestoreTime", LightFullRestoreTime);
  ReadNonNegative(reader, "PlayerStartRespawnDelay", PlayerStartRespawnDelay);
  ReadNonNegative(reader, "PlayerRespawnDelay", PlayerRespawnDelay);
}

}  // namespace mh
