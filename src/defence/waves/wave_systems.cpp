/*
 * Carries waves from countdown through spawning to rewards and the next countdown, keeping the
 * running state as components and the wave number in the player's progress. An expired countdown
 * turns its own entity into the running wave. SubWavesProcessing then issues one delayed spawn
 * request per step and marks the entity finished after the last sub-wave. Once that mark exists
 * and no wave enemies remain, WaveUpdateProcessing raises the number and announces the next wave.
 * When the number reaches the table's size, WavesCompleteTracking completes the round. The panel
 * system follows the same components and signals.
 */
#include "defence/waves/wave_systems.h"

#include <algorithm>
#include <string>

#include "defence/enemies/enemies_config.h"
#include "defence/enemies/enemy_components.h"
#include "defence/enemies/enemy_systems.h"
#include "defence/health/health.h"
#include "defence/player/player_components.h"
#include "defence/progress/game_save_processing.h"
#include "defence/progress/player_progress.h"
#include "defence/waves/wave_components.h"
#include "defence/waves/wave_panel_ui.h"
#include "frame/lifetime/destroy_tag.h"
#include "frame/runner/time_service.h"
#include "frame/states/game_states.h"
#include "frame/states/level_components.h"
#include "platform/log/log.h"
#include "platform/scene/engine.h"
#include "services/analytics/sdk_wrapper.h"

namespace mh {

using engine::ecs::Entity;

namespace {

// Returned by reference, so assigning to or incrementing the result changes the player's progress
// directly.
int& CurrentWave() { return PlayerProgress::PlayerData.CurrentWave; }

// The current wave's parameters, or null past the last wave.
const WaveParameters* CurrentWaveOf(const EnemiesConfig& config) {
  const int wave = CurrentWave();
  return wave >= 0 && wave < static_cast<int>(config.Waves.size()) ? &config.Waves[static_cast<std::size_t>(wave)]
                                                                   : nullptr;
}

// Deletes entities of the very filter it walks, hence the liveness test before each deletion.
void DestroyAll(engine::ecs::World& world, engine::ecs::Filter& filter) {
  for (Entity e : filter)
    if (world.IsAlive(e)) world.DelEntity(e);
}

}  // namespace

void WaveTimesProcessing::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  in.Required(_config);
  in.Service(_time);
  _spawnTimers = &in.Filter<SpawnTimer>().End();
  _countdowns = &in.Filter<WaitWaveStartTimer>().End();
}

void WaveTimesProcessing::Run() {
  const float dt = _time ? _time->DeltaTime : 0.f;
  for (Entity e : *_spawnTimers) {
    SpawnTimer& timer = _world->Get<SpawnTimer>(e);
    timer.RemainingTime -= dt;
    // A timer's absence is what marks it as due: EnemySpawnProcessing and the ready filter of
    // SubWavesProcessing both exclude SpawnTimer.
    if (timer.RemainingTime <= 0) _world->Del<SpawnTimer>(e);
  }
  for (Entity e : *_countdowns) {
    WaitWaveStartTimer& countdown = _world->Get<WaitWaveStartTimer>(e);
    countdown.RemainingTime -= dt;
    if (countdown.RemainingTime > 0) continue;
    const WaveParameters* wave = CurrentWaveOf(*_config);
    EnemiesSpawnTimer& spawning = _world->GetOrAdd<EnemiesSpawnTimer>(e);
    // Past the last wave there are no parameters, and the spawn time is 0.
    spawning.Timer = wave ? wave->TotalSpawnTime() : 0.f;
    spawning.PassedTime = 0;
    // SubWavesProcessing adds 1 before it uses the index, so -1 makes sub-wave 0 the first.
    _world->GetOrAdd<InProcessWave>(e).CurrentSubWave = -1;
    _world->GetOrAdd<WaveStartedSignal>(e);
    // Removed last, once the running-wave components are in place, so the entity passes from
    // counting down to running with no gap. The countdown reference must not be used after this.
    _world->Del<WaitWaveStartTimer>(e);
    SDKWrapper::WaveStart(CurrentWave());
  }
}

