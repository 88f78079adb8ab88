/*
 * Reads and checks the economy's configuration and answers lookups on it. Reading fills the
 * deposit and resource lists entry by entry, refusing repeated ids, then takes the single tuning
 * values. Each resource is also compared with the unit template it names, so a mismatch shows up
 * at load and not as wrong counts in play. Lookups are linear scans over those lists.
 */
#include "economy/resources/resources_config.h"

#include <cmath>

#include "economy/resources/resource_unit.h"
#include "platform/content/asset_database.h"
#include "platform/content/field_reader.h"
#include "platform/content/range_checks.h"

namespace mh {

using engine::content::checks::ReadNonNegative;
using engine::content::checks::ReadPositive;
using engine::content::FieldReader;

// Neighbouring limits form half-open bands, so the limits must descend for a band to hold any
// health. With limits 100, 60 and 20, health 61 gives stage 0, health 60 fails the strict test
// against 60 and gives stage 1, and health 10 lies in no band and gives the last stage, 2.
int MineableParameters::GetDestructionStage(float healthValue) const {
  const std::size_t n = destructionStages.size();
  if (n == 0) return 0;
  // Written as i + 1 < n so that the last stage, which has no lower neighbour, is never paired
  // with an element past the end.
  for (std::size_t i = 0; i + 1 < n; ++i)
    if (healthValue <= static_cast<float>(destructionStages[i].HealthLimit) &&
        healthValue > static_cast<float>(destructionStages[i + 1].HealthLimit))
      return static_cast<int>(i);
  return static_cast<int>(n - 1);
}

// The pointer leads into the list itself, so it must not be kept across another ReadFields, which
// clears and refills the list.
const ResourceParameters* ResourcesConfig::GetResourceParameters(int id) const {
  for (const ResourceParameters& p : resourceParameters)
    if (p.resourceId == id) return &p;
  return nullptr;
}

// The same lifetime rule holds here: the result points into mineableParameters.
const MineableParameters* ResourcesConfig::GetMineableParameters(int id) const {
  for (const MineableParameters& p : mineableParameters)
    if (p.mineableId == id) return &p;
  return nullptr;
}

float ResourcesConfig::SqrEmployeeAggroRange() const {
  return employeeAggroRange >= 1.f ? employeeAggroRange * employeeAggroRange : std::sqrt(employeeAggroRange);
}

namespace {

void ReadResource(FieldReader& reader, ResourceParameters& out) {
  // The id is read before the template, because the type check further down compares against it.
  ReadNonNegative(reader, "resourceId", out.resourceId);
  reader.String("resourceName", out.resourceName);
  ReadPositive(reader, "resourceAmountInOneUnit", out.resourceAmountInOneUnit);
  reader.Bool("isMoney", out.isMoney);
  reader.Reference("spawnedResourceTemplate", out.spawnedResourceTemplate);
  // A unit template of another type would make units that count as the wrong resource.
  if (const engine::content::Template* unitTemplate = out.spawnedResourceTemplate.Get()) {
    // A template without a unit component gives -1, which no valid id equals, so it fails the same
    // comparison; the message then tells the two cases apart.
    const int templateType = TemplateResourceType(*unitTemplate);
    if (templateType != out.resourceId)
      reader.Fail("spawnedResourceTemplate",
                  unitTemplate->Path() + " must carry a ResourceUnitTemplate of type " + std::to_string(out.resourceId) +
                      (templateType < 0 ? " (it has none)" : ", got type " + std::to_string(templateType)));
  }
  reader.String("resourceIcon", out.resourceIcon);
}

void ReadStage(FieldReader& reader, DestructionStageData& out) {
  reader.Int("HealthLimit", out.HealthLimit);
  ReadNonNegative(reader, "amountOfResourceUnits", out.amountOfResourceUnits);
  // Each unit is a scene object that flies and lands: a rock that drops thousands would stall the game.
  constexpr int kMostUnitsAStage = 500;
  // The cap applies to each stage on its own: 500 units pass and 501 fail, whatever the other
  // stages of the deposit drop.
  if (out.amountOfResourceUnits > kMostUnitsAStage)
    reader.Fail("amountOfResourceUnits", "must be at most " + std::to_string(kMostUnitsAStage) + ", got " +
                                             std::to_string(out.amountOfResourceUnits));
}

void ReadMineable(FieldReader& reader, MineableParameters& out) {
  ReadNonNegative(reader, "mineableId", out.mineableId);
  ReadPositive(reader, "health", out.health);
  ReadNonNegative(reader, "respawnCooldown", out.respawnCooldown);
  // Emptied first so that reading into a filled record replaces its stages and does not append to
  // them.
  out.destructionStages.clear();
  reader.RecordList("destructionStages", [&out](std::size_t, FieldReader& r) {
    DestructionStageData stage;
    ReadStage(r, stage);
    out.destructionStages.push_back(stage);
  });
  // Only the sign is checked. Deposits are read before the resource list, so the id cannot be
  // matched against the resources at this point.
  ReadNonNegative(reader, "spawnedResourceId", out.spawnedResourceId);
}

}  // namespace

void ResourcesConfig::ReadFields(FieldReader& reader) {
  // The duplicate check indexes the list by entry number, so the list has to start empty and gain
  // exactly one element per entry. Skipping a push for some entry would let a later check read
  // past the end.
  mineableParameters.clear();
  reader.RecordList("mineableParameters", [this](std::size_t i, FieldReader& r) {
    MineableParameters m;
    ReadMineable(r, m);
    // Compares with earlier entries only, so the later of two equal ids is the one reported: for
    // ids 4, 7, 4 the entry at index 2 fails and names entry 0.
    for (std::size_t j = 0; j < i; ++j)
      if (mineableParameters[j].mineableId == m.mineableId)
        r.Fail("mineableId", "deposit " + std::to_string(m.mineableId) + " is already listed at entry " + std::to_string(j));
    mineableParameters.push_back(std::move(m));
  });
  // The same start-empty, one-push-per-entry rule holds for the resources.
  resourceParameters.clear();
  reader.RecordList("resourceParameters", [this](std::size_t i, FieldReader& r) {
    ResourceParameters p;
    ReadResource(r, p);
    for (std::size_t j = 0; j < i; ++j)
      if (resourceParameters[j].resourceId == p.resourceId)
        r.Fail("resourceId", "resource " + std::to_string(p.resourceId) + " is already listed at entry " + std::to_string(j));
    resourceParameters.push_back(std::move(p));
  });
  // The flight time must be above 0, while the cooldowns and the material change time below may be
  // 0.
  ReadPositive(reader, "resourceFlightTime", resourceFlightTime);
  ReadNonNegative(reader, "resourceFlightParabolaHeight", resourceFlightParabolaHeight);
  ReadNonNegative(reader, "changeMaterialTime", changeMaterialTime);
  ReadNonNegative(reader, "employeeAggroRange", employeeAggroRange);
  ReadNonNegative(reader, "aggroRangeIncreaseWhenHasAggro", aggroRangeIncreaseWhenHasAggro);
  ReadNonNegative(reader, "employeeAggroConeSizeInDegrees", employeeAggroConeSizeInDegrees);
  ReadNonNegative(reader, "aggroConeSizeIncreaseInDegreesWhenHasAggro", aggroConeSizeIncreaseInDegreesWhenHasAggro);
  ReadNonNegative(reader, "playerBaseMiningAttack", playerBaseMiningAttack);
  ReadNonNegative(reader, "playerMiningCooldown", playerMiningCooldown);
  ReadNonNegative(reader, "playerCollectResourcesCooldown", playerCollectResourcesCooldown);
  ReadNonNegative(reader, "employeeMiningAttack", employeeMiningAttack);
  ReadNonNegative(reader, "employeeMiningCooldown", employeeMiningCooldown);
  ReadNonNegative(reader, "resourceCollectionFromGroundRadius", resourceCollectionFromGroundRadius);
  // Read as a plain integer because -1 is a legal value here; 0 is accepted too and is not the
  // same as unlimited, and -2 fails.
  reader.Int("baseInventoryCapacity", baseInventoryCapacity);
  if (baseInventoryCapacity < -1)
    reader.Fail("baseInventoryCapacity", "must be -1 (unlimited) or >= 0, got " + std::to_string(baseInventoryCapacity));
  ReadNonNegative(reader, "firstLaunchPlayerMoney", firstLaunchPlayerMoney);
  reader.Bool("isResourceSaveLoadEnabled", isResourceSaveLoadEnabled);
  reader.Bool("isDebugPrintingEnabled", isDebugPrintingEnabled);
}

}  // namespace mh
