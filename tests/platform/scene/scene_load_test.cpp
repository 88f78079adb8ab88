// Scene loading from a small assets folder: single loads replace the loaded scenes but keep the
// survivors, additive loads add, loads asked for during a frame happen at the start of the next,
// and bad requests or bad content leave the loaded scenes as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/content_error.h"
#include "platform/content/field_reader.h"
#include "platform/log/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/event_recorder.h"
#include "support/temp_assets.h"

namespace engine {
namespace {

using Lines = std::vector<std::string>;

// Runs an engine on a temporary assets folder and checks which scenes are loaded, which labelled
// Markers are live and which events they noted in which frame. The engine creates Markers itself
// from the scene JSON, so they reach the running test through the two globals here: each event
// goes into the fixture's list and then to g_hook, where a test can act from inside Awake or
// Update. The fixture must therefore set g_events before the first load. The build settings cases
// at the end stand apart and drive an engine of their own.
scenetest::EventList* g_events = nullptr;
std::function<void(const std::string& label, const std::string& event)> g_hook;

class Tuning : public content::Asset {
 public:
  float speed = 1;
  void ReadFields(content::FieldReader& reader) override { reader.Float("speed", speed); }
};

// Notes its events (all but FixedUpdate) under its label, into g_events, then tells g_hook.
class Marker : public scenetest::Recorder {
 public:
  // Filled from an {"asset": path} entry in the scene file. Markers without that entry, such as
  // hall, still load.
  Ref<Tuning> tuning;
  // The list pointer is copied here, once, so g_events has to be set before a Marker is
  // constructed. g_hook is looked up again at every event, so a test may install it after the
  // scene has loaded.
  Marker() {
    list = g_events;
    hook = [this](const std::string& event) {
      if (g_hook) g_hook(who, event);
    };
  }
  void ReadFields(content::FieldReader& reader) override {
    reader.String("label", who);
    reader.Reference("tuning", tuning);
  }

