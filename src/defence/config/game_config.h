#pragma once
// "GameConfig": the player's light and respawn timings and the distance at which world UI shows.
// Checked at load: every value >= 0, MinimalLightDiameter <= LightDiameter, and the light's
// decrease and restore times > 0 (the light changes at a rate of diameter / time).
#include "platform/content/asset.h"

namespace mh {

class GameConfig : public engine::content::Asset {
 public:
  float UIShowingDistance = 0.f;
  float LightDiameter = 0.f;
  float MinimalLightDiameter = 0.f;
  float BaseLightDecreaseTime = 0.f;  // seconds from full light to the minimum
  float LightFullRestoreTime = 0.f;   // seconds from the minimum back to full
  float PlayerStartRespawnDelay = 0.f;
  float PlayerRespawnDelay = 0.f;

  void ReadFields(engine::content::FieldReader& reader) override;
};

}  // namespace mh
