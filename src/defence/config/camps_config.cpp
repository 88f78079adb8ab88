/*
 * Reads the camp's tables from a content record and answers two lookups on them. ReadFields takes
 * the plain numbers itself and gives nested records to the small readers below, which append to or
 * fill the entry they are passed. Faults are reported through the reader under the field or list
 * element concerned, and rules between neighbouring entries are checked once the list has been
 * read.
 */
#include "defence/config/camps_config.h"

#include "platform/content/range_checks.h"

namespace mh {

using engine::content::checks::Element;
using engine::content::checks::Number;
using engine::content::checks::ReadNonNegative;
using engine::content::checks::ReadPositive;
using engine::content::FieldReader;

// With stages 1, 0.6, 0.3 a ratio of 0.6 gives 1, since the upper bound belongs to its stage, and
// 0.2 gives 2. Descending bounds mean at most one pair can match. The early return for an empty
// list also keeps n - 1 from wrapping around.
int CampsConfig::GetDestructinStageIndex(float healthRatio) const {
  const auto& p = DestructionStagesPercents;
  const std::size_t n = p.size();
  if (n == 0) return 0;
  for (std::size_t i = 0; i + 1 < n; ++i)
    if (p[i] >= healthRatio && p[i + 1] < healthRatio) return static_cast<int>(i);
  return static_cast<int>(n - 1);
}

// With three entries, level 2 is not yet the maximum and level 3 is; an empty table makes level 0
// the maximum. The cast keeps the comparison signed.
bool CampsConfig::IsTurretMaxLevel(int level) const { return level >= static_cast<int>(Turrets.Parameters.size()); }

namespace {

void ReadStagePercents(FieldReader& reader, std::vector<float>& out) {
  constexpr const char* key = "DestructionStagesPercents";
  reader.FloatList(key, out);
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Written as a negated range so that NaN, which fails every comparison, is reported too.
    if (!(out[i] >= 0.f && out[i] <= 1.f))
      reader.Fail(Element(key, i), "must be a health ratio in [0, 1], got " + Number(out[i]));
    if (i > 0 && !(out[i] < out[i - 1]))
      reader.Fail(Element(key, i),
                  "stages must be strictly descending: " + Number(out[i]) + " follows " + Number(out[i - 1]));
  }
}

void ReadFarmLevel(FieldReader& reader, FarmLevelParameters& out) {
  ReadNonNegative(reader, "MoneyAmount", out.MoneyAmount);
  ReadNonNegative(reader, "WorkersAmount", out.WorkersAmount);
}

// A zone's place in the list is what its id indexes; the entry's own Id is kept as written.
void ReadSafeZone(FieldReader& reader, SafeZoneParameters& out) {
  reader.Int("Id", out.Id);
  engine::content::checks::ReadNonNegativeList(reader, "Diameters", out.Diameters);
  // Equal neighbours pass: 4, 6, 6 is accepted, while 4, 6, 5 is reported at index 2.
  for (std::size_t i = 1; i < out.Diameters.size(); ++i)
    if (out.Diameters[i] < out.Diameters[i - 1])
      reader.Fail(Element("Diameters", i), "a safe zone may not shrink with its level: " + Number(out.Diameters[i]) +
                                               " follows " + Number(out.Diameters[i - 1]));
  reader.Bool("IsOpenedOnStart", out.IsOpenedOnStart);
}

void ReadTurretLevel(FieldReader& reader, TurretParameters& out) {
  reader.Record("TurretShootingData", [&out](FieldReader& r) { ReadShootingData(r, out.TurretShootingData); });
  if (!reader.Has("TurretShootingData")) reader.Fail("TurretShootingData", "is required");
  // Cleared because the duplicate check below relies on entry j of the record being at
  // Resources[j].
  out.Resources.clear();
  reader.RecordList("Resources", [&out](std::size_t i, FieldReader& r) {
    ResourceAmount amount;
    ReadResourceAmount(r, amount);
    for (std::size_t j = 0; j < i; ++j)
      if (out.Resources[j].ResourceId == amount.ResourceId)
        r.Fail("ResourceId",
               "resource " + std::to_string(amount.ResourceId) + " is already priced at entry " + std::to_string(j));
    // Added even after a duplicate was reported, so that list positions keep matching the record
    // for later entries.
    out.Resources.push_back(amount);
  });
}

}  // namespace

void CampsConfig::ReadFields(FieldReader& reader) {
  ReadPositive(reader, "BaseHealth", BaseHealth);
  // 0 or less: the gate heals to full at once whenever it is not locked after a hit.
  engine::content::checks::ReadRequired(reader, "BaseHealthRestoreTime", BaseHealthRestoreTime);
  ReadNonNegative(reader, "LockHealthRestoreTime", LockHealthRestoreTime);
  ReadStagePercents(reader, DestructionStagesPercents);
  reader.Reference("CarrierTemplate", CarrierTemplate);

  ReadNonNegative(reader, "MaxFarmId", MaxFarmId);
  // The reader below appends, so old entries must go first or a second read would double the list.
  // Without the key the current list stays as it is.
  if (reader.Has("FarmLevelsParameters")) FarmLevelsParameters.clear();
  reader.RecordList("FarmLevelsParameters",
                    [this](std::size_t, FieldReader& r) { ReadFarmLevel(r, FarmLevelsParameters.emplace_back()); });

  ReadPositive(reader, "SafeZoneIncreaseTime", SafeZoneIncreaseTime);
  ReadNonNegative(reader, "SafeZoneLockedDiameter", SafeZoneLockedDiameter);
  if (reader.Has("SafeZonesParameters")) SafeZonesParameters.clear();
  reader.RecordList("SafeZonesParameters",
                    [this](std::size_t, FieldReader& r) { ReadSafeZone(r, SafeZonesParameters.emplace_back()); });

  ReadNonNegative(reader, "TurretActivationTime", TurretActivationTime);
  ReadNonNegative(reader, "MaxTurretId", MaxTurretId);
  reader.Record("Turrets", [this](FieldReader& turrets) {
    // Presence is asked of the nested reader, so a Turrets record without Parameters keeps the
    // current levels.
    if (turrets.Has("Parameters")) Turrets.Parameters.clear();
    turrets.RecordList("Parameters",
                       [this](std::size_t, FieldReader& r) { ReadTurretLevel(r, Turrets.Parameters.emplace_back()); });
  });
}

}  // namespace mh
