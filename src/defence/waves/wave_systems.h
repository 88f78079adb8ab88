#pragma once
// The waves of a level, counted by the saved CurrentWave of the progress record.
// - WaveTimesProcessing: spawn delays and the countdown run down; a countdown at 0 starts its wave.
// - EnemySpawnProcessing: a spawn request whose delay has run out becomes its enemy.
// - SubWavesProcessing: a running wave schedules its sub-waves one after another, each step after
//   its delay; when all are scheduled the wave is marked SubWavesFinished.
// - WaveUpdateProcessing: outside play, countdowns and running waves are dropped. Entering play
//   readies the current wave; a finished wave with none of its enemies left pays its rewards,
//   raises and saves the counter and readies the next. A ready wave gets its countdown, or waits
//   for the quest line's release (DelayedWaveStartTag) first.
// - WavesCompleteTracking: past the last wave the round is completed.
// - WavePanelUIUpdating: the panel shows "WAVE {0}/{1}" with the countdown, then the spawning
//   progress, or "BOSS" and the boss's health while a boss lives.
#include "platform/ecs/injector.h"
#include "platform/ecs/system.h"
#include "platform/ecs/world.h"

namespace mh {

class EnemiesConfig;
struct TimeService;

class WaveTimesProcessing : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  EnemiesConfig* _config = nullptr;
  TimeService* _time = nullptr;
  engine::ecs::Filter* _spawnTimers = nullptr;
  engine::ecs::Filter* _countdowns = nullptr;
};

class EnemySpawnProcessing : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  EnemiesConfig* _config = nullptr;
  engine::ecs::Filter* _due = nullptr;
};

class SubWavesProcessing : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  EnemiesConfig* _config = nullptr;
  engine::ecs::Filter* _waiting = nullptr;
  engine::ecs::Filter* _scheduling = nullptr;
  engine::ecs::Filter* _starting = nullptr;
  engine::ecs::Filter* _ready = nullptr;
};

class WaveUpdateProcessing : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  EnemiesConfig* _config = nullptr;
  engine::ecs::Filter* _gameplay = nullptr;
  engine::ecs::Filter* _entered = nullptr;
  engine::ecs::Filter* _failed = nullptr;
  engine::ecs::Filter* _countdowns = nullptr;
  engine::ecs::Filter* _running = nullptr;
  engine::ecs::Filter* _finished = nullptr;
  engine::ecs::Filter* _waveEnemies = nullptr;
  engine::ecs::Filter* _updated = nullptr;
  engine::ecs::Filter* _waiting = nullptr;
  engine::ecs::Filter* _released = nullptr;
};

class WavesCompleteTracking : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  EnemiesConfig* _config = nullptr;
  engine::ecs::Filter* _updated = nullptr;
  engine::ecs::Filter* _countdowns = nullptr;
  engine::ecs::Filter* _completed = nullptr;
};

class WavePanelUIUpdating : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  EnemiesConfig* _config = nullptr;
  TimeService* _time = nullptr;
  bool _refresh = false;
  engine::ecs::Filter* _panels = nullptr;
  engine::ecs::Filter* _livingBosses = nullptr;
  engine::ecs::Filter* _started = nullptr;
  engine::ecs::Filter* _spawnTimers = nullptr;
  engine::ecs::Filter* _updated = nullptr;
  engine::ecs::Filter* _waiting = nullptr;
  engine::ecs::Filter* _countdowns = nullptr;
  engine::ecs::Filter* _newBosses = nullptr;
  engine::ecs::Filter* _hitBosses = nullptr;
};

}  // namespace mh
