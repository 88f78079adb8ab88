/*
 * Runs the application's start-up in a real engine, frame by frame, and checks when things happen
 * and what a failure stops. A test builds the start-up object and its container, appends services
 * to the start-up's list and then runs frames; the services write what they did, with the frame
 * number, into a shared event list that the checks read. With the services done, the container is
 * installed and the load of scene 1 is scheduled after a delay. A service that throws, directly or
 * from its routine, ends the sequence before either of these.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "frame/containers/mono_container.h"
#include "composition/game_content.h"
#include "frame/startup/app_startup.h"
#include "frame/startup/fps_locker.h"
#include "screens/levels/progression_info_save_data_loader.h"
#include "platform/log/log.h"
#include "platform/prefs/store.h"
#include "platform/scene/engine.h"
#include "screens/levels/progression_info.h"
#include "support/temp_assets.h"

namespace mh {
namespace {

constexpr float kFrame = 1.f / 60.f;

struct Events {
  std::vector<std::pair<std::string, long>> list;  // (what, frame)
  // Gives the first frame recorded under that name. -1 means it did not happen, which the tests
  // use to show that a service was not reached.
  long FrameOf(const std::string& what) const {
    for (const auto& [w, f] : list)
      if (w == what) return f;
    return -1;
  }
};

struct RecordingSyncService : SyncMonoServiceInitializer {
  Events* events = nullptr;
  std::string name;
  bool fail = false;
  void InitService() override {
    // Throws before recording, so a failed service leaves no event behind.
    if (fail) throw std::runtime_error("disk on fire");
    events->list.emplace_back(name, GetEngine().GetTime().frameCount);
  }
};

struct SlowAsyncService : AsyncMonoServiceInitializer {
  Events* events = nullptr;
  int frames = 3;
  std::unique_ptr<engine::Routine> InitService() override {
    events->list.emplace_back("async-start", GetEngine().GetTime().frameCount);
    // The counter is shared so that it lives as long as the routine, which outlasts this call.
    // With 3 frames the steps bring it to 2 and 1, yielding both times, and then to 0, where the
    // end is recorded.
    auto left = std::make_shared<int>(frames);
    return std::make_unique<engine::FunctionRoutine>([this, left]() {
      if (--*left > 0) return engine::Yield::NextFrame();
      events->list.emplace_back("async-done", GetEngine().GetTime().frameCount);
      return engine::Yield::Finished();
    });
  }
};

class AppStartupTest : public ::testing::Test {
 protected:
  AppStartupTest() {
    // The scene files must be written before the build settings are read. Registering the game
    // content lets the scenes written as JSON name their components by type.
    assets.WriteScenes(2);
    engine.ReadBuildSettings();
    RegisterGameContent(engine.Registry());
  }

  // Has to come before AddSync, which appends to the list of the startup object made here.
  // Start-up does its work during the frames, so services may still be added after this returns.
  AppStartup& MakeStartup() {
    engine::SceneObject& object = engine.CreateObject("startup");
    container = &engine.CreateObject("app").AddComponent<AppContainer>();
    startup = &object.AddComponent<AppStartup>();
    startup->SetAppContainer(container);
    return *startup;
  }
  RecordingSyncService& AddSync(const std::string& name) {
    auto& s = engine.CreateObject(name).AddComponent<RecordingSyncService>();
    s.events = &events;
    s.name = name;
    startup->Services().emplace_back(&s);
    return s;
  }
  void RunFrames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }
  // Frames run until the game scene is loaded (it replaces every scene), or -1.
  long FramesUntilGameScene(int limit) {
    for (int i = 0; i < limit; ++i) {
      engine.Frame(kFrame);
      // A scene may not be active yet, hence the null check. Build index 1 is the game scene; the
      // tests start out from index 0 or from no loaded scene.
      if (engine.ActiveScene() && engine.ActiveScene()->BuildIndex() == 1) return engine.GetTime().frameCount;
    }
    return -1;
  }

  // The assets come before the engine because the engine is constructed with their root folder;
  // being destroyed in reverse order, the folder also outlives it.
  testsupport::TempAssets assets;
  engine::Engine engine{{assets.Root(), 1}};
  Events events;
  AppStartup* startup = nullptr;
  AppContainer* container = nullptr;
};

TEST_F(AppStartupTest, EmptyServiceListInitialisesTheContainerAndLoadsTheGame089sLater) {
  engine::log::ScopedLogCapture log;
  MakeStartup();
  RunFrames(2);
  EXPECT_TRUE(container->Installed());
  EXPECT_EQ(AppContainer::Instance(), container);
  EXPECT_TRUE(startup->LoadStarted());
  // Taken after two frames, while the delay may have begun earlier; the tolerance of 2.5 frames
  // below covers that offset.
  double startedAt = engine.GetTime().time;

  long loadedFrame = FramesUntilGameScene(120);
  ASSERT_GT(loadedFrame, 0);
  double loadedAt = engine.GetTime().time;
  EXPECT_NEAR(loadedAt - startedAt, AppStartup::kGameLoadDelay, 2.5 * kFrame);
  EXPECT_TRUE(log.Contains("start-up finished"));
  EXPECT_TRUE(container->Owner().GetScene() == &engine.SurvivorScene()) << "the container survives the load";
}

// A synchronous service costs no frame: the asynchronous one behind it starts in the same frame as
// "first". An asynchronous one holds the list up until its routine ends, and the next service
// follows one frame later.
TEST_F(AppStartupTest, NextServiceStartsInTheFrameAfterAnAsyncRoutineFinished) {
  MakeStartup();
  AddSync("first");
  auto& slow = engine.CreateObject("slow").AddComponent<SlowAsyncService>();
  slow.events = &events;
  slow.frames = 3;
  startup->Services().emplace_back(&slow);
  AddSync("after");
  RunFrames(10);

  long done = events.FrameOf("async-done");
  ASSERT_GT(done, events.FrameOf("async-start") + 1) << "the routine takes several frames";
  EXPECT_EQ(events.FrameOf("after"), done + 1);
  EXPECT_EQ(events.FrameOf("first"), events.FrameOf("async-start"));
}

// One entry is a scene object without an initialiser, the other a null reference. Neither may stop
// the list, so the service behind them must still run.
TEST_F(AppStartupTest, EntriesThatAreNoInitialiserAreSkipped) {
  MakeStartup();
  engine::SceneObject& plain = engine.CreateObject("plain");
  startup->Services().emplace_back(&plain);
  startup->Services().emplace_back(nullptr);
  AddSync("after");
  RunFrames(3);
  EXPECT_GE(events.FrameOf("after"), 0);
  EXPECT_TRUE(startup->LoadStarted());
}

// An asynchronous service whose routine fails: in its own step, or in a routine it waits on.
struct FailingAsyncService : AsyncMonoServiceInitializer {
  bool nested = false;
  std::unique_ptr<engine::Routine> InitService() override {
    auto failing = [] {
      // The return type is spelled out because a body that only throws would otherwise be deduced
      // to return void.
      return std::make_unique<engine::FunctionRoutine>([]() -> engine::Yield { throw std::runtime_error("disk on fire"); });
    };
    if (!nested) return failing();
    auto step = std::make_shared<int>(0);
    // Step and failing are captured by value, since the routine runs after InitService has
    // returned. The first call yields a frame, the second finds the step at 2 and waits on the
    // failing routine, and a third would happen only if that failure were lost.
    return std::make_unique<engine::FunctionRoutine>([step, failing]() {
      if ((*step)++ == 0) return engine::Yield::NextFrame();
      if (*step == 2) return engine::Yield::WaitFor(failing());
      return engine::Yield::Finished();  // would carry on as if the wait had succeeded
    });
  }
};

TEST_F(AppStartupTest, AFailingServiceIsLoggedWithItsNameAndStopsStartUp) {
  struct Case {
    const char* name;
    // The service is made by a function so that it is created after the case's scene load, which
    // replaces the previous scene.
    std::function<engine::Object&()> add;
    const char* logged;  // the service's name as the log gives it
  };
  const std::vector<Case> cases = {
      {"a synchronous service", [&]() -> engine::Object& {
         auto& s = engine.CreateObject("broken").AddComponent<RecordingSyncService>();
         s.events = &events;
         s.fail = true;
         return s;
       }, "broken/RecordingSyncService"},
      {"an asynchronous service's routine", [&]() -> engine::Object& {
         return engine.CreateObject("slow").AddComponent<FailingAsyncService>();
       }, "slow/FailingAsyncService"},
      {"a routine the service's routine waits on", [&]() -> engine::Object& {
         auto& s = engine.CreateObject("deep").AddComponent<FailingAsyncService>();
         s.nested = true;
         return s;
       }, "deep/FailingAsyncService"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.list.clear();
    engine.LoadSceneNow(0);
    engine::log::ScopedLogCapture log;
    MakeStartup();
    startup->Services().emplace_back(&c.add());
    AddSync("after");
    long loaded = FramesUntilGameScene(90);

    EXPECT_EQ(loaded, -1) << "the game scene is not loaded";
    EXPECT_EQ(events.FrameOf("after"), -1) << "later services are not initialised";
    EXPECT_FALSE(container->Installed());
    EXPECT_FALSE(startup->LoadStarted());
    EXPECT_EQ(log.Count(std::string("service ") + c.logged + " failed to initialise: disk on fire"), 1);
    EXPECT_EQ(log.Count("Routine stopped by an error"), 0) << "the service's error, not an anonymous one";
  }
}

// The load has already been scheduled once by then. 120 frames are 2 s, long enough for a second
// scheduled load to show in the log.
TEST_F(AppStartupTest, InitCallbackTwiceSchedulesOneLoad) {
  engine::log::ScopedLogCapture log;
  MakeStartup();
  RunFrames(2);
  ASSERT_TRUE(startup->LoadStarted());
  startup->InitCallback();
  startup->InitCallback();
  RunFrames(120);
  EXPECT_EQ(log.Count("Scene 1 \"s1\" loaded"), 1);
}

TEST_F(AppStartupTest, FpsLockerSetsTheFrameRateAndRemovesItself) {
  MakeStartup();
  auto& locker = engine.CreateObject("locker").AddComponent<FPSLocker>();
  // The owner is fetched while the component still exists. The locker removes itself during the
  // frames, after which its own reference must not be used.
  engine::SceneObject& lockerObject = locker.Owner();
  startup->Services().emplace_back(&locker);
  RunFrames(2);
  EXPECT_EQ(engine.GetTime().targetFrameRate, 60);
  EXPECT_EQ(engine.GetTime().vSyncCount, 0);
  EXPECT_EQ(lockerObject.GetComponent<FPSLocker>(), nullptr);
}

// The action decides what is left of the loader: 0 removes the component, 1 the whole object, 2
// nothing. The level is read in each of the three cases.
TEST_F(AppStartupTest, ProgressionLoaderReadsTheLevelAndActsOnItsAfterLoadAction) {
  engine.Prefs().SetInt(ProgressionInfo::CURRENT_LEVEL_SAVE_KEY, 4);
  struct Case {
    const char* afterLoad;
    bool componentStays;
    bool objectStays;
  };
  for (Case c : {Case{"0", false, true}, Case{"1", false, false}, Case{"2", true, true}}) {
    SCOPED_TRACE(c.afterLoad);
    // The level is static and would keep the 4 of the case before, so it is reset to make each
    // case read it again.
    ProgressionInfo::CurrentLevel = 0;
    assets.Write("scenes/s0.json", std::string(R"({"objects": [
      {"id": "loader", "components": [{"type": "ProgressionInfoSaveDataLoader", "_afterLoad": )") +
                                       c.afterLoad + R"(}]},
      {"id": "startup", "components": [{"type": "AppStartup",
        "ServicesToInitBeforeAppStartup": [{"ref": "loader/ProgressionInfoSaveDataLoader"}]}]}]})");
    // The scene file has just been rewritten under the same name; the assets are cleared before
    // the load so that the new text is read.
    engine.Assets().Clear();
    engine.LoadSceneNow(0);
    // A Ref turns false when its object is destroyed, so it can be tested after the frames where a
    // plain pointer would dangle.
    engine::Ref<engine::SceneObject> loader(engine.ActiveScene()->RootObjects().at(0));
    RunFrames(2);
    EXPECT_EQ(ProgressionInfo::CurrentLevel, 4);
    EXPECT_EQ(static_cast<bool>(loader), c.objectStays);
    if (loader) {
      EXPECT_EQ(loader->GetComponent<ProgressionInfoSaveDataLoader>() != nullptr, c.componentStays);
    }
  }
}

}  // namespace
}  // namespace mh