void EnemySpawnProcessing::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  in.Required(_config);
  _due = &in.Filter<SpawnEnemy>().Exc<SpawnTimer>().End();
}

void EnemySpawnProcessing::Run() {
  for (Entity e : *_due) {
    SpawnEnemyEntity(*_world, *_config, _world->Get<SpawnEnemy>(e).Type, engine::Engine::Instance().GetRandom());
    // Deleting the request makes it yield a single enemy.
    _world->DelEntity(e);
  }
}

void SubWavesProcessing::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  in.Required(_config);
  // Tags decide where a running wave stands: without SubWaveStartedTag it needs its next sub-wave,
  // with it but no step index it is just starting, and with an index but no SpawnTimer it may
  // schedule its next step.
  _waiting = &in.Filter<InProcessWave>().Exc<SubWaveStartedTag>().End();
  _scheduling = &in.Filter<InProcessWave, LastSpawnedSubWaveStep>().End();
  _starting = &in.Filter<InProcessWave, SubWaveStartedTag>().Exc<LastSpawnedSubWaveStep>().End();
  _ready = &in.Filter<InProcessWave, LastSpawnedSubWaveStep>().Exc<SpawnTimer>().End();
}

void SubWavesProcessing::Run() {
  const WaveParameters* wave = CurrentWaveOf(*_config);
  const int subWaves = wave ? static_cast<int>(wave->SubWaves.size()) : 0;
  for (Entity e : *_waiting) {
    if (!_scheduling->Empty()) return;
    InProcessWave& running = _world->Get<InProcessWave>(e);
    // With two sub-waves the index goes from -1 to 0 and 1, and reaching 2 finishes the wave.
    running.CurrentSubWave += 1;
    if (running.CurrentSubWave < subWaves) {
      _world->Add<SubWaveStartedTag>(e);
      continue;
    }
    // Finished means only that nothing more will be scheduled; enemies may still be alive, and
    // WaveUpdateProcessing waits for them. EnemiesSpawnTimer stays on the entity, so the panel can
    // go on reading it.
    _world->GetOrAdd<SubWavesFinished>(e);
    _world->Del<InProcessWave>(e);
    return;
  }
  // As with sub-waves, the step index is raised before use and so starts at -1.
  for (Entity e : *_starting) _world->Add<LastSpawnedSubWaveStep>(e).Index = -1;
  for (Entity e : *_ready) {
    LastSpawnedSubWaveStep& last = _world->Get<LastSpawnedSubWaveStep>(e);
    last.Index += 1;
    const int current = _world->Get<InProcessWave>(e).CurrentSubWave;
    // Stays null when the wave or sub-wave index is out of range, which ends the sub-wave below
    // just as running out of steps does.
    const std::vector<SubWaveStep>* steps =
        wave && current >= 0 && current < subWaves ? &wave->SubWaves[static_cast<std::size_t>(current)].Steps : nullptr;
    if (steps && last.Index < static_cast<int>(steps->size())) {
      const SubWaveStep& step = (*steps)[static_cast<std::size_t>(last.Index)];
      // The same delay goes on the wave entity and on the request, so delays add up: steps of 1 s
      // and 2 s spawn at about 1 s and 3 s after the sub-wave starts.
      _world->Add<SpawnTimer>(e).RemainingTime = step.SpawnDeltaTime;
      const Entity request = _world->NewEntity();
      _world->Add<SpawnEnemy>(request).Type = step.Type;
      _world->Add<SpawnTimer>(request).RemainingTime = step.SpawnDeltaTime;
      _world->Add<LevelEntityTag>(request);
      continue;
    }
    // Reached after the last step's delay has run out. Without these two components the entity
    // matches the waiting filter again, which moves it to the next sub-wave.
    _world->Del<LastSpawnedSubWaveStep>(e);
    _world->Del<SubWaveStartedTag>(e);
    return;
  }
}

