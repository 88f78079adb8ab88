#pragma once
// "ShootingConfig": how fast every projectile flies and how the player shoots before upgrades.
// ProjectileSpeed must be > 0; PlayerShootingData is checked as every ShootingData.
#include "defence/shooting/shooting_data.h"
#include "platform/content/asset.h"

namespace mh {

class ShootingConfig : public engine::content::Asset {
 public:
  float ProjectileSpeed = 0.f;
  ShootingData PlayerShootingData;

  void ReadFields(engine::content::FieldReader& reader) override;
};

}  // namespace mh
