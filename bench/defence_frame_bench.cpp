// One whole frame of the game (the engine's frame: the three system collections with every
// system of the game, the physics steps, navigation, tweens and UI) on the default level during
// play, with 200 enemies walking the path, 100 projectiles in flight and 20 turrets shooting,
// against the same level with none of them, and the crowd with the farm's team of 10 carriers at
// work besides. Prints microseconds per frame and the heap allocations per frame after warm-up:
// the turrets' bolts are parked after their flights and flown again, so a steady fight makes no
// scene objects. What still allocates belongs to events: a wave's enemy instantiated, the hit
// punch tween of a struck enemy, a resource unit a carrier hands on, a save after an inventory
// changed.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "composition/game_content.h"
#include "defence/combat/bolt_pool.h"
#include "defence/config/camps_config.h"
#include "defence/enemies/enemies_config.h"
#include "defence/enemies/enemy_components.h"
#include "defence/enemies/enemy_systems.h"
#include "defence/health/health.h"
#include "defence/progress/player_progress.h"
#include "defence/shooting/shooting_components.h"
#include "frame/runner/ecs_startup.h"
#include "frame/states/game_states.h"
#include "frame/views/scene_view.h"
#include "npc/carriers/carrier_components.h"
#include "platform/content/asset_database.h"
#include "platform/ecs/world.h"
#include "platform/host/engine_content.h"
#include "platform/prefs/memory_store.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace {

std::atomic<long long> gAllocations{0};

}  // namespace

// Every allocation of the program is counted; the replacements pair malloc with free, which the
// compiler cannot see through the benchmark library's own new and delete.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using engine::ecs::Entity;

constexpr float kDt = 1.f / 60.f;
constexpr int kEnemies = 200, kProjectiles = 100, kTurrets = 20, kCarriers = 10;

std::filesystem::path AssetsDir() {
  if (const char* env = std::getenv("MURKHOLD_ASSETS"); env && *env) return env;
  return MURKHOLD_ASSETS_DIR;
}