void WaveUpdateProcessing::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  in.Required(_config);
  _gameplay = &in.Filter<GamePlayState>().End();
  _entered = &in.Filter<GamePlayState, StateEnter>().End();
  _failed = &in.Filter<RoundFailedState>().End();
  _countdowns = &in.Filter<WaitWaveStartTimer>().End();
  _running = &in.Filter<InProcessWave>().End();
  _finished = &in.Filter<SubWavesFinished>().End();
  _waveEnemies = &in.Filter<BelongsToSubWave>().End();
  _updated = &in.Filter<WaveUpdatedSignal>().End();
  _waiting = &in.Filter<WaitWaveStartTag>().End();
  _released = &in.Filter<DelayedWaveStartTag>().End();
}

void WaveUpdateProcessing::Run() {
  // Leaving gameplay drops countdowns and running waves. Entities already marked finished are
  // cleared on the next entry instead.
  if (_gameplay->Empty()) {
    DestroyAll(*_world, *_countdowns);
    DestroyAll(*_world, *_running);
    return;
  }
  if (!_failed->Empty()) return;
  if (!_entered->Empty()) {
    // The saved counter is outside input: one below the first wave starts from the first.
    if (CurrentWave() < 0) {
      engine::log::Error("Waves: the saved wave " + std::to_string(CurrentWave()) + " is below 0; starting from 0");
      CurrentWave() = 0;
    }
    _world->Add<WaveUpdatedSignal>(_world->NewEntity());
    // A finish mark left from before this entry would otherwise satisfy the check below and award
    // a wave that was not played.
    DestroyAll(*_world, *_finished);
  }
  // Both conditions are needed: the field can also be empty between two spawns, while steps are
  // still to come.
  if (_waveEnemies->Empty() && !_finished->Empty()) {
    if (const WaveParameters* wave = CurrentWaveOf(*_config))
      _world->Add<GiveRewardsSignal>(_world->NewEntity()).Rewards = wave->Rewards;
    SDKWrapper::WaveEnd(CurrentWave(), false);
    // Rewards and the end event belong to the wave just cleared, so they read the number before it
    // rises; the save is requested after it.
    CurrentWave() += 1;
    _world->Add<WaveUpdatedSignal>(_world->NewEntity());
    _world->Add<SaveGameSignal>(_world->NewEntity());
    DestroyAll(*_world, *_finished);
  }
  const int count = static_cast<int>(_config->Waves.size());
  // With 5 waves the number 5 stops here. Together with the correction of negative numbers on
  // entry, this lets the code below use CurrentWaveOf without a null check.
  if (CurrentWave() >= count) return;
  for (Entity e : *_updated)
    if (CurrentWaveOf(*_config)->WaitSignalToStart) {
      // Trading the signal for the waiting tag holds back the countdown at the end of this method.
      _world->GetOrAdd<WaitWaveStartTag>(e);
      _world->Del<WaveUpdatedSignal>(e);
    }
  for (Entity e : *_waiting) {
    if (_released->Empty()) continue;
    // All pending releases are consumed together, so one cannot carry over and release a later
    // wave.
    for (Entity release : *_released) _world->Del<DelayedWaveStartTag>(release);
    // Putting the signal back lets the countdown below start in this same run.
    _world->GetOrAdd<WaveUpdatedSignal>(e);
    _world->Del<WaitWaveStartTag>(e);
  }
  // However many signals are present, a single countdown is created.
  if (!_updated->Empty())
    _world->Add<WaitWaveStartTimer>(_world->NewEntity()).RemainingTime = CurrentWaveOf(*_config)->TimeToWaveStart;
}

void WavesCompleteTracking::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  in.Required(_config);
  _updated = &in.Filter<WaveUpdatedSignal>().End();
  _countdowns = &in.Filter<WaitWaveStartTimer>().End();
  _completed = &in.Filter<RoundCompletedState>().End();
}

void WavesCompleteTracking::Run() {
  if (_updated->Empty() && _countdowns->Empty()) return;
  // Waves are numbered from 0, so a number equal to the table's size means the last one is done.
  if (CurrentWave() < static_cast<int>(_config->Waves.size())) return;
  // One completed state is enough: the signal of the last wave lives to the frame's end.
  if (!_completed->Empty()) return;
  StateFactory::CreateState<RoundCompletedState>(*_world);
}

