// One whole frame of the real game (every provider's collections, navigation and physics) in game
// play on the first level, with the farm's team at work beside the player: 0 carriers (the peer)
// against 10 carriers walking to the farm's deposits, mining them and carrying the yield home.
#include <benchmark/benchmark.h>

#include "composition/game_content.h"
#include "defence/config/camps_config.h"
#include "defence/progress/player_progress.h"
#include "frame/runner/ecs_startup.h"
#include "frame/states/game_states.h"
#include "npc/carriers/carrier_components.h"
#include "platform/ecs/world.h"
#include "platform/host/engine_content.h"
#include "platform/scene/engine.h"

#include "peer_report.h"  // the main, printing each run against its peer

namespace {

constexpr float kDt = 1.f / 60.f;

void BM_GameFrameWithCarriers(benchmark::State& state) {
  const int carriers = static_cast<int>(state.range(0));
  engine::Engine engine({MURKHOLD_ASSETS_DIR, 1});
  engine::RegisterEngineContent(engine.Registry());
  mh::RegisterGameContent(engine.Registry());
  engine.LoadSceneNow(0);
  mh::EcsStartup* runner = nullptr;
  for (int i = 0; i < 600 && !runner; ++i) {
    engine.Frame(kDt);
    runner = mh::FindBuiltRunner(engine);
  }
  if (!runner) {
    state.SkipWithError("the game scene never started");
    return;
  }
  // The farm opens as the level loads, with a team of the wanted size.
  auto& camps = engine.Assets().Load<mh::CampsConfig>("config/camps_config.json");
  camps.FarmLevelsParameters = {{0, carriers}};
  mh::PlayerProgress::PlayerData.FarmsLevels.SetLevel(0, carriers > 0 ? 0 : -1);
  engine::ecs::World& world = *runner->World();
  for (int i = 0; i < 120; ++i) engine.Frame(kDt);  // the level streams in
  mh::StateFactory::CreateState<mh::GamePlayState>(world);
  for (int i = 0; i < 600; ++i) engine.Frame(kDt);  // ten seconds: the team is out at the deposits
  const auto walking = static_cast<int>(world.Filter<mh::CarrierTag>().End().Count());
  if (walking != carriers) {
    state.SkipWithError("the farm did not send its team");
    return;
  }
  for (auto _ : state) engine.Frame(kDt);
  state.counters["carriers"] = walking;
}
BENCHMARK(BM_GameFrameWithCarriers)->Arg(0)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithPeers(argc, argv, {{"BM_GameFrameWithCarriers/10", "BM_GameFrameWithCarriers/0"}});
}