 protected:
  // Left empty so that the number of fixed steps in a frame cannot change the event lists the
  // tests expect.
  void FixedUpdate() override {}
};

// Equal to the fixedDeltaTime in the build settings below.
constexpr float kFrame = 0.02f;

class SceneLoadTest : public ::testing::Test {
 protected:
  // Runs after the members are built, so the engine already exists while the folder is still
  // empty. This works because content is read at the first load, not when the engine is
  // constructed.
  SceneLoadTest() {
    g_events = &events;
    assets.Write(
        "build_settings.json",
        R"({"scenes": ["scenes/town.json", "scenes/forest.json", "scenes/broken.json"], "fixedDeltaTime": 0.02})");
    // Two roots with one child each. Only bard carries keepOnLoad; lute has no flag of its own, so
    // it shows whether a child follows its root. The order of the entries is the order of waking
    // that the first test expects.
    assets.Write("scenes/town.json", R"({"objects": [
      {"id": "hall", "components": [{"type": "Marker", "label": "hall"}]},
      {"id": "well", "parent": "hall", "components": [{"type": "Marker", "label": "well"}]},
      {"id": "bard", "keepOnLoad": true,
       "components": [{"type": "Marker", "label": "bard", "tuning": {"asset": "config/tuning.json"}}]},
      {"id": "lute", "parent": "bard", "components": [{"type": "Marker", "label": "lute"}]}
    ]})");
    // Oak names the same tuning file as bard, which lets a test compare the two asset pointers
    // across a scene change.
    assets.Write("scenes/forest.json", R"({"objects": [
      {"id": "oak", "components": [{"type": "Marker", "label": "oak", "tuning": {"asset": "config/tuning.json"}}]}
    ]})");
    // The second object names a component type nobody registered.
    assets.Write("scenes/broken.json", R"({"objects": [
      {"id": "ruin", "components": [{"type": "Marker", "label": "ruin"}]},
      {"id": "ghost", "parent": "ruin", "components": [{"type": "Phantom"}]}
    ]})");
    // The speed differs from the default of 1, so reading back 2.5 proves that the file was
    // applied.
    assets.Write("config/tuning.json", R"({"type": "Tuning", "speed": 2.5})");
    // The scene files name their types as strings, so these names must be registered before a
    // load; an unregistered one fails it, as Phantom does.
    E().Registry().RegisterComponent<Marker>("Marker");
    E().Registry().RegisterAsset<Tuning>("Tuning");
  }
  ~SceneLoadTest() override {
    // The hook goes first, because destroying the engine may still raise events and a hook can
    // hold references to locals of a test body that has already returned. The engine goes next,
    // while the event list its Markers point to is still alive.
    g_hook = nullptr;
    engine.reset();
    g_events = nullptr;
  }

  Engine& E() { return *engine; }
  // Frame numbers start at 1, so after RunFrames(2) the next frame is number 3; the frame numbers
  // in the tests below rest on this.
  void RunFrames(int n) {
    for (int i = 0; i < n; ++i) E().Frame(kFrame);
  }
  // The labels of every live Marker, sorted.
  Lines LiveLabels() {
    // Walks the engine's objects rather than the event list, so survivors count too. Objects
    // without a Marker are skipped, and sorting makes the result independent of scene and load
    // order.
    Lines out;
    for (SceneObject* o : E().AllObjects())
      if (auto* m = o->GetComponent<Marker>()) out.push_back(m->who);
    std::sort(out.begin(), out.end());
    return out;
  }
  // In load order. The survivor scene is not among them, even while it holds bard and lute.
  Lines SceneNames() {
    Lines out;
    for (Scene* s : E().LoadedScenes()) out.push_back(s->Name());
    return out;
  }
  static Lines RootNames(const Scene& scene) {
    Lines out;
    for (SceneObject* o : scene.RootObjects()) out.push_back(o->Name());
    return out;
  }
  // Gives the first match, or null when there is none. Most callers dereference the result at
  // once, so they must ask for a name that is live at that point.
  SceneObject* Find(const std::string& name) {
    for (SceneObject* o : E().AllObjects())
      if (o->Name() == name) return o;
    return nullptr;
  }

  // Order matters: the engine is built from the folder's root and its Markers write into events,
  // so both are declared before it and are destroyed after it.
  testsupport::TempAssets assets;
  scenetest::EventList events;
  std::unique_ptr<Engine> engine = std::make_unique<Engine>(EngineConfig{assets.Root()});
};

TEST_F(SceneLoadTest, LoadingAScenePutsItsObjectsInItAndKeepsTheSurvivorsApart) {
  Scene& town = E().LoadSceneNow(0);
  EXPECT_EQ(E().SceneCountInBuildSettings(), 3);
  EXPECT_EQ(town.Name(), "town");
  EXPECT_EQ(town.Path(), "scenes/town.json");
  EXPECT_EQ(town.BuildIndex(), 0);
  EXPECT_TRUE(town.IsLoaded());
  EXPECT_EQ(E().ActiveScene(), &town);
  EXPECT_EQ(RootNames(town), Lines{"hall"});
  EXPECT_EQ(RootNames(E().SurvivorScene()), Lines{"bard"});
  EXPECT_EQ(Find("lute")->GetScene(), &E().SurvivorScene()) << "children go with their root";
  EXPECT_EQ(Find("well")->GetScene(), &town);
  // Every object is read before any event, then they wake in file order.
  EXPECT_EQ(events.Lines(), (Lines{"hall.Awake", "hall.OnEnable", "well.Awake", "well.OnEnable", "bard.Awake",
                                   "bard.OnEnable", "lute.Awake", "lute.OnEnable"}));
  ASSERT_NE(Find("bard")->GetComponent<Marker>()->tuning.Get(), nullptr);
  EXPECT_FLOAT_EQ(Find("bard")->GetComponent<Marker>()->tuning->speed, 2.5f);
}