void WavePanelUIUpdating::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  in.Required(_config);
  in.Service(_time);
  _panels = &in.Filter<WavePanelView>().End();
  // A boss already marked for destruction does not count as living, so the panel returns to the
  // waves without waiting for its removal.
  _livingBosses = &in.Filter<BossTag>().Exc<DestroyTag>().End();
  _started = &in.Filter<WaveStartedSignal>().End();
  _spawnTimers = &in.Filter<EnemiesSpawnTimer>().End();
  _updated = &in.Filter<WaveUpdatedSignal>().End();
  _waiting = &in.Filter<WaitWaveStartTag>().End();
  _countdowns = &in.Filter<WaitWaveStartTimer>().End();
  _newBosses = &in.Filter<BossTag, EnemySpawnedSignal>().End();
  _hitBosses = &in.Filter<BossTag, Health, ChangeHealthSignal>().End();
}

void WavePanelUIUpdating::Run() {
  const float dt = _time ? _time->DeltaTime : 0.f;
  auto forPanels = [this](auto&& fn) {
    for (Entity e : *_panels)
      if (WavePanelUI* panel = _world->Get<WavePanelView>(e).View.Get()) fn(*panel);
  };
  // While a boss lives this whole branch is skipped, so PassedTime stands still as well.
  if (_livingBosses->Empty()) {
    if (!_started->Empty())
      for (Entity e : *_spawnTimers) {
        const float total = _world->Get<EnemiesSpawnTimer>(e).Timer;
        forPanels([total](WavePanelUI& panel) { panel.SetWavePanelState(total, WavePanelUIState::EnemiesSpawnTimer); });
      }
    if (!_updated->Empty() || !_waiting->Empty()) _refresh = true;
    const int count = static_cast<int>(_config->Waves.size());
    const int wave = PlayerProgress::PlayerData.CurrentWave;
    // A panel made after the signal (its screen shown later) still gets the wave: the flag waits for one.
    if (_refresh && wave >= 0 && wave < count && !_panels->Empty()) {
      const float countdown = _config->Waves[static_cast<std::size_t>(wave)].TimeToWaveStart;
      forPanels([countdown, wave, count](WavePanelUI& panel) {
        panel.SetWavePanelState(countdown, WavePanelUIState::WaveStartTimer);
        // The stored number starts at 0 and the text at 1: number 0 of 5 reads "WAVE 1/5".
        panel.SetWave(wave + 1, count);
      });
      _refresh = false;
    }
    for (Entity e : *_spawnTimers) {
      EnemiesSpawnTimer& timer = _world->Get<EnemiesSpawnTimer>(e);
      // Progress stops at the whole spawn time: 4.9 of 5 plus a frame of 0.2 gives 5.
      timer.PassedTime = std::min(timer.Timer, timer.PassedTime + dt);
      const float passed = timer.PassedTime;
      forPanels([passed](WavePanelUI& panel) { panel.UpdateWaveSlider(passed); });
    }
    for (Entity e : *_countdowns) {
      // The bar receives the time left, so it shrinks during a countdown, whereas the spawning bar
      // grows.
      const float remaining = _world->Get<WaitWaveStartTimer>(e).RemainingTime;
      forPanels([remaining](WavePanelUI& panel) { panel.UpdateWaveSlider(remaining); });
    }
    return;
  }
  if (!_newBosses->Empty()) {
    // The bar's maximum comes from the boss's configured health, or 0 without parameters; later
    // hits show the entity's own current health.
    const EnemyParameters* boss = _config->Parameters(EnemyType::Boss);
    const float health = boss ? boss->Health : 0.f;
    forPanels([health](WavePanelUI& panel) {
      panel.SetCustomText("BOSS");
      panel.SetWavePanelState(health, WavePanelUIState::BossHealth);
    });
  }
  for (Entity e : *_hitBosses) {
    const float health = _world->Get<Health>(e).CurrentHealth();
    forPanels([health](WavePanelUI& panel) { panel.UpdateWaveSlider(health); });
  }
}

}  // namespace mh
