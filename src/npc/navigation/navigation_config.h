#pragma once
// "NavigationConfig": the walking numbers of one kind of character.
#include "platform/content/asset.h"

namespace mh {

class NavigationConfig : public engine::content::Asset {
 public:
  float stoppingDistance = 0;
  float maxMovementSpeedWithoutUpgrades = 0;
  float minMovementSpeedWithoutUpgrades = 0;
  float movementAcceleration = 0;

  void ReadFields(engine::content::FieldReader& reader) override;
};

}  // namespace mh
