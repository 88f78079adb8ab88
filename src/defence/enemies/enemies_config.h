#pragma once
// "EnemiesConfig": the enemy kinds (template, health, speeds, damage to the gate, reward), how a
// dead body lies and sinks, and the waves of a level. Checked at load, so the systems can trust it:
// - every kind appears at most once and has a template; health > 0, speeds >= 0, damage >= 0;
// - MinSpawnOffset <= MaxSpawnOffset; the body's times and the ragdoll force >= 0;
// - every wave step names a kind that has parameters, with a delay >= 0; countdowns >= 0;
// - reward amounts >= 0.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "defence/config/reward_parameters.h"
#include "platform/content/asset.h"
#include "platform/content/asset_database.h"

namespace mh {

enum class EnemyType : int32_t { Simple = 0, Fast = 1, Heavy = 2, Boss = 3 };
inline constexpr int kEnemyTypeCount = 4;

struct EnemyParameters {
  engine::Ref<engine::content::Template> Template;
  float Health = 0.f;
  float FastSpeed = 0.f;  // outside safe zones
  float SlowSpeed = 0.f;  // inside an open safe zone
  float Damage = 0.f;     // dealt to the gate
  RewardParameters Reward;
};

struct SubWaveStep {
  EnemyType Type = EnemyType::Simple;
  float SpawnDeltaTime = 0.f;  // seconds after the previous step
};

struct SubWave {
  std::vector<SubWaveStep> Steps;
};

struct WaveParameters {
  bool WaitSignalToStart = false;
  float TimeToWaveStart = 0.f;
  std::vector<RewardParameters> Rewards;
  std::vector<SubWave> SubWaves;

  // The sum of every step's delay: how long the wave takes to spawn.
  [[nodiscard]] float TotalSpawnTime() const;
};

class EnemiesConfig : public engine::content::Asset {
 public:
  float MinSpawnOffset = 0.f;
  float MaxSpawnOffset = 0.f;
  float DeadEnemyDisappearTime = 0.f;
  float DeadEnemyRagdollForce = 0.f;
  float DeadEnemyStayTime = 0.f;
  float ChangeMaterialTime = 0.f;
  std::vector<WaveParameters> Waves;

  // The kind's parameters, or null for a kind the configuration does not author.
  [[nodiscard]] const EnemyParameters* Parameters(EnemyType type) const;
  void Set(EnemyType type, const EnemyParameters& parameters);

  void ReadFields(engine::content::FieldReader& reader) override;

 private:
  std::array<std::optional<EnemyParameters>, kEnemyTypeCount> _parameters{};
};

void ReadRewardParameters(engine::content::FieldReader& reader, RewardParameters& out);

}  // namespace mh
