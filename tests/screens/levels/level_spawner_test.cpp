/*
 * Runs the streamed level spawner inside a real engine, frame by frame, against small level files
 * written to a temporary folder. A test writes its content, builds the system collection, adds
 * request signals to the world and steps frames, in which the engine advances the loads before the
 * systems run. The outcome is read from the spawned signal, the level entities and scene objects
 * alive, and the calls noted by a recording view. The level list has to be written before it is
 * built, and the spawner's clock is copied from the engine each frame so that waits can be
 * measured in seconds.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "composition/game_content.h"
#include "frame/runner/time_service.h"
#include "frame/views/scene_view.h"
#include "platform/ecs/collection.h"
#include "platform/host/engine_content.h"
#include "platform/log/log.h"
#include "platform/scene/engine.h"
#include "frame/states/level_components.h"
#include "screens/levels/level_loading_view.h"
#include "screens/levels/level_spawner_control.h"
#include "screens/levels/level_spawners.h"
#include "screens/levels/levels_collection.h"
#include "support/temp_assets.h"

namespace mh::level_spawner_test {

using engine::ecs::Entity;
using engine::ecs::World;

// At this step the 0.3 s minimum wait is about 18 frames, and the default limit of 120 frames in
// SecondsUntilSpawn is 2 s.
constexpr float kFrame = 1.f / 60.f;

// A loading view that writes down what the spawner asks of it, with the spawner's clock.
class RecordingView : public LevelLoadingView {
 public:
  struct Report {
    float time;
    float progress;
  };
  void Show() override { calls.push_back("Show"); }
  void Hide() override { calls.push_back("Hide"); }
  void RecordProgress(float progress) override {
    // Folding a run into one entry lets a test compare the whole call list with Show, Progress,
    // Hide, however many frames the wait took.
    if (calls.empty() || calls.back() != "Progress") calls.push_back("Progress");
    // The clock is read through the pointer here, so it must be set before the first report;
    // BuildWithView sets it before the spawner gets the view.
    reports.push_back({clock->Time, progress});
  }
  const TimeService* clock = nullptr;
  std::vector<std::string> calls;  // in order, a run of progress reports as one entry
  std::vector<Report> reports;
};

// Holds the spawn lock for a test, and lets it go whatever happens.
struct ScopedSpawnLock {
  // The lock is taken through static calls that name no world or spawner, so it does not end with
  // the fixture. A test left early by a failed ASSERT would otherwise hold back the tests after
  // it.
  ScopedSpawnLock() { LevelSpawnerControl::LockLevelSpawn(); }
  ~ScopedSpawnLock() { Release(); }
  // Clearing held makes a second call do nothing, so an explicit Release followed by the
  // destructor still unlocks once for the one lock taken.
  void Release() {
    if (held) LevelSpawnerControl::UnlockLevelSpawn();
    held = false;
  }
  bool held = true;
};

// The spawner's collection as the game builds it, run frame by frame with its own clock.
class StreamedSpawner : public ::testing::Test {
 protected:
  // The content types are registered before anything is loaded, because the JSON files name their
  // types as text.
  StreamedSpawner() {
    engine::RegisterEngineContent(engine.Registry());
    RegisterGameContent(engine.Registry());
    // Both levels have the same shape: a root and three view elements, one of them inactive. The
    // root plus "rock" and "tree" give the 3 level entities the tests count.
    for (const char* name : {"a", "b"})
      assets.Write(std::string("levels/") + name + ".json", std::string(R"({"objects": [
        {"id": "root", "name": "Level_)") + name + R"("},
        {"id": "rock", "parent": "root", "components": [{"type": "ViewElement"}]},
        {"id": "off", "parent": "root", "active": false, "components": [{"type": "ViewElement"}]},
        {"id": "tree", "parent": "root", "components": [{"type": "ViewElement"}]}]})");
    // Index 1 names a file that is never written, so Request(1) is the failing load, while 0 plays
    // Level_a and 2 plays Level_b.
    WriteList(R"(["levels/a.json", "levels/missing.json", "levels/b.json"])");
  }
  void WriteList(const std::string& levels) {
    assets.Write("config/levels.json", R"({"type": "LevelsCollection", "Levels": )" + levels + "}");
  }
  // The order of the systems decides what a test can see. The spawned signal is deleted first, so
  // one raised in this run is still there afterwards and goes at the start of the next run.
  // Requests are deleted after the spawner, which must read them first. The clock is injected once
  // the systems are added and before Init.
  void Build(LevelLoadingView* view = nullptr) {
    levels = &engine.Assets().Load<LevelsCollection>("config/levels.json");
    levels->Init();
    systems = std::make_unique<engine::ecs::SystemCollection>(world, "LevelSpawner");
    systems->DelHere<LevelSpawnedSignal>();
    systems->Add<StreamedLevelSpawner>(engine, *levels, view);
    systems->DelHere<SpawnLevelSignal>();
    systems->Add<SpawnedLevelCleanupSystem>(engine);
    systems->Inject<TimeService>(&time);
    systems->Init();
  }
  RecordingView& BuildWithView() {
    auto& view = engine.CreateObject("loading").AddComponent<RecordingView>();
    view.clock = &time;
    Build(&view);
    return view;
  }
  // Each call makes a new entity, so two calls before a frame leave two requests in the world
  // instead of one overwritten.
  void Request(int level) { world.Add<SpawnLevelSignal>(world.NewEntity()).LevelID = level; }
  // One frame: the engine advances the loads, then the spawner's collection runs.
  void Frame() {
    // The engine goes first so that the copied time and the loads are those of this frame when the
    // systems look at them. The signal is sampled after Run because the next Run deletes it.
    engine.Frame(kFrame);
    time.Time = static_cast<float>(engine.GetTime().time);
    time.DeltaTime = kFrame;
    systems->Run();
    spawnedNow = !world.Filter<LevelSpawnedSignal>().End().Empty();
  }
  // Frames until a level spawns; the seconds it took, or -1.
  float SecondsUntilSpawn(int maxFrames = 120) {
    // Taken before the first step, so the frame that picks up the request counts and a success is
    // at least one frame long. That is why callers can treat a result above 0 as spawned.
    double start = engine.GetTime().time;
    for (int i = 0; i < maxFrames; ++i) {
      Frame();
      if (spawnedNow) return static_cast<float>(engine.GetTime().time - start);
    }
    return -1;
  }
  int LevelEntities() { return static_cast<int>(world.Filter<LevelEntityTag>().End().Count()); }
  // Finds levels by the name prefix of their roots. A destroyed root stays in the engine's list
  // until the frame ends, hence the extra engine.Frame in tests that expect an old level to be
  // gone.
  std::vector<std::string> LevelRoots() {
    std::vector<std::string> names;
    for (engine::SceneObject* o : engine.AllObjects())
      if (o->Name().rfind("Level_", 0) == 0) names.push_back(o->Name());
    return names;
  }

  // Members are built in this order and destroyed in reverse: the engine needs the folder's path,
  // and the systems must go before the world and engine they refer to.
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
  // Three frames are 0.05 s, so the level has to appear between 0.3 s and 0.35 s after the
  // request.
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
  // One more second gives the dropped load ample time to finish; if it were still followed, its
  // level would appear as a second root.
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_EQ(LevelRoots(), std::vector<std::string>{"Level_b"}) << "two levels never spawn on top of each other";
}

TEST_F(StreamedSpawner, AMissingAddressLogsTheFailureAndTheGameGoesOn) {
  Build();
  engine::log::ScopedLogCapture log;
  Request(1);
  // 40 frames are about 0.67 s, well past the minimum wait, so the missing spawn comes from the
  // failed load and not from the wait.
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

TEST_F(StreamedSpawner, TheLoadingViewShowsOnTheRequestFollowsTheWaitAndHidesFullWhenTheLevelSpawns) {
  RecordingView& view = BuildWithView();
  // An idle frame moves the clock off zero, so the bar is checked against the time of the request
  // and not the start of the run.
  Frame();
  Request(0);
  Frame();
  const float requested = time.Time;
  EXPECT_EQ(view.calls, std::vector<std::string>{"Show"});
  ASSERT_GT(SecondsUntilSpawn(), 0);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"Show", "Progress", "Hide"}));
  ASSERT_GE(view.reports.size(), 3u);
  // Stops one short because each step also reads the next report; the last one is checked alone
  // below. A report 0.15 s after the request may show at most 0.5, with 1e-4 allowed for float
  // rounding.
  for (std::size_t i = 0; i + 1 < view.reports.size(); ++i) {
    const RecordingView::Report& r = view.reports[i];
    EXPECT_LE(r.progress, (r.time - requested) / StreamedLevelSpawner::kMinimumLoadTime + 1e-4f)
        << "report " << i << ": the bar never runs ahead of the 0.3 s wait";
    EXPECT_GE(view.reports[i + 1].progress, r.progress) << "report " << i << ": the bar only grows";
  }
  EXPECT_FLOAT_EQ(view.reports.back().progress, 1) << "it leaves full";
}

TEST_F(StreamedSpawner, ALockedSpawnWaitsWithAFullBarAndALaterRequestStartsTheBarAgain) {
  RecordingView& view = BuildWithView();
  ScopedSpawnLock lock;
  Request(0);
  // 60 frames are 1 s, over three times the minimum wait, so only the lock can be holding the
  // level back.
  EXPECT_EQ(SecondsUntilSpawn(60), -1) << "a finished load waits while the lock is held";
  EXPECT_EQ(view.calls, (std::vector<std::string>{"Show", "Progress"})) << "still shown";
  EXPECT_FLOAT_EQ(view.reports.back().progress, 1) << "held full, never past 1";
  EXPECT_TRUE(LevelRoots().empty());

  Request(2);  // a second request while the first waits: it replaces it
  Frame();
  EXPECT_EQ(view.calls, (std::vector<std::string>{"Show", "Progress", "Show"}));
  lock.Release();
  ASSERT_GT(SecondsUntilSpawn(), 0);
  EXPECT_EQ(view.calls.back(), "Hide");
  // Two Shows but one Hide: replacing a waiting request shows the view again without hiding it in
  // between.
  EXPECT_EQ(std::count(view.calls.begin(), view.calls.end(), "Hide"), 1);
  engine.Frame(kFrame);
  EXPECT_EQ(LevelRoots(), std::vector<std::string>{"Level_b"}) << "only the last request spawns";
  EXPECT_EQ(world.Filter<StreamedLevelAsset>().End().Count(), 1u) << "the dropped load was released";
}

TEST_F(StreamedSpawner, ALockTakenAfterTheSpawnDoesNotHoldTheLevelBack) {
  RecordingView& view = BuildWithView();
  Request(0);
  ASSERT_GT(SecondsUntilSpawn(), 0);
  ScopedSpawnLock lock;
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(LevelRoots(), std::vector<std::string>{"Level_a"});
  EXPECT_EQ(view.calls.back(), "Hide") << "nothing more is asked of the view";
}

TEST_F(StreamedSpawner, ALevelThatFailsToLoadOrToBuildTakesTheLoadingViewAway) {
  assets.Write("levels/broken.json", R"({"objects": [{"id": "root", "components": [{"type": "NoSuchThing"}]}]})");
  WriteList(R"(["levels/a.json", "levels/missing.json", "levels/broken.json"])");
  RecordingView& view = BuildWithView();
  engine::log::ScopedLogCapture log;
  // Request 1 has no file and fails while loading; request 2 has a file whose component type is
  // not registered and fails while building.
  for (int level : {1, 2}) {
    SCOPED_TRACE(levels->Get(level));
    // Cleared for each round, so the first and last call belong to this request alone.
    view.calls.clear();
    Request(level);
    EXPECT_EQ(SecondsUntilSpawn(40), -1);
    ASSERT_FALSE(view.calls.empty());
    EXPECT_EQ(view.calls.front(), "Show");
    EXPECT_EQ(view.calls.back(), "Hide") << "nothing loads any more: no bar stuck on the screen";
    EXPECT_EQ(world.Filter<StreamedLevelAsset>().End().Count(), 0u);
  }
  EXPECT_TRUE(log.Contains("levels/broken.json could not be built", engine::log::Level::Error));
  Request(0);
  ASSERT_GT(SecondsUntilSpawn(), 0) << "the next request still works";
  EXPECT_EQ(view.calls.back(), "Hide");
}

}  // namespace mh::level_spawner_test
