// One headless frame of the game on its default level, as `murkhold --headless` runs it (1/60 s,
// the repository's content, a save in memory): in game play, after the start screen's tap, with
// the joystick walking the player to the nearest iron rock and the player mining it; beside it
// the same level's frame on the start screen (before the tap), the frame every idle session
// starts with. Counters: the game world's entities, the physics' colliders and how often per
// frame its static colliders were gathered again.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "composition/game_content.h"
#include "frame/runner/ecs_startup.h"
#include "frame/states/game_states.h"
#include "peer_report.h"
#include "platform/audio/mixer.h"
#include "platform/host/engine_content.h"
#include "platform/input/pointer_input.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/memory_store.h"
#include "platform/scene/engine.h"
#include "platform/ui/ui_root.h"


namespace {

constexpr float kDt = 1.f / 60.f;
constexpr float kWidth = 540, kHeight = 960;

// Pointer events in pixels of the portrait screen from the top left, as the game's input
// scripts give them: the start screen's tap, then the joystick held towards the nearest iron.
struct Touch {
  double t;
  char type;  // 'd'own, 'm'ove, 'u'p
  float x, y;
};
const std::vector<Touch> kWalkToTheNearestIron{{2, 'd', 270, 480},    {2.1, 'u', 270, 480},  {3, 'd', 270, 800},
                                               {3.05, 'm', 370, 800}, {4.35, 'm', 270, 700}, {7.6, 'm', 170, 800},
                                               {8.5, 'm', 270, 700},  {8.8, 'u', 270, 700}};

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
    auto& pointer = engine.Extension<engine::input::PointerInput>();
    const double until = engine.GetTime().unscaledTime + kDt;
    for (; _next < kWalkToTheNearestIron.size() && kWalkToTheNearestIron[_next].t <= until + 1e-9; ++_next) {
      const Touch& touch = kWalkToTheNearestIron[_next];
      const engine::ui::Vec2 at{touch.x, kHeight - touch.y};
      if (touch.type == 'd')
        pointer.Down(at);
      else if (touch.type == 'm')
        pointer.Move(at);
      else
        pointer.Up(at);
    }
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
  std::size_t _next = 0;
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