TEST_F(SceneLoadTest, ASingleLoadReplacesTheLoadedScenesButKeepsTheSurvivors) {
  E().LoadSceneNow(0);
  RunFrames(2);
  // Refs turn false once their object is destroyed, so they can be tested after the swap, when
  // plain pointers to hall and well would dangle.
  Ref<SceneObject> hall(Find("hall")), well(Find("well")), bard(Find("bard")), lute(Find("lute"));
  const Tuning* tuning = bard->GetComponent<Marker>()->tuning.Get();

  E().LoadScene(1);
  EXPECT_EQ(SceneNames(), Lines{"town"}) << "not before the next frame";
  EXPECT_TRUE(hall);
  // Drops the events of the first two frames but comes before the swap, so the lists below hold
  // just what the loading frame caused.
  events.Clear();
  RunFrames(1);

  EXPECT_EQ(SceneNames(), Lines{"forest"});
  ASSERT_NE(E().ActiveScene(), nullptr);
  EXPECT_EQ(E().ActiveScene()->Name(), "forest");
  EXPECT_FALSE(hall);
  EXPECT_FALSE(well);
  ASSERT_TRUE(bard);
  ASSERT_TRUE(lute);
  EXPECT_EQ(lute->GetTransform().Parent(), &bard->GetTransform());
  EXPECT_EQ(LiveLabels(), (Lines{"bard", "lute", "oak"}));
  for (const char* gone : {"hall", "well"}) {
    SCOPED_TRACE(gone);
    // No Update appears before OnDisable: the old scene is gone before the updates of the loading
    // frame begin.
    EXPECT_EQ(events.Of(gone), (Lines{"OnDisable", "OnDestroy"}));
  }
  for (const char* kept : {"bard", "lute"}) {
    SCOPED_TRACE(kept);
    EXPECT_EQ(events.Of(kept), (Lines{"Update", "LateUpdate"})) << "survivors are neither disabled nor woken again";
  }
  // Assets are shared for the run, across scenes.
  EXPECT_EQ(Find("oak")->GetComponent<Marker>()->tuning.Get(), tuning);
}

TEST_F(SceneLoadTest, AnAdditiveLoadKeepsTheLoadedScenes) {
  Scene& town = E().LoadSceneNow(0);
  E().LoadScene(1, LoadSceneMode::Additive);
  RunFrames(1);
  EXPECT_EQ(SceneNames(), (Lines{"town", "forest"}));
  EXPECT_EQ(E().ActiveScene(), &town) << "an additive load does not change the active scene";
  EXPECT_EQ(LiveLabels(), (Lines{"bard", "hall", "lute", "oak", "well"}));
  EXPECT_EQ(Find("oak")->GetScene()->Name(), "forest");

  // A single load after that replaces both.
  E().LoadScene(1);
  RunFrames(1);
  EXPECT_EQ(SceneNames(), Lines{"forest"});
  EXPECT_EQ(LiveLabels(), (Lines{"bard", "lute", "oak"}));
}

TEST_F(SceneLoadTest, UnloadingOneOfTwoScenesLeavesTheOther) {
  Scene& town = E().LoadSceneNow(0);
  Scene& forest = E().LoadSceneNow(1, LoadSceneMode::Additive);
  // Town was the active scene, so unloading it must also hand that role to forest. Bard and lute
  // came from town's file but live in the survivor scene, so they stay.
  E().UnloadScene(town);
  EXPECT_EQ(SceneNames(), Lines{"forest"});
  EXPECT_EQ(E().ActiveScene(), &forest);
  EXPECT_EQ(LiveLabels(), (Lines{"bard", "lute", "oak"}));
}

