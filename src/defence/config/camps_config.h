#pragma once
// "CampsConfig": the camp's gate, farms, safe zones and turrets.
// Checked at load, so the systems can trust it:
// - every number >= 0; the gate's health and its restore time and the safe zones' growth time > 0
//   (they divide);
// - DestructionStagesPercents are health ratios in [0, 1], strictly descending (a stage between
//   two equal bounds could never show);
// - safe zones are indexed by id: entry i has Id i; a zone's diameters never shrink with its level;
// - turret prices name a resource kind at most once per level, each with an amount > 0.
// CarrierTemplate may be null (farms without carriers).
#include <vector>

#include "defence/config/resource_amount.h"
#include "defence/shooting/shooting_data.h"
#include "platform/content/asset.h"
#include "platform/content/asset_database.h"

namespace mh {

struct FarmLevelParameters {
  int MoneyAmount = 0;
  int WorkersAmount = 0;
};

struct SafeZoneParameters {
  int Id = 0;
  std::vector<float> Diameters;  // by level
  bool IsOpenedOnStart = false;
};

struct TurretParameters {
  ShootingData TurretShootingData;
  std::vector<ResourceAmount> Resources;  // the price of this level
};

struct TurretLevels {
  std::vector<TurretParameters> Parameters;  // by level
};

class CampsConfig : public engine::content::Asset {
 public:
  float BaseHealth = 0.f;
  float BaseHealthRestoreTime = 0.f;  // seconds to restore the gate from nothing to full
  float LockHealthRestoreTime = 0.f;  // seconds
  std::vector<float> DestructionStagesPercents;
  engine::Ref<engine::content::Template> CarrierTemplate;
  int MaxFarmId = 0;  // the number of farm slots: the length of the saved farm level list
  std::vector<FarmLevelParameters> FarmLevelsParameters;
  float SafeZoneIncreaseTime = 0.f;  // seconds
  float SafeZoneLockedDiameter = 0.f;
  std::vector<SafeZoneParameters> SafeZonesParameters;  // by id; its length is the number of zones
  float TurretActivationTime = 0.f;                     // seconds
  int MaxTurretId = 0;  // the number of turret slots: the length of the saved turret level list
  TurretLevels Turrets;

  // The destruction stage shown at a gate health ratio: the i with P[i] >= ratio > P[i+1], else the
  // last stage (also for a ratio above P[0]); 0 without stages.
  [[nodiscard]] int GetDestructinStageIndex(float healthRatio) const;
  // True once `level` is past the last entry of the turret table.
  [[nodiscard]] bool IsTurretMaxLevel(int level) const;

  void ReadFields(engine::content::FieldReader& reader) override;
};

}  // namespace mh
