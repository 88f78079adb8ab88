// One rendered frame of the first level at the phone's 540 x 960 with 0, 50 and 200 enemies
// standing in view, under whatever GL the machine has (llvmpipe here and in CI, where each draw
// call costs 57 to 115 us). Reports the frame's draw calls, instances and lights beside the time.
// The game runs from the init scene for 3 s first, so the level and the start screen are there.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "composition/game_content.h"
#include "defence/enemies/enemies_config.h"
#include "defence/enemies/enemy_systems.h"
#include "defence/progress/player_progress.h"
#include "defence/shooting/shooting_components.h"
#include "frame/runner/ecs_startup.h"
#include "frame/states/game_states.h"
#include "frame/views/scene_view.h"
#include "platform/prefs/memory_store.h"
#include "platform/content/asset_database.h"
#include "platform/host/engine_content.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/renderer.h"
#include "platform/render/world_frame.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/ui_root.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;

// The repository's content, or $MURKHOLD_ASSETS.
std::filesystem::path AssetsDir() {
  if (const char* env = std::getenv("MURKHOLD_ASSETS"); env && *env) return env;
  return MURKHOLD_ASSETS_DIR;
}

engine::SceneObject* FindActive(engine::Engine& engine, const std::string& name) {
  for (engine::SceneObject* o : engine.AllObjects())
    if (o->Name() == name && o->ActiveInHierarchy()) return o;
  return nullptr;
}

// The game from the init scene, 3 s in, with `enemies` enemy templates standing around the camp;
// null (with the reason in `error`) when it does not get there.
std::unique_ptr<engine::Engine> StartGame(int enemies, std::string& error) {
  auto engine = std::make_unique<engine::Engine>(engine::EngineConfig{AssetsDir(), 1});
  engine::RegisterEngineContent(engine->Registry());
  mh::RegisterGameContent(engine->Registry());
  engine->Extension<engine::ui::UiRoot>().SetScreenSize({kWidth, kHeight});
  try {
    engine->LoadSceneNow(0);
    for (int i = 0; i < 180; ++i) engine->Frame(1.f / 60.f);
  } catch (const std::exception& e) {
    error = std::string("the game does not start: ") + e.what();
    return nullptr;
  }
  engine::SceneObject* camp = FindActive(*engine, "Camp");
  if (!camp) {
    error = "the level did not spawn";
    return nullptr;
  }
  auto& enemy = engine->Assets().Load<engine::content::Template>("templates/enemy.json");
  engine::Vec3 centre = camp->GetTransform().Position();
  for (int i = 0; i < enemies; ++i)
    for (engine::SceneObject* o : engine->Instantiate(enemy))
      o->GetTransform().SetPosition(centre + engine::Vec3{-7.f + 1.f * static_cast<float>(i % 15), 0,
                                                          -5.f + 1.f * static_cast<float>(i / 15)});
  return engine;
}

// Times rendering the engine's frame as it stands, with what the last frame drew as counters.
void TimeFrames(benchmark::State& state, engine::Engine& engine, engine::render::OffscreenContext& context) {
  engine::render::Renderer renderer;
  renderer.Render(engine, kWidth, kHeight);  // meshes, atlas and shaders made outside the timing
  context.Finish();
  for (auto _ : state) {
    renderer.Render(engine, kWidth, kHeight);
    context.Finish();
  }
  engine::render::FrameStats stats = renderer.LastFrame();
  state.counters["drawCalls"] = stats.drawCalls;
  state.counters["instances"] = stats.instances;
  state.counters["batches"] = stats.batches;
  state.counters["lights"] = stats.lights;
  state.SetLabel(context.GlRenderer());
}

void BM_RenderLevelFrame(benchmark::State& state) {
  engine::render::OffscreenContext context(kWidth, kHeight);
  if (!context.ok) {
    state.SkipWithError(("no offscreen GL context: " + context.error).c_str());
    return;
  }
  std::string error;
  std::unique_ptr<engine::Engine> engine = StartGame(static_cast<int>(state.range(0)), error);
  if (!engine) {
    state.SkipWithError(error.c_str());
    return;
  }
  TimeFrames(state, *engine, context);
}

// The CPU side alone: gathering and batching the world's instances and lights.
void BM_BuildWorldFrame(benchmark::State& state) {
  std::string error;
  std::unique_ptr<engine::Engine> engine = StartGame(static_cast<int>(state.range(0)), error);
  if (!engine) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::render::WorldFrame frame;
  for (auto _ : state) {
    engine::render::BuildWorldFrame(*engine, static_cast<float>(kWidth) / kHeight, frame);
    benchmark::DoNotOptimize(frame.instances.data());
  }
  state.counters["instances"] = static_cast<double>(frame.instances.size());
}

// The defence in full view: the four slots built at the top level, 200 enemies of three kinds
// on the path and round the camp, and 100 bolts in flight, during play.
void BM_RenderDefenceFrame(benchmark::State& state) {
  engine::render::OffscreenContext context(kWidth, kHeight);
  if (!context.ok) {
    state.SkipWithError(("no offscreen GL context: " + context.error).c_str());
    return;
  }
  auto engine = std::make_unique<engine::Engine>(engine::EngineConfig{AssetsDir(), 1});
  engine::RegisterEngineContent(engine->Registry());
  mh::RegisterGameContent(engine->Registry());
  engine->Extension<engine::ui::UiRoot>().SetScreenSize({kWidth, kHeight});
  auto prefs = std::make_unique<engine::prefs::MemoryStore>();
  prefs->SetString(mh::PlayerProgress::PLAYER_DATA_KEY, R"({"TurretsLevels":{"Levels":[4,4,4,4]}})");
  engine->SetPrefs(std::move(prefs));
  engine->LoadSceneNow(0);
  for (int i = 0; i < 180; ++i) engine->Frame(1.f / 60.f);
  mh::EcsStartup* runner = mh::FindBuiltRunner(*engine);
  if (!runner) {
    state.SkipWithError("the game scene did not start");
    return;
  }
  engine::ecs::World& world = *runner->World();
  mh::StateFactory::CreateState<mh::GamePlayState>(world);
  engine->Frame(1.f / 60.f);
  auto& config = engine->Assets().Load<mh::EnemiesConfig>("config/enemies_config.json");
  auto& bolt = engine->Assets().Load<engine::content::Template>("templates/projectile.json");
  engine::SceneObject& muzzle = engine->CreateObject("BenchMuzzle");
  muzzle.GetTransform().SetPosition({0, 3, -22});
  std::vector<engine::ecs::Entity> enemies;
  for (int i = 0; i < 200; ++i) {
    const auto enemy = mh::SpawnEnemyEntity(world, config, static_cast<mh::EnemyType>(i % 3), engine->GetRandom());
    world.Get<mh::SceneView>(enemy).SceneTransform->SetPosition(
        {-7.f + static_cast<float>(i % 15), 0, -12.f + 1.2f * static_cast<float>(i / 15)});
    enemies.push_back(enemy);
  }
  for (int i = 0; i < 100; ++i) {
    mh::ShootSignal& shot = world.Add<mh::ShootSignal>(world.NewEntity());
    shot.ShootingUnit.ProjectileSpeed = 0;
    shot.ShootingUnit.ShootPointTransform = &muzzle;
    shot.ShootingUnit.ProjectileTemplate = &bolt;
    shot.TargetEntity = enemies[static_cast<std::size_t>(i)];
  }
  engine->Frame(1.f / 60.f);
  TimeFrames(state, *engine, context);
}

BENCHMARK(BM_RenderLevelFrame)->Arg(0)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_BuildWorldFrame)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderDefenceFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
