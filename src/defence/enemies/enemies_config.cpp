/*
 * Loads enemy settings into one slot per kind and the waves that use them, and looks the settings
 * up by kind. Enemy kinds must be read before the waves, because each wave step is checked against
 * the filled slots through Parameters.
 */
#include "defence/enemies/enemies_config.h"

#include "platform/content/range_checks.h"

namespace mh {

using engine::content::FieldReader;
using engine::content::checks::ReadNonNegative;
using engine::content::checks::ReadPositive;

// Leaves out TimeToWaveStart. Sub-waves with steps of 0.5 and 0.5, then 1, give 2; a wave without
// steps gives 0.
float WaveParameters::TotalSpawnTime() const {
  float total = 0.f;
  for (const SubWave& subWave : SubWaves)
    for (const SubWaveStep& step : subWave.Steps) total += step.SpawnDeltaTime;
  return total;
}

// Null means the kind is out of range or has no settings. The pointer leads into this config's own
// slot, so it must not be kept across another ReadFields.
const EnemyParameters* EnemiesConfig::Parameters(EnemyType type) const {
  const int i = static_cast<int>(type);
  if (i < 0 || i >= kEnemyTypeCount) return nullptr;
  const std::optional<EnemyParameters>& parameters = _parameters[static_cast<std::size_t>(i)];
  return parameters ? &*parameters : nullptr;
}

// The index is not checked here, so the caller must pass a kind in [0, kEnemyTypeCount).
void EnemiesConfig::Set(EnemyType type, const EnemyParameters& parameters) {
  _parameters[static_cast<std::size_t>(type)] = parameters;
}

void ReadRewardParameters(FieldReader& reader, RewardParameters& out) {
  reader.Enum("RewardType", out.RewardType, 2);
  reader.Enum("ResourceType", out.ResourceType, kResourcesTypeCount);
  ReadNonNegative(reader, "Amount", out.Amount);
}

namespace {

void ReadEnemyParameters(FieldReader& reader, EnemyParameters& out) {
  reader.Reference("Template", out.Template);
  if (!out.Template) reader.Fail("Template", "is required");
  ReadPositive(reader, "Health", out.Health);
  ReadNonNegative(reader, "FastSpeed", out.FastSpeed);
  ReadNonNegative(reader, "SlowSpeed", out.SlowSpeed);
  ReadNonNegative(reader, "Damage", out.Damage);
  reader.Record("Reward", [&out](FieldReader& r) { ReadRewardParameters(r, out.Reward); });
}

}  // namespace

void EnemiesConfig::ReadFields(FieldReader& reader) {
  reader.Float("MinSpawnOffset", MinSpawnOffset);
  reader.Float("MaxSpawnOffset", MaxSpawnOffset);
  // The negated test also reports NaN. The offsets are read without a sign check, so negative ones
  // are allowed.
  if (!(MinSpawnOffset <= MaxSpawnOffset))
    reader.Fail("MaxSpawnOffset", "must not be below MinSpawnOffset");
  ReadNonNegative(reader, "DeadEnemyDisappearTime", DeadEnemyDisappearTime);
  ReadNonNegative(reader, "DeadEnemyRagdollForce", DeadEnemyRagdollForce);
  ReadNonNegative(reader, "DeadEnemyStayTime", DeadEnemyStayTime);
  ReadNonNegative(reader, "ChangeMaterialTime", ChangeMaterialTime);
  // Empties the slots first; kinds left from an earlier read would be reported as duplicates
  // below.
  _parameters.fill(std::nullopt);
  reader.RecordList("EnemiesParameters", [this](std::size_t, FieldReader& r) {
    EnemyType type = EnemyType::Simple;
    r.Enum("EnemyType", type, kEnemyTypeCount);
    if (Parameters(type)) r.Fail("EnemyType", "names a kind that is already authored");
    EnemyParameters parameters;
    r.Record("Value", [&parameters](FieldReader& v) { ReadEnemyParameters(v, parameters); });
    if (!r.Has("Value")) r.Fail("Value", "is required");
    Set(type, parameters);
  });
  Waves.clear();
  reader.RecordList("Waves", [this](std::size_t, FieldReader& w) {
    // This reference stays valid through the nested reads because they grow the wave's own lists,
    // not Waves. The same holds for subWave and its steps.
    WaveParameters& wave = Waves.emplace_back();
    w.Bool("WaitSignalToStart", wave.WaitSignalToStart);
    ReadNonNegative(w, "TimeToWaveStart", wave.TimeToWaveStart);
    w.RecordList("Rewards", [&wave](std::size_t, FieldReader& r) { ReadRewardParameters(r, wave.Rewards.emplace_back()); });
    w.RecordList("SubWaves", [this, &wave](std::size_t, FieldReader& s) {
      SubWave& subWave = wave.SubWaves.emplace_back();
      s.RecordList("Steps", [this, &subWave](std::size_t i, FieldReader& st) {
        SubWaveStep& step = subWave.Steps.emplace_back();
        st.Enum("Type", step.Type, kEnemyTypeCount);
        if (!Parameters(step.Type))
          st.Fail("Type", "names an enemy kind without EnemiesParameters (step " + std::to_string(i) + ")");
        ReadNonNegative(st, "SpawnDeltaTime", step.SpawnDeltaTime);
      });
    });
  });
}

}  // namespace mh