// The game in play on its first level with the four slots built at the top level; with `crowd`
// also 200 enemies along the path (tough, slow, so they stay), 16 more shooting units round the
// camp, and 100 bolts that hang in the air aimed at the far enemies; with `carriers` the farm is
// open with a team of that many.
std::unique_ptr<engine::Engine> StartGame(bool crowd, int carriers, std::string& error) {
  auto engine = std::make_unique<engine::Engine>(engine::EngineConfig{AssetsDir(), 1});
  engine::RegisterEngineContent(engine->Registry());
  mh::RegisterGameContent(engine->Registry());
  auto prefs = std::make_unique<engine::prefs::MemoryStore>();
  prefs->SetString(mh::PlayerProgress::PLAYER_DATA_KEY,
                   carriers ? R"({"TurretsLevels":{"Levels":[4,4,4,4]},"FarmsLevels":{"Levels":[0]}})"
                            : R"({"TurretsLevels":{"Levels":[4,4,4,4]}})");
  engine->SetPrefs(std::move(prefs));
  if (carriers) engine->Assets().Load<mh::CampsConfig>("config/camps_config.json").FarmLevelsParameters = {{0, carriers}};
  try {
    engine->LoadSceneNow(0);
    for (int i = 0; i < 150; ++i) engine->Frame(kDt);
  } catch (const std::exception& e) {
    error = std::string("the game does not start: ") + e.what();
    return nullptr;
  }
  mh::EcsStartup* runner = mh::FindBuiltRunner(*engine);
  if (!runner) {
    error = "the game scene did not start";
    return nullptr;
  }
  engine::ecs::World& world = *runner->World();
  mh::StateFactory::CreateState<mh::GamePlayState>(world);
  for (int i = 0; i < 5; ++i) engine->Frame(kDt);
  if (!crowd) return engine;
  auto& config = engine->Assets().Load<mh::EnemiesConfig>("config/enemies_config.json");
  std::vector<Entity> enemies;
  for (int i = 0; i < kEnemies; ++i) {
    const Entity enemy = mh::SpawnEnemyEntity(world, config, static_cast<mh::EnemyType>(i % 3), engine->GetRandom());
    if (enemy.IsNull()) continue;
    world.Get<mh::SceneView>(enemy).SceneTransform->SetPosition(
        {-6.f + static_cast<float>(i % 13), 0, -10.f + 2.4f * static_cast<float>(i / 13)});
    world.Get<mh::Enemy>(enemy).Speed = 0.02f;
    mh::Health& health = world.Get<mh::Health>(enemy);
    health.MaxHealth = 1e9f;
    health.SetCurrentHealth(1e9f);
    enemies.push_back(enemy);
  }
  auto& projectile = engine->Assets().Load<engine::content::Template>("templates/projectile.json");
  for (int i = 0; i < kTurrets - 4; ++i) {
    engine::SceneObject& unitObject = engine->CreateObject("BenchTurret");
    unitObject.GetTransform().SetPosition({-12.f + 1.6f * static_cast<float>(i), 2, -20});
    const Entity unit = world.NewEntity();
    world.Add<mh::SceneView>(unit) = {&unitObject, &unitObject.GetTransform()};
    mh::ShootingUnit& shooting = world.Add<mh::ShootingUnit>(unit);
    shooting.ShootingData = {1, 0.6f + 0.05f * static_cast<float>(i), 14};
    shooting.ProjectileSpeed = 22;
    shooting.ShootPointTransform = &unitObject;
    shooting.ProjectileTemplate = &projectile;
    world.Add<mh::CanShootTag>(unit);
  }
  engine::SceneObject& muzzle = engine->CreateObject("BenchMuzzle");
  muzzle.GetTransform().SetPosition({0, 3, -30});
  for (int i = 0; i < kProjectiles; ++i) {
    mh::ShootSignal& shot = world.Add<mh::ShootSignal>(world.NewEntity());
    shot.ShootingUnit.ShootingData = {1, 1, 1};
    shot.ShootingUnit.ProjectileSpeed = 0;  // hanging in flight: they home but never arrive
    shot.ShootingUnit.ShootPointTransform = &muzzle;
    shot.ShootingUnit.ProjectileTemplate = &projectile;
    shot.TargetEntity = enemies[enemies.size() - 1 - static_cast<std::size_t>(i) % 20];
  }
  // Warm-up: the turrets find targets, bolts fly, pools and filters reach their sizes.
  for (int i = 0; i < 240; ++i) engine->Frame(kDt);
  return engine;
}

void BM_DefenceFrame(benchmark::State& state) {
  std::string error;
  const int carriers = state.range(0) == 2 ? kCarriers : 0;
  std::unique_ptr<engine::Engine> engine = StartGame(state.range(0) != 0, carriers, error);
  if (!engine) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::ecs::World& world = *mh::FindBuiltRunner(*engine)->World();
  if (static_cast<int>(world.Filter<mh::CarrierTag>().End().Count()) != carriers) {
    state.SkipWithError("the farm did not send its team");
    return;
  }
  const long long before = gAllocations.load();
  long long frames = 0;
  for (auto _ : state) {
    engine->Frame(kDt);
    ++frames;
  }
  state.counters["allocsPerFrame"] =
      frames ? static_cast<double>(gAllocations.load() - before) / static_cast<double>(frames) : 0.0;
  state.counters["enemies"] = world.Filter<mh::Enemy>().End().Count();
  state.counters["projectiles"] = world.Filter<mh::Projectile>().End().Count();
  state.counters["parked"] = world.Filter<mh::ParkedBolt>().End().Count();
  state.counters["shooters"] = world.Filter<mh::ShootingUnit, mh::CanShootTag>().End().Count();
  state.counters["carriers"] = world.Filter<mh::CarrierTag>().End().Count();
  state.SetLabel(state.range(0) == 2   ? "200 enemies, 100 bolts, 20 turrets, 10 carriers"
                 : state.range(0) == 1 ? "200 enemies, 100 bolts, 20 turrets"
                                       : "baseline: the level in play, none of them");
}

BENCHMARK(BM_DefenceFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
