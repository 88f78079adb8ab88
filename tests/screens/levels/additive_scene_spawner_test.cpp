/*
 * Runs the additive level spawner against real scene files and checks the scenes, entities and
 * loading view calls that result. A test adds a SpawnLevelSignal with Request and then steps
 * Frame, which advances the engine, copies its clock into the TimeService and runs the systems.
 * The spawner keeps an AdditiveSceneLoadOperation entity while it clears, unloads and loads, and a
 * LevelSpawnedSignal marks the end. The spawn lock is static state shared by the whole process, so
 * a test that takes it must give it back.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "composition/game_content.h"
#include "frame/runner/time_service.h"
#include "platform/ecs/collection.h"
#include "platform/host/engine_content.h"
#include "platform/log/log.h"
#include "platform/scene/engine.h"
#include "screens/levels/additive_scene_mode_spawn_config.h"
#include "frame/states/level_components.h"
#include "screens/levels/level_loading_view.h"
#include "screens/levels/level_spawner_control.h"
#include "screens/levels/level_spawners.h"
#include "support/temp_assets.h"

namespace mh::additive_spawner_test {

// One frame at 60 per second; the frame counts in the tests turn into seconds through it.
constexpr float kFrame = 1.f / 60.f;

// Stands in for the loading bar: it keeps the order of Show and Hide calls and, in a separate
// list, the progress values, so each can be compared on its own.
class RecordingView : public LevelLoadingView {
 public:
  void Show() override { calls.push_back("Show"); }
  void Hide() override { calls.push_back("Hide"); }
  void RecordProgress(float progress) override { reports.push_back(progress); }
  std::vector<std::string> calls;
  std::vector<float> reports;
};

// Level scenes loaded on top of a main scene, run frame by frame with the spawner's clock.
class AdditiveSpawner : public ::testing::Test {
 protected:
  AdditiveSpawner() {
    // The component and config types have to be registered before the scene and the config below
    // are loaded, as their JSON names them by type.
    engine::RegisterEngineContent(engine.Registry());
    RegisterGameContent(engine.Registry());
    assets.Write("scenes/s0.json", R"({"objects": [{"id": "main", "name": "Main"}]})");
    // Both level scenes hold a root and a child with a ViewElement each, which is where the 2
    // level entities expected by the tests come from.
    for (const char* name : {"cave", "dunes"})
      assets.Write(std::string("scenes/") + name + ".json", std::string(R"({"objects": [
        {"id": "root", "name": "Root_)") + name + R"(", "components": [{"type": "ViewElement"}]},
        {"id": "rock", "parent": "root", "components": [{"type": "ViewElement"}]}]})");
    assets.Write("build_settings.json",
                 R"({"scenes": ["scenes/s0.json", "scenes/cave.json", "scenes/dunes.json"], "fixedDeltaTime": 0.02})");
    assets.Write("config/scenes.json", R"({"type": "AdditiveSceneModeSpawnConfig", "SceneNames": ["cave", "dunes"]})");
    engine.LoadSceneNow(0);
    auto& config = engine.Assets().Load<AdditiveSceneModeSpawnConfig>("config/scenes.json");
    config.Init();
    // The order of these calls matters. Removing LevelSpawnedSignal first lets a signal raised by
    // the spawner last until the next run, so Frame() can see it after Run(). Removing
    // SpawnLevelSignal last lets the spawner read a request before it goes, and read it in one run
    // only.
    systems.DelHere<LevelSpawnedSignal>();
    systems.Add<AdditiveSceneLoadSpawner>(engine, config, &view);
    systems.DelHere<SpawnLevelSignal>();
    systems.Inject<TimeService>(&time);
    systems.Init();
  }
  void Request(int level) { world.Add<SpawnLevelSignal>(world.NewEntity()).LevelID = level; }
  bool Frame() {
    // The engine moves first, so the systems see this frame's time and not that of the frame
    // before.
    engine.Frame(kFrame);
    time.Time = static_cast<float>(engine.GetTime().time);
    systems.Run();
    return !world.Filter<LevelSpawnedSignal>().End().Empty();
  }
  // Returns the 1-based number of the frame in which the level spawned, or -1 after max frames;
  // the default 120 frames are 2 s.
  int FramesUntilSpawn(int max = 120) {
    for (int i = 1; i <= max; ++i)
      if (Frame()) return i;
    return -1;
  }
  std::vector<std::string> SceneNames() {
    std::vector<std::string> names;
    for (engine::Scene* s : engine.LoadedScenes()) names.push_back(s->Name());
    return names;
  }
  int LevelEntities() { return static_cast<int>(world.Filter<LevelEntityTag>().End().Count()); }

  // Members depend on those above them: the engine on the assets root, the view on the engine, the
  // systems on the world. They are destroyed in reverse order.
  testsupport::TempAssets assets;
  engine::Engine engine{{assets.Root(), 1}};
  engine::ecs::World world;
  TimeService time;
  RecordingView& view = engine.CreateObject("loading").AddComponent<RecordingView>();
  engine::ecs::SystemCollection systems{world, "LevelSpawner"};
};

TEST_F(AdditiveSpawner, ALevelSceneLoadsOnTopAndItsViewElementsBecomeLevelEntities) {
  Request(0);
  int frames = FramesUntilSpawn();
  ASSERT_GT(frames, 0);
  // Even the first level, with nothing to clear, waits out the clear delay.
  EXPECT_GT(frames * kFrame, AdditiveSceneLoadSpawner::kClearDelay);
  EXPECT_EQ(SceneNames(), (std::vector<std::string>{"s0", "cave"})) << "the main scene stays";
  EXPECT_EQ(LevelEntities(), 2);
  EXPECT_EQ(world.Filter<AdditiveSceneLoadOperation>().End().Count(), 0u);
}

TEST_F(AdditiveSpawner, TheNextLevelClearsTheOldEntitiesThenSwapsTheScenes) {
  Request(0);
  ASSERT_GT(FramesUntilSpawn(), 0);
  Request(1);
  // 14 frames are 14 / 60 = 0.233 s, just beyond the delay.
  for (int i = 0; i < 14; ++i) Frame();  // past 0.2 s: the old level's entities go
  EXPECT_EQ(LevelEntities(), 0);
  ASSERT_GT(FramesUntilSpawn(), 0);
  EXPECT_EQ(SceneNames(), (std::vector<std::string>{"s0", "dunes"}));
  EXPECT_EQ(LevelEntities(), 2);
}

TEST_F(AdditiveSpawner, EachRequestOfAFrameStartsItsOwnOperation) {
  Request(0);
  Request(1);
  // A single frame is well short of the clear delay, so neither operation can have finished and
  // both are still there to count.
  Frame();
  EXPECT_EQ(world.Filter<AdditiveSceneLoadOperation>().End().Count(), 2u);
}

TEST_F(AdditiveSpawner, TheLoadingViewShowsOnTheRequestGrowsThroughClearUnloadAndLoadAndHidesOnTheSpawn) {
  Request(0);
  ASSERT_GT(FramesUntilSpawn(), 0);
  Request(1);
  // The first load's reports end at 1 and would break the rising order checked below. The calls
  // are kept, hence two Show and Hide pairs.
  view.reports.clear();
  ASSERT_GT(FramesUntilSpawn(), 0);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"Show", "Hide", "Show", "Hide"}));
  ASSERT_FALSE(view.reports.empty());
  EXPECT_TRUE(std::is_sorted(view.reports.begin(), view.reports.end())) << "the bar only grows";
  EXPECT_GE(view.reports.front(), 0.f);
  EXPECT_FLOAT_EQ(view.reports.back(), 1.f) << "the load's end";
}

TEST_F(AdditiveSpawner, ALockedSpawnLoadsTheSceneButTurnsItIntoEntitiesOnlyOnceUnlocked) {
  LevelSpawnerControl::LockLevelSpawn();
  Request(0);
  int frames = FramesUntilSpawn(60);
  // Results are copied and the lock released before anything is asserted, so a failing check
  // cannot leave the lock held for later tests.
  const std::vector<std::string> scenes = SceneNames();
  const int entities = LevelEntities();
  const std::vector<std::string> calls = view.calls;
  LevelSpawnerControl::UnlockLevelSpawn();
  EXPECT_EQ(frames, -1) << "no spawn while the lock is held";
  EXPECT_EQ(scenes, (std::vector<std::string>{"s0", "cave"})) << "the scene itself loads";
  EXPECT_EQ(entities, 0) << "its objects wait";
  EXPECT_EQ(calls, std::vector<std::string>{"Show"}) << "the view stays";
  ASSERT_EQ(FramesUntilSpawn(1), 1) << "the first frame after the unlock";
  EXPECT_EQ(LevelEntities(), 2);
  EXPECT_EQ(view.calls.back(), "Hide");
}

TEST_F(AdditiveSpawner, ASceneThatCannotBeLoadedTakesTheLoadingViewAway) {
  assets.Write("config/bad.json", R"({"type": "AdditiveSceneModeSpawnConfig", "SceneNames": ["nowhere"]})");
  auto& bad = engine.Assets().Load<AdditiveSceneModeSpawnConfig>("config/bad.json");
  bad.Init();
  // A second collection on the same world, without the fixture's one: Frame() is not used in this
  // test, so the good spawner does not run and cannot take the request.
  engine::ecs::SystemCollection badSystems{world, "LevelSpawner"};
  badSystems.Add<AdditiveSceneLoadSpawner>(engine, bad, &view);
  badSystems.DelHere<SpawnLevelSignal>();
  badSystems.Inject<TimeService>(&time);
  badSystems.Init();
  engine::log::ScopedLogCapture log;
  Request(0);
  // 40 frames are about 0.67 s, enough to pass the clear delay and reach the load that fails. The
  // operation must then be gone, not left waiting.
  for (int i = 0; i < 40; ++i) {
    engine.Frame(kFrame);
    time.Time = static_cast<float>(engine.GetTime().time);
    badSystems.Run();
  }
  EXPECT_TRUE(log.Contains("LevelSpawner:", engine::log::Level::Error));
  EXPECT_EQ(world.Filter<AdditiveSceneLoadOperation>().End().Count(), 0u);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"Show", "Hide"}));
}

}  // namespace mh::additive_spawner_test