TEST_F(SceneLoadTest, ALoadAskedForDuringAFrameHappensAtTheStartOfTheNext) {
  E().LoadSceneNow(0);
  // Hall's own Update asks for the load that will destroy hall. The frame check makes it ask once,
  // in the middle of frame 2.
  g_hook = [this](const std::string& label, const std::string& event) {
    if (label == "hall" && event == "Update" && E().GetTime().frameCount == 2) E().LoadScene(1);
  };
  RunFrames(3);
  // The rest of frame 2 goes on with the old scene.
  EXPECT_EQ(events.FirstFrame("oak", "Awake"), 3);
  EXPECT_EQ(events.Count("hall", "LateUpdate"), 2);
  EXPECT_EQ(events.FirstFrame("hall", "OnDestroy"), 3);
  EXPECT_EQ(events.Count("hall", "Update"), 2);
  // Frame 3 begins with the swap, then the new scene runs its first frame in full.
  Lines frame3 = events.Lines(3);
  // Disabling goes from parent to child, destroying from child to parent: well is destroyed before
  // hall. Only after that does the new scene wake.
  Lines expectedStart{"hall.OnDisable", "well.OnDisable", "well.OnDestroy",
                      "hall.OnDestroy", "oak.Awake",      "oak.OnEnable"};
  // Guards the six-element range taken on the next line.
  ASSERT_GE(frame3.size(), expectedStart.size());
  EXPECT_EQ(Lines(frame3.begin(), frame3.begin() + 6), expectedStart);
  EXPECT_EQ(events.Of("oak"), (Lines{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
}

TEST_F(SceneLoadTest, WhatALoadedSceneStartsAsItWakesBelongsToTheFrameOfTheLoad) {
  E().LoadSceneNow(0);
  RunFrames(2);
  std::vector<long> steps;
  long awakeFrame = -1;
  g_hook = [&](const std::string& label, const std::string& event) {
    if (label != "oak" || event != "Awake") return;
    awakeFrame = E().GetTime().frameCount;
    // The first step notes frame 3 and waits, the second notes 4, and the third notes 5, brings
    // the size to 3 and finishes. The four frames run to frame 6, so a step too many would show as
    // well.
    E().Routines().Start(std::make_unique<FunctionRoutine>([&] {
                           steps.push_back(E().GetTime().frameCount);
                           return steps.size() < 3 ? Yield::NextFrame() : Yield::Finished();
                         }),
                         nullptr, E().GetTime().time, E().GetTime().frameCount);
  };
  E().LoadScene(1);
  RunFrames(4);
  EXPECT_EQ(awakeFrame, 3);
  EXPECT_EQ(steps, (std::vector<long>{3, 4, 5})) << "a routine started during the load waits for the next frame";
}

TEST_F(SceneLoadTest, AnUnknownBuildIndexIsLoggedAndIgnored) {
  E().LoadSceneNow(0);
  const Lines before = LiveLabels();
  log::ScopedLogCapture capture;
  // With three scenes the valid indices are 0 to 2, so 3 is the first one past the end.
  for (int index : {3, -1, 42}) {
    SCOPED_TRACE(index);
    E().LoadScene(index);
    EXPECT_TRUE(capture.Contains("build index " + std::to_string(index), log::Level::Error));
  }
  // The error is logged at the call itself; these frames show that no load was left waiting behind
  // it.
  RunFrames(2);
  EXPECT_EQ(SceneNames(), Lines{"town"});
  EXPECT_EQ(LiveLabels(), before);
  EXPECT_EQ(events.Count("hall", "OnDestroy"), 0);
  // The immediate load returns a reference and has no scene to give here, so it throws where
  // LoadScene just logs.
  EXPECT_THROW(E().LoadSceneNow(3), content::ContentError);
}

TEST_F(SceneLoadTest, AFailedLoadLeavesNoneOfItsObjects) {
  E().LoadSceneNow(0);
  RunFrames(1);
  const Lines before = LiveLabels();
  const std::size_t objectsBefore = E().AllObjects().size();
  log::ScopedLogCapture capture;
  // Index 2 is valid, so the request is accepted; the bad content only comes to light inside the
  // next Frame, which throws.
  E().LoadScene(2, LoadSceneMode::Additive);
  try {
    E().Frame(kFrame);
    ADD_FAILURE() << "bad content must not load";
  } catch (const content::ContentError& error) {
    EXPECT_EQ(error.File(), "scenes/broken.json");
    // Indices count from 0: the second object, its first component, the type field.
    EXPECT_EQ(error.JsonPath(), "/objects/1/components/0/type");
  }
  EXPECT_TRUE(capture.Contains("Scene load failed", log::Level::Error));
  EXPECT_EQ(SceneNames(), Lines{"town"});
  EXPECT_EQ(LiveLabels(), before);
  // The labels cover Markers only; the total also catches an object left behind without one.
  EXPECT_EQ(E().AllObjects().size(), objectsBefore);
  EXPECT_EQ(events.Of("ruin"), Lines{}) << "nothing of a failed scene wakes";
  // The engine goes on.
  RunFrames(1);
  // One Update from frame 1 and one from the last frame. The failed frame threw before its
  // updates, and the request is not tried again.
  EXPECT_EQ(events.Count("hall", "Update"), 2);
}

TEST_F(SceneLoadTest, DontDestroyOnLoadMovesARootObjectToTheSurvivors) {
  E().LoadSceneNow(0);
  SceneObject& banner = E().CreateObject("banner");
  SceneObject& pole = E().CreateObject("pole");
  // Hanging pole under hall makes it a child, so the call below warns and leaves it in town.
  pole.GetTransform().SetParent(&Find("hall")->GetTransform());
  EXPECT_EQ(banner.GetScene(), E().ActiveScene());
  Ref<SceneObject> bannerRef(&banner), poleRef(&pole);
  E().DontDestroyOnLoad(banner);
  {
    log::ScopedLogCapture capture;
    E().DontDestroyOnLoad(pole);
    EXPECT_TRUE(capture.Contains("root objects", log::Level::Warning));
  }
  E().LoadScene(1);
  RunFrames(1);
  EXPECT_TRUE(bannerRef);
  EXPECT_FALSE(poleRef) << "a child goes with its scene";
  EXPECT_EQ(bannerRef->GetScene(), &E().SurvivorScene());
}

TEST_F(SceneLoadTest, TheSceneLoadedHookSeesTheObjectsAwake) {
  std::vector<std::string> seen;
  // The events are never cleared, so the counts add up: hall's Awake gives 1 for town, and oak's
  // raises it to 2 for forest. A hook called before waking would report 0 and 1.
  E().SetSceneLoadedHook([&](Scene& scene) {
    seen.push_back(scene.Name() + ":" + std::to_string(events.Count("oak", "Awake") + events.Count("hall", "Awake")));
  });
  E().LoadSceneNow(0);
  E().LoadScene(1);
  RunFrames(1);
  EXPECT_EQ(seen, (Lines{"town:1", "forest:2"}));
}

TEST(BuildSettingsTest, BadBuildSettingsNameTheFileAndTheField) {
  // The path is where the error must point, down to a single element such as /scenes/1. It is
  // empty when the text does not parse, as no field can be named then.
  struct Case {
    const char* text;
    const char* path;
  };
  const std::vector<Case> cases = {
      {R"({"fixedDeltaTime": 0.02})", "/scenes"},
      {R"({"scenes": "scenes/a.json"})", "/scenes"},
      {R"({"scenes": ["scenes/a.json", 7]})", "/scenes/1"},
      {R"({"scenes": [], "fixedDeltaTime": -1})", "/fixedDeltaTime"},
      {R"({"scenes": [], "fixedDeltaTime": "fast"})", "/fixedDeltaTime"},
      {R"({"scenes": [)", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    testsupport::TempAssets assets;
    assets.Write("build_settings.json", c.text);
    Engine engine({assets.Root()});
    try {
      engine.ReadBuildSettings();
      ADD_FAILURE() << "accepted";
    } catch (const content::ContentError& error) {
      EXPECT_EQ(error.File(), "build_settings.json");
      EXPECT_EQ(error.JsonPath(), c.path);
    }
  }
}

}  // namespace
}  // namespace engine
