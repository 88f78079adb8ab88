#pragma once
// The waves' components, on the wave entity (countdown, running wave, spawn timing) and on spawn
// requests. Signals here are removed at the end of the frame.
#include "defence/enemies/enemies_config.h"
#include "platform/core/object.h"

namespace mh {

class WavePanelUI;

// The wave counter is ready for the next wave (game entered, or a wave just ended).
struct WaveUpdatedSignal {};
// The next wave waits for the quest line's release.
struct WaitWaveStartTag {};
// The quest line's release of a waiting wave, on an entity of its own.
struct DelayedWaveStartTag {};

struct WaitWaveStartTimer {
  float RemainingTime = 0.f;
};

struct InProcessWave {
  int CurrentSubWave = -1;
};

struct SubWaveStartedTag {};

struct LastSpawnedSubWaveStep {
  int Index = -1;
};

// On the wave entity: until the next step may be scheduled; on a spawn request: until it spawns.
struct SpawnTimer {
  float RemainingTime = 0.f;
};

// A spawn request.
struct SpawnEnemy {
  EnemyType Type = EnemyType::Simple;
};

struct SubWavesFinished {};

struct EnemiesSpawnTimer {
  float Timer = 0.f;  // the wave's whole spawn time
  float PassedTime = 0.f;
};

struct WaveStartedSignal {};

struct WavePanelView {
  engine::Ref<WavePanelUI> View;
};

}  // namespace mh
