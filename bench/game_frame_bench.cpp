// One headless frame of the game on its default level, as `murkhold --headless` runs it (1/60 s,
// the repository's content, a save in memory): in game play, after the start screen's tap, with
// the joystick walking the player to the nearest iron rock and the player mining it; beside it
// the same level's frame on the start screen (before the tap), the frame every idle session
// starts with. Counters: the game world's entities, the physics' colliders and how often per
// frame its static colliders were gathered again.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/input_script.h"
#include "composition/game_content.h"
#include "frame/runner/ecs_startup.h"
#include "frame/states/game_states.h"
#include "peer_report.h"
#include "platform/audio/mixer.h"
#include "platform/host/engine_content.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/memory_store.h"
#include "platform/scene/engine.h"
#include "platform/ui/ui_root.h"
#include "support/scripts.h"

namespace {

constexpr float kDt = 1.f / 60.f;
constexpr float kWidth = 540, kHeight = 960;

class HeadlessGame {
 public:
  HeadlessGame() : engine({MURKHOLD_ASSETS_DIR, 1}) {
    engine::RegisterEngineContent(engine.Registry());
    mh::RegisterGameContent(engine.Registry());
    engine.SetPrefs(std::make_unique<engine::prefs::MemoryStore>());
    engine.Extension<engine::ui::UiRoot>().SetScreenSize({kWidth, kHeight});
    engine.LoadSceneNow(0);
  }

  // One frame as the headless host runs it: the touches due, the frame, the mixer.
  void Frame() {
    _walk.DeliverUntil(engine, engine.GetTime().unscaledTime + kDt);
    engine.Frame(kDt);
    engine.Extension<engine::audio::Mixer>().Advance(engine.GetTime().unscaledDeltaTime);
  }
  void RunUntil(double seconds) {
    while (engine.GetTime().unscaledTime + kDt * 0.5 <= seconds) Frame();
  }

  // Out of line, so a profile can tell the measured frames from the warm-up.
  [[gnu::noinline]] void Measure(benchmark::State& state) {
    auto& physics = engine.Extension<engine::physics::PhysicsWorld>();
    const long gathers = physics.StaticRebuildCount();
    const long steps = physics.StepCount();
    for (auto _ : state) Frame();
    mh::EcsStartup* runner = mh::FindBuiltRunner(engine);
    if (!runner) {
      state.SkipWithError("the game scene's runner was never built");
      return;
    }
    auto& states = runner->World()->Filter<mh::GameState>().End();
    if (states.Empty() || !runner->World()->Has<mh::GamePlayState>(states.Last())) {
      state.SkipWithError("the game left game play while it was measured");
      return;
    }
    state.counters["entities"] = static_cast<double>(runner->World()->EntityCount());
    state.counters["colliders"] = static_cast<double>(physics.Colliders().size());
    state.counters["staticGathers/step"] =
        static_cast<double>(physics.StaticRebuildCount() - gathers) / static_cast<double>(physics.StepCount() - steps);
  }

  engine::Engine engine;

 private:
  // The start screen's tap, then the joystick held towards the nearest iron.
  mh::app::InputScript _walk = mh::app::InputScript::FromText(testsupport::kWalkToTheNearestIron, "walk");
};

void BM_GameFrame_GamePlay(benchmark::State& state) {
  // Walking from the tap on, mining from about 9 s: ten seconds of frames from the walk's middle.
  HeadlessGame game;
  game.RunUntil(5);
  game.Measure(state);
}
BENCHMARK(BM_GameFrame_GamePlay)
    ->Iterations(600)
    ->Repetitions(5)
    ->ReportAggregatesOnly()
    ->Unit(benchmark::kMicrosecond);

void BM_GameFrame_StartScreen(benchmark::State& state) {
  HeadlessGame game;
  game.RunUntil(1.5);  // before the tap at 2 s, which the measured frames never reach
  for (auto _ : state) {
    game.engine.Frame(kDt);
    game.engine.Extension<engine::audio::Mixer>().Advance(game.engine.GetTime().unscaledDeltaTime);
  }
}
BENCHMARK(BM_GameFrame_StartScreen)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithPeers(argc, argv,
                             {{"BM_GameFrame_GamePlay/iterations:600/repeats:5", "BM_GameFrame_StartScreen"}});
}
