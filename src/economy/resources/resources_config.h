#pragma once
// "ResourcesConfig": the resource types (what one visible unit is worth, whether it is money, its
// template), the mineable deposits, the flight of units and the economy's base tuning.
// - Lookups by id return the first entry with that id, or null: callers decide what an unknown
//   id means (inventories refuse it, spawners skip it), so a bad id never crashes. The callers
//   that ask every frame report an unknown id once for the run (FirstReportOfUnknown).
// - Checked at load: resource ids are unique and >= 0, a unit stands for at least one resource,
//   times and ranges are >= 0, the flight lasts longer than 0 s.
#include <set>
#include <string>
#include <vector>

#include "platform/content/asset.h"
#include "platform/core/object.h"

namespace engine::content {
class Template;
}

namespace mh {

struct ResourceParameters {
  int resourceId = 0;
  std::string resourceName;
  int resourceAmountInOneUnit = 1;
  bool isMoney = false;
  engine::Ref<engine::content::Template> spawnedResourceTemplate;
  std::string resourceIcon;  // sprite path, for the user interface
};

struct DestructionStageData {
  int HealthLimit = 0;
  int amountOfResourceUnits = 0;
};

struct MineableParameters {
  int mineableId = 0;
  int health = 0;
  float respawnCooldown = 0.f;
  std::vector<DestructionStageData> destructionStages;
  int spawnedResourceId = 0;

  // The stage a deposit of this health is in: the first i with HealthLimit[i] >= health >
  // HealthLimit[i + 1]; the last index when none matches; 0 without stages.
  [[nodiscard]] int GetDestructionStage(float health) const;
};

class ResourcesConfig : public engine::content::Asset {
 public:
  std::vector<MineableParameters> mineableParameters;
  std::vector<ResourceParameters> resourceParameters;
  float resourceFlightTime = 0.f;
  float resourceFlightParabolaHeight = 0.f;
  float changeMaterialTime = 0.f;
  float employeeAggroRange = 0.f;
  float aggroRangeIncreaseWhenHasAggro = 0.f;
  float employeeAggroConeSizeInDegrees = 0.f;
  float aggroConeSizeIncreaseInDegreesWhenHasAggro = 0.f;
  float playerBaseMiningAttack = 0.f;
  float playerMiningCooldown = 0.f;
  float playerCollectResourcesCooldown = 0.f;
  float employeeMiningAttack = 0.f;
  float employeeMiningCooldown = 0.f;
  float resourceCollectionFromGroundRadius = 0.f;
  int baseInventoryCapacity = 0;
  int firstLaunchPlayerMoney = 0;
  bool isResourceSaveLoadEnabled = false;
  bool isDebugPrintingEnabled = false;

  [[nodiscard]] bool HasResource(int id) const { return GetResourceParameters(id) != nullptr; }
  [[nodiscard]] const ResourceParameters* GetResourceParameters(int id) const;
  [[nodiscard]] const MineableParameters* GetMineableParameters(int id) const;
  // The range squared when it is at least 1; below 1 its square root (as the game has always
  // compared it).
  [[nodiscard]] float SqrEmployeeAggroRange() const;
  // True the first time it is called for `id`: an unknown id asked about every frame is logged
  // once, not every frame.
  [[nodiscard]] bool FirstReportOfUnknown(int id) const { return _reportedUnknown.insert(id).second; }

  void ReadFields(engine::content::FieldReader& reader) override;

 private:
  mutable std::set<int> _reportedUnknown;
};

}  // namespace mh
