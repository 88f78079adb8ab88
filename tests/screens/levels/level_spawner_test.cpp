#include <gtest/gtest.h>

#include "frame/frame_content.h"
#include "frame/runner/time_service.h"
#include "frame/views/scene_view.h"
#include "platform/ecs/collection.h"
#include "platform/host/engine_content.h"
#include "platform/log/log.h"
#include "platform/scene/engine.h"
#include "screens/levels/level_components.h"
#include "screens/levels/level_spawners.h"
#include "screens/levels/levels_collection.h"
#include "support/temp_assets.h"

namespace mh::level_spawner_test {

using engine::ecs::Entity;
using engine::ecs::World;

constexpr float kFrame = 1.f / 60.f;

// The spawner's collection as the game builds it, run frame by frame with its own clock.
class StreamedSpawner : public ::testing::Test {
 protected:
  StreamedSpawner() {
    engine::RegisterEngineContent(engine.Registry());
    RegisterGameContent(engine.Registry());
    for (const char* name : {"a", "b"})
      assets.Write(std::string("levels/") + name + ".json", std::string(R"({"objects": [
        {"id": "root", "name": "Level_)") + name + R"("},
        {"id": "rock", "parent": "root", "components": [{"type": "ViewElement"}]},
        {"id": "off", "parent": "root", "active": false, "components": [{"type": "ViewElement"}]},
        {"id": "tree", "parent": "root", "components": [{"type": "ViewElement"}]}]})");
    WriteList(R"(["levels/a.json", "levels/missing.json", "levels/b.json"])");
  }
  void WriteList(const std::string& levels) {
    assets.Write("config/levels.json", R"({"type": "LevelsCollection", "Levels": )" + levels + "}");
  }
  void Build() {
    levels = &engine.Assets().Load<LevelsCollection>("config/levels.json");
    levels->Init();
    systems = std::make_unique<engine::ecs::SystemCollection>(world, "LevelSpawner");
    systems->DelHere<LevelSpawnedSignal>();
    systems->Add<StreamedLevelSpawner>(engine, *levels, nullptr);
    systems->DelHere<SpawnLevelSignal>();
    systems->Add<SpawnedLevelCleanupSystem>(engine);
    systems->Inject<TimeService>(&time);
    systems->Init();
  }
  void Request(int level) { world.Add<SpawnLevelSignal>(world.NewEntity()).LevelID = level; }
  // One frame: the engine advances the loads, then the spawner's collection runs.
  void Frame() {
    engine.Frame(kFrame);
    time.Time = static_cast<float>(engine.GetTime().time);
    time.DeltaTime = kFrame;
    systems->Run();
    spawnedNow = !world.Filter<LevelSpawnedSignal>().End().Empty();
  }
  // Frames until a level spawns; the seconds it took, or -1.
  float SecondsUntilSpawn(int maxFrames = 120) {
    double start = engine.GetTime().time;
    for (int i = 0; i < maxFrames; ++i) {
      Frame();
      if (spawnedNow) return static_cast<float>(engine.GetTime().time - start);
    }
    return -1;
  }
  int LevelEntities() { return static_cast<int>(world.Filter<LevelEntityTag>().End().Count()); }
  std::vector<std::string> LevelRoots() {
    std::vector<std::string> names;
    for (engine::SceneObject* o : engine.AllObjects())
      if (o->Name().rfind("Level_", 0) == 0) names.push_back(o->Name());
    return names;
  }

  testsupport::TempAssets assets;
  engine::Engine engine{{assets.Root(), 1}};
  World world;
  TimeService time;
  LevelsCollection* levels = nullptr;
  std::unique_ptr<engine::ecs::SystemCollection> systems;
  bool spawnedNow = false;
};

TEST_F(StreamedSpawner, ALevelSpawnsItsActiveViewElementsNoEarlierThan03sAfterTheRequest) {
  Build();
  Request(0);
  float took = SecondsUntilSpawn();
  ASSERT_GT(took, 0) << "the level never spawned";
  EXPECT_GT(took, StreamedLevelSpawner::kMinimumLoadTime);
  EXPECT_LT(took, StreamedLevelSpawner::kMinimumLoadTime + 3 * kFrame) << "a small level is ready long before";
  EXPECT_EQ(LevelEntities(), 3) << "the root and the two active view elements";
  EXPECT_EQ(LevelRoots(), std::vector<std::string>{"Level_a"});
  Frame();
  EXPECT_FALSE(spawnedNow) << "the spawned signal lives until the spawner's next turn";
}

TEST_F(StreamedSpawner, TheNextLevelReplacesThePreviousOnlyOnceItHasSpawned) {
  Build();
  Request(0);
  ASSERT_GT(SecondsUntilSpawn(), 0);
  Request(2);
  Frame();
  EXPECT_EQ(LevelRoots(), std::vector<std::string>{"Level_a"}) << "the old level stays while the new one loads";
  ASSERT_GT(SecondsUntilSpawn(), 0);
  engine.Frame(kFrame);  // destroyed objects go at the end of the frame
  EXPECT_EQ(LevelRoots(), std::vector<std::string>{"Level_b"});
  EXPECT_EQ(LevelEntities(), 3);
  EXPECT_EQ(world.Filter<StreamedLevelAsset>().End().Count(), 1u) << "the old asset was released and dropped";
}

TEST_F(StreamedSpawner, TwoRequestsInOneFrameLoadOnlyTheLast) {
  Build();
  Request(0);
  Request(2);
  ASSERT_GT(SecondsUntilSpawn(), 0);
  engine.Frame(kFrame);
  EXPECT_EQ(LevelRoots(), std::vector<std::string>{"Level_b"});
}

TEST_F(StreamedSpawner, ARequestWhileALoadIsPendingDropsThatLoad) {
  Build();
  Request(0);
  Frame();
  Request(2);
  ASSERT_GT(SecondsUntilSpawn(), 0);
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_EQ(LevelRoots(), std::vector<std::string>{"Level_b"}) << "two levels never spawn on top of each other";
}

TEST_F(StreamedSpawner, AMissingAddressLogsTheFailureAndTheGameGoesOn) {
  Build();
  engine::log::ScopedLogCapture log;
  Request(1);
  EXPECT_EQ(SecondsUntilSpawn(40), -1);
  EXPECT_TRUE(log.Contains(
      "<color=darkblue>LevelSpawner:</color> the streaming load operation failed <color=red>FailedAdress: "
      "levels/missing.json</color>\nLOOK AT: ",
      engine::log::Level::Error));
  EXPECT_EQ(log.Count("FailedAdress: levels/missing.json"), 1) << "reported once, not every frame";
  Request(0);
  EXPECT_GT(SecondsUntilSpawn(), 0) << "the next request still works";
}

TEST_F(StreamedSpawner, AnEmptyListSpawnsNothingAndSaysSo) {
  WriteList("[]");
  Build();
  engine::log::ScopedLogCapture log;
  Request(0);
  EXPECT_EQ(SecondsUntilSpawn(30), -1);
  EXPECT_TRUE(log.Contains("LevelSpawner:", engine::log::Level::Error));
  EXPECT_EQ(world.Filter<StreamedLevelAsset>().End().Count(), 0u);
}

}  // namespace mh::level_spawner_test
