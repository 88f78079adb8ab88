/*
 * Drives the screen switch system in a real engine, using small screens written as content in two
 * layers. A request is an entity naming a layer and an ID; the system creates that screen on first
 * use, hides the others of its layer, runs their switcher chains and destroys the request. Tests
 * add requests, step frames and read the result from the screen components, the signals and the
 * scene objects. Signals are cleared at the start of a frame, so what a test sees afterwards
 * belongs to the last one. Later tests cover callbacks bound in content, faulty content and a
 * provider with unset fields.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "composition/game_content.h"
#include "platform/content/asset_database.h"
#include "platform/ecs/collection.h"
#include "platform/host/engine_content.h"
#include "platform/log/log.h"
#include "platform/scene/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "screens/ui_core/ecs_ui_screen.h"
#include "screens/ui_core/move_screen_switch.h"
#include "screens/ui_core/screen_components.h"
#include "screens/ui_core/screen_content.h"
#include "screens/ui_core/screen_switch_system.h"
#include "screens/ui_core/screens_collection.h"
#include "screens/ui_core/sleep_switcher.h"
#include "screens/ui_core/ui_core_systems_provider.h"
#include "support/temp_assets.h"

namespace mh::screen_switch_test {

using engine::ecs::Entity;

// At this step the 1 s slide takes about 60 frames and the 0.5 s sleep about 30.
constexpr float kFrame = 1.f / 60.f;

// Layer 0: "plain" (ID 0, no switchers, with a button asking for ID 1) and "slide" (ID 1, slides
// its panel in over 1 s and deactivates the panel to hide). Layer 1: "sleep" (ID 0, waits 0.5 s
// of real time, then activates its panel).
class ScreenSwitch : public ::testing::Test {
 protected:
  // Types are registered first, since the files name them as text. The files refer to each other
  // by path, from the collection to its layers to the screens, so all of them are written before
  // the collection is loaded.
  ScreenSwitch() {
    engine::RegisterEngineContent(engine.Registry());
    RegisterGameContent(engine.Registry());
    // In a ref, the part before the slash is an object's id and the part after it a component on
    // that object; a ref without a slash gives the id alone.
    assets.Write("ui/plain.json", R"({"objects": [
      {"id": "root", "name": "Plain", "components": [
        {"type": "ECSUIScreen", "_extensions": [{"ref": "btn/ShowScreenButton"}]}]},
      {"id": "btn", "parent": "root", "name": "Button", "components": [
        {"type": "Button"},
        {"type": "ShowScreenButton", "_button": {"ref": "btn/Button"}, "_targetID": 1, "_targetLayer": 0}]}]})");
    // The panel starts at the hide point, 100 below the show point, so its y value tells how far
    // the slide has come.
    assets.Write("ui/slide.json", R"({"objects": [
      {"id": "root", "name": "Slide", "components": [
        {"type": "ECSUIScreen", "_showSwitchersChain": [{"ref": "root/MoveScreenSwitch"}],
         "_hideSwitchersChain": [{"ref": "root/ActiveSwitcher"}]},
        {"type": "MoveScreenSwitch", "_hidepoint": {"ref": "hide"}, "_showPoint": {"ref": "show"},
         "_screenTransform": {"ref": "panel"}, "_transitionTime": 1.0},
        {"type": "ActiveSwitcher", "_screen": {"ref": "panel"}}]},
      {"id": "hide", "parent": "root", "name": "HidePoint", "position": [0, -100, 0]},
      {"id": "show", "parent": "root", "name": "ShowPoint", "position": [0, 0, 0]},
      {"id": "panel", "parent": "root", "name": "Panel", "position": [0, -100, 0]}]})");
    // The panel starts inactive and the sleep comes first in the chain, so an active panel shows
    // that the chain has got past the sleep.
    assets.Write("ui/sleep.json", R"({"objects": [
      {"id": "root", "name": "Sleep", "components": [
        {"type": "ECSUIScreen", "_showSwitchersChain": [{"ref": "root/SleepSwithcer"}, {"ref": "root/ActiveSwitcher"}]},
        {"type": "SleepSwithcer", "_sleepTime": 0.5, "_unscaledTime": true},
        {"type": "ActiveSwitcher", "_screen": {"ref": "panel"}}]},
      {"id": "panel", "parent": "root", "name": "SleepPanel", "active": false}]})");
    assets.Write("ui/layer0.json", R"({"type": "ScreenCollectionLayer", "LayerID": 0, "Screens": [
      {"ID": 0, "Screen": {"asset": "ui/plain.json"}}, {"ID": 1, "Screen": {"asset": "ui/slide.json"}}]})");
    assets.Write("ui/layer1.json", R"({"type": "ScreenCollectionLayer", "LayerID": 1, "Screens": [
      {"ID": 0, "Screen": {"asset": "ui/sleep.json"}}]})");
    assets.Write("ui/screens.json",
                 R"({"type": "ScreensCollection", "Layers": [{"asset": "ui/layer0.json"}, {"asset": "ui/layer1.json"}]})");
    screens = &engine.Assets().Load<ScreensCollection>("ui/screens.json");
    root = &engine.CreateObject("UIRoot");
    systems = std::make_unique<engine::ecs::SystemCollection>(world, "UICore");
    // Comes before the switch system, so a tag set in one run can still be seen after it and is
    // removed at the start of the next.
    systems->DelHere<ScreenUpdateTag>();
    systems->Add<ScreenSwitchSystem>(*screens, root->GetTransform());
    systems->Init();
  }

  void Request(int layer, int id) {
    ShowScreenTag& tag = world.Add<ShowScreenTag>(world.NewEntity());
    tag.Layer = layer;
    tag.ID = id;
  }
  // One frame; the signals of the frame before are removed first, as the end-of-frame collection does.
  void Frame() {
    // The collection built here does not delete these signals. Without this loop Updates() would
    // also count those of earlier frames.
    for (Entity e : world.Filter<UIUpdate>().End()) world.DelEntity(e);
    engine.Frame(kFrame);
    systems->Run();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // The UIScreen of (layer, id), or null.
  UIScreen* Find(int layer, int id) {
    for (Entity e : world.Filter<UIScreen>().End()) {
      UIScreen& s = world.Get<UIScreen>(e);
      if (s.Layer == layer && s.ID == id) return &s;
    }
    return nullptr;
  }
  Entity EntityOf(int layer, int id) {
    for (Entity e : world.Filter<UIScreen>().End())
      if (world.Get<UIScreen>(e).Layer == layer && world.Get<UIScreen>(e).ID == id) return e;
    return Entity::Null();
  }
  // Finds inactive objects too, which lets a test look at a hidden screen. Destroyed ones are
  // skipped because they can still be in the engine's list; Count follows the same rule, so a copy
  // made and destroyed in one run counts as 0.
  engine::SceneObject* Object(const std::string& name) {
    for (engine::SceneObject* o : engine.AllObjects())
      if (o->Name() == name && !o->IsDestroyed()) return o;
    return nullptr;
  }
  int Count(const std::string& name) {
    int n = 0;
    for (engine::SceneObject* o : engine.AllObjects())
      if (o->Name() == name && !o->IsDestroyed()) ++n;
    return n;
  }
  uint32_t ScreenCount() { return world.Filter<UIScreen>().End().Count(); }
  uint32_t Requests() { return world.Filter<ShowScreenTag>().End().Count(); }
  uint32_t Updates() { return world.Filter<UIUpdate>().End().Count(); }

  // The engine needs the folder's path, so assets comes first. The systems are declared last and
  // thus destroyed first, while the world, the collection and the root they were given still
  // exist.
  testsupport::TempAssets assets;
  engine::Engine engine{{assets.Root(), 1}};
  engine::ecs::World world;
  ScreensCollection* screens = nullptr;
  engine::SceneObject* root = nullptr;
  std::unique_ptr<engine::ecs::SystemCollection> systems;
};

TEST_F(ScreenSwitch, TheCollectionFindsTheFirstMatchingLayerAndEntry) {
  // GetScreen takes the ID before the layer, the reverse of Request and Find, and the fields
  // follow that order.
  struct Case {
    int id, layer;
    const char* path;
  };
  // The two misses differ: 1/1 asks for an ID that the existing layer 1 lacks, 0/2 for a layer
  // that is not in the collection.
  for (const Case& c : {Case{0, 0, "ui/plain.json"}, Case{1, 0, "ui/slide.json"}, Case{0, 1, "ui/sleep.json"},
                        Case{1, 1, nullptr}, Case{0, 2, nullptr}}) {
    engine::content::Template* t = screens->GetScreen(c.id, c.layer);
    if (!c.path) {
      EXPECT_FALSE(t) << c.id << "/" << c.layer;
      continue;
    }
    ASSERT_TRUE(t) << c.id << "/" << c.layer;
    EXPECT_EQ(t->Path(), c.path);
  }
}

TEST_F(ScreenSwitch, TheFirstRequestCreatesAndShowsTheScreenUnderTheRoot) {
  Request(0, 0);
  Frame();
  UIScreen* screen = Find(0, 0);
  ASSERT_TRUE(screen);
  EXPECT_TRUE(screen->Active);
  ASSERT_TRUE(screen->Screen);
  EXPECT_EQ(screen->Screen->ID, 0);
  EXPECT_EQ(screen->Screen->Layer, 0);
  EXPECT_EQ(screen->Screen->Owner().GetTransform().Parent(), &root->GetTransform());
  EXPECT_TRUE(screen->Screen->Owner().ActiveSelf());
  EXPECT_TRUE(world.Has<ScreenUpdateTag>(EntityOf(0, 0)));
  EXPECT_EQ(Updates(), 1u);
  EXPECT_EQ(Requests(), 0u) << "the request is destroyed";
  // The screen's content has no RectTransform, so one found here was added on creation. With the
  // anchors at the parent's corners, sizeDelta is the difference from the parent's size, and 0
  // means the same size.
  auto* rect = screen->Screen->Owner().GetComponent<engine::ui::RectTransform>();
  ASSERT_TRUE(rect) << "a RectTransform is added when missing";
  EXPECT_EQ(rect->anchorMin.x, 0);
  EXPECT_EQ(rect->anchorMin.y, 0);
  EXPECT_EQ(rect->anchorMax.x, 1);
  EXPECT_EQ(rect->anchorMax.y, 1);
  EXPECT_EQ(rect->sizeDelta.x, 0) << "it covers its parent exactly, whatever size it came with";
  EXPECT_EQ(rect->sizeDelta.y, 0);
  // A frame without a request shows that both the tag and the signal last for one frame.
  Frame();
  EXPECT_FALSE(world.Has<ScreenUpdateTag>(EntityOf(0, 0))) << "the tag lasts until the next run";
  EXPECT_EQ(Updates(), 0u) << "no request, no update signal";
}

TEST_F(ScreenSwitch, ARequestedScreenIsCreatedOnlyOnce) {
  for (int i = 0; i < 3; ++i) {
    Request(0, 0);
    Frame();
  }
  EXPECT_EQ(ScreenCount(), 1u);
  EXPECT_EQ(Count("Plain"), 1);
  EXPECT_TRUE(Find(0, 0)->Active);
}

TEST_F(ScreenSwitch, AScreenWithoutSwitchersIsDeactivatedAndReactivatedDirectly) {
  Request(0, 0);
  Frame();
  engine::SceneObject* plain = Object("Plain");
  ASSERT_TRUE(plain);
  Request(0, 1);
  Frame();
  EXPECT_FALSE(Find(0, 0)->Active) << "a second screen of the layer hides the first";
  EXPECT_TRUE(Find(0, 1)->Active);
  // The plain screen has no hide chain, so its root itself is switched off. The slide screen has
  // one, and that chain switches off only its panel.
  EXPECT_FALSE(plain->ActiveSelf());
  Request(0, 0);
  Frame();
  EXPECT_TRUE(plain->ActiveSelf());
  EXPECT_TRUE(Find(0, 0)->Active);
  EXPECT_FALSE(Find(0, 1)->Active);
}

TEST_F(ScreenSwitch, HideIdHidesTheLayerAndCreatesNothing) {
  Request(0, 0);
  Frame();
  // The hide value takes the place of an ID. It is still handled as a request: it is destroyed and
  // gives one update signal, though no screen is shown.
  Request(0, ShowScreenTag::kHide);
  Frame();
  EXPECT_EQ(ScreenCount(), 1u);
  EXPECT_FALSE(Find(0, 0)->Active);
  EXPECT_FALSE(Object("Plain")->ActiveSelf());
  EXPECT_EQ(Updates(), 1u);
  EXPECT_EQ(Requests(), 0u);

  // No screen of layer 1 has been created so far in this test.
  Request(1, ShowScreenTag::kHide);
  Frame();
  EXPECT_EQ(ScreenCount(), 1u) << "hiding an empty layer creates nothing";
}

TEST_F(ScreenSwitch, OfTwoRequestsForOneLayerInAFrameTheLaterWins) {
  // Both requests are handled in the order they were added: the slide screen is created and shown,
  // then the plain one replaces it. That both screens exist afterwards shows the earlier request
  // was carried out and not skipped.
  Request(0, 1);
  Request(0, 0);
  Frame();
  ASSERT_TRUE(Find(0, 0));
  ASSERT_TRUE(Find(0, 1));
  EXPECT_TRUE(Find(0, 0)->Active);
  EXPECT_FALSE(Find(0, 1)->Active);
  EXPECT_FALSE(Object("Panel")->ActiveSelf()) << "the slide screen ran its hide chain";
  EXPECT_EQ(Updates(), 2u) << "one signal per request";
}

TEST_F(ScreenSwitch, LayersAreIndependent) {
  Request(0, 0);
  Frame();
  Request(1, 0);
  Frame();
  EXPECT_TRUE(Find(0, 0)->Active) << "layer 1 does not hide layer 0";
  EXPECT_TRUE(Find(1, 0)->Active);
  // Hiding is checked in the other direction as well: emptying layer 1 leaves the screen of layer
  // 0 shown.
  Request(1, ShowScreenTag::kHide);
  Frame();
  EXPECT_TRUE(Find(0, 0)->Active);
  EXPECT_FALSE(Find(1, 0)->Active);
}

TEST_F(ScreenSwitch, TheSlideMovesThePanelToTheShowPointOverItsTime) {
  Request(0, 1);
  Frame();
  engine::SceneObject* panel = Object("Panel");
  ASSERT_TRUE(panel);
  auto* move = Object("Slide")->GetComponent<MoveScreenSwitch>();
  EXPECT_TRUE(move->Moving());
  EXPECT_EQ(Find(0, 1)->Screen->Lock(), move) << "the slide holds the screen's lock";
  // 30 frames are half of the 1 s slide. Even motion from -100 to 0 would be at about -50; the
  // wide bounds leave room for easing while still ruling out a panel that has not moved or has
  // already arrived.
  Frames(30);
  const float half = panel->GetTransform().Position().y;
  EXPECT_GT(half, -80.f);
  EXPECT_LT(half, -20.f);
  // 70 frames in all, past the 60 the slide needs. The exact comparison with 0 demands that the
  // panel is set on the show point at the end and not left where the last step put it.
  Frames(40);
  EXPECT_FALSE(move->Moving());
  EXPECT_EQ(panel->GetTransform().Position().y, 0.f) << "placed exactly at the end";
  EXPECT_EQ(Find(0, 1)->Screen->Lock(), nullptr) << "unlocked at the end";
}

TEST_F(ScreenSwitch, HidingDuringASlideStopsItAndRunsTheHideChain) {
  Request(0, 1);
  Frame();
  // About a third of the way through the slide, so it is still moving when the hide request comes.
  Frames(20);
  engine::SceneObject* panel = Object("Panel");
  auto* move = Object("Slide")->GetComponent<MoveScreenSwitch>();
  ASSERT_TRUE(move->Moving());
  Request(0, ShowScreenTag::kHide);
  Frame();
  EXPECT_FALSE(move->Moving());
  EXPECT_FALSE(panel->ActiveSelf()) << "the hide chain's ActiveSwitcher ran";
  // The hide chain only deactivates the panel and does not move it, so it stays below the show
  // point where the slide was cut off.
  const float stoppedAt = panel->GetTransform().Position().y;
  EXPECT_LT(stoppedAt, 0.f);
  // Longer than the 40 or so frames the slide had left, so a slide that was still running would
  // have moved the panel by now.
  Frames(60);
  EXPECT_EQ(panel->GetTransform().Position().y, stoppedAt) << "the stopped slide moves no more";
}

TEST_F(ScreenSwitch, TheSleepWaitsRealTimeEvenWhenTheGameIsPaused) {
  // Scaled time stands still at 0, so only a wait on unscaled time, as the content asks for, can
  // come to an end.
  engine.GetTime().timeScale = 0;
  Request(1, 0);
  Frame();
  engine::SceneObject* panel = Object("SleepPanel");
  ASSERT_TRUE(panel);
  auto* sleep = Object("Sleep")->GetComponent<SleepSwithcer>();
  EXPECT_TRUE(sleep->Sleeping());
  // 20 frames are about 0.33 s, short of the 0.5 s sleep; the 20 after the check bring it to about
  // 0.67 s.
  Frames(20);
  EXPECT_FALSE(panel->ActiveSelf()) << "the next switcher waits for the sleep";
  Frames(20);
  EXPECT_FALSE(sleep->Sleeping());
  EXPECT_TRUE(panel->ActiveSelf()) << "after 0.5 s of real time the chain goes on";
}

TEST_F(ScreenSwitch, AnUnknownScreenIsLoggedOnceAndDropped) {
  struct Case {
    int layer, id;
  };
  // First an unknown ID in a known layer, then an unknown layer.
  for (const Case& c : {Case{0, 7}, Case{5, 0}}) {
    engine::log::ScopedLogCapture log;
    Request(c.layer, c.id);
    // Three frames, because a request left in the world would be handled and logged again in the
    // second.
    Frames(3);
    const std::string which = "screen " + std::to_string(c.id) + " of layer " + std::to_string(c.layer);
    EXPECT_EQ(log.Count(which), 1) << which;
    EXPECT_TRUE(log.Contains(which, engine::log::Level::Error));
    EXPECT_EQ(Requests(), 0u);
    EXPECT_EQ(ScreenCount(), 0u);
  }
}

TEST_F(ScreenSwitch, ATemplateWithoutAScreenComponentIsLoggedOnceAndDropped) {
  // This file loads and can be instantiated; it lacks only the ECSUIScreen component, so the fault
  // shows once the copy exists and the copy has to be removed again.
  assets.Write("ui/bare.json", R"({"objects": [{"id": "root", "name": "Bare"}]})");
  assets.Write("ui/layer2.json", R"({"type": "ScreenCollectionLayer", "LayerID": 2, "Screens": [
    {"ID": 0, "Screen": {"asset": "ui/bare.json"}}]})");
  // The layer is added after the systems were initialised, which works because a request looks the
  // screen up when it is handled.
  screens->Layers.emplace_back(&engine.Assets().Load<ScreenCollectionLayer>("ui/layer2.json"));
  engine::log::ScopedLogCapture log;
  Request(2, 0);
  Frames(3);
  EXPECT_EQ(log.Count("ECSUIScreen"), 1);
  EXPECT_EQ(ScreenCount(), 0u);
  EXPECT_EQ(Count("Bare"), 0) << "the copy is destroyed";
}

TEST_F(ScreenSwitch, AShowScreenButtonClickRequestsItsScreen) {
  // The button is part of the screen's content, so the screen has to be created before there is
  // anything to click.
  Request(0, 0);
  Frame();
  auto* button = Object("Button")->GetComponent<engine::ui::Button>();
  ASSERT_TRUE(button);
  ASSERT_TRUE(button->Click());
  // The request exists right after the click, with no frame in between; the switch itself waits
  // for the next run.
  ASSERT_EQ(Requests(), 1u);
  // Copied by value, because the next Frame destroys the request's entity.
  const ShowScreenTag tag = world.Get<ShowScreenTag>(world.Filter<ShowScreenTag>().End().First());
  EXPECT_EQ(tag.Layer, 0);
  EXPECT_EQ(tag.ID, 1);
  Frame();
  EXPECT_TRUE(Find(0, 1)->Active);
  EXPECT_FALSE(Find(0, 0)->Active);
}

// A component of the tests' content that exposes a method, as widgets do for authored callbacks.
class CallRecorder : public engine::Component {
 public:
  // Static because the engine creates the component from content, which leaves the test no
  // instance to hand the string to. It must point to a live string whenever one of the methods is
  // called.
  static inline std::string* calls = nullptr;
  CallRecorder() {
    ExposeMethod("Shown", [] { *calls += "S"; });
    ExposeMethod("Hidden", [] { *calls += "H"; });
  }
};

TEST_F(ScreenSwitch, CallbacksAuthoredAndAddedFollowShowAndHideAndShowSelfCanBeBound) {
  // Registered before the content that names this type is loaded.
  engine.Registry().RegisterComponent<CallRecorder>("CallRecorder");
  std::string calls;
  CallRecorder::calls = &calls;
  // Layer 2: a screen whose content binds its callbacks; the last one names no method of its target.
  assets.Write("ui/authored.json", R"({"objects": [
    {"id": "root", "name": "Authored", "components": [
      {"type": "ECSUIScreen",
       "_onShow": [{"target": {"ref": "root/CallRecorder"}, "method": "Shown"}],
       "_onHide": [{"target": {"ref": "root/CallRecorder"}, "method": "Hidden"},
                   {"target": {"ref": "root/CallRecorder"}, "method": "NoSuchMethod"}]},
      {"type": "CallRecorder"}]}]})");
  assets.Write("ui/layer2.json", R"({"type": "ScreenCollectionLayer", "LayerID": 2, "Screens": [
    {"ID": 0, "Screen": {"asset": "ui/authored.json"}}]})");
  screens->Layers.emplace_back(&engine.Assets().Load<ScreenCollectionLayer>("ui/layer2.json"));
  engine::log::ScopedLogCapture log;

  Request(2, 0);
  Frame();
  ECSUIScreen* authored = Find(2, 0)->Screen.Get();
  // Added after the first show, so that show leaves only the "S" of the authored callback; from
  // here on a show adds "Ss" and a hide "Hh".
  authored->OnShow().AddListener([&calls] { calls += "s"; });  // code's listeners after the authored
  authored->OnHide().AddListener([&calls] { calls += "h"; });
  Request(2, ShowScreenTag::kHide);
  Frame();
  EXPECT_EQ(calls, "SHh") << "show (authored), then hide (authored, then code)";
  // The path leads to the second _onHide entry of the root's first component. The missing method
  // is logged without keeping the code's listener from running, since "h" still follows.
  EXPECT_EQ(log.Count("ui/authored.json: /objects/0/components/0/_onHide/1: "), 1) << "the fault names its place";
  EXPECT_TRUE(log.Contains("NoSuchMethod", engine::log::Level::Error));

  // ShowSelf, as content binds it by name: the screen asks for itself.
  ASSERT_TRUE(authored->CallMethod("ShowSelf"));
  ASSERT_EQ(Requests(), 1u);
  Frame();
  EXPECT_TRUE(Find(2, 0)->Active);
  // The earlier "SHh" plus "Ss" from the second show, again with the authored callback before the
  // code's.
  EXPECT_EQ(calls, "SHhSs");
  // The string is a local of this test, so the static pointer must not outlive it.
  CallRecorder::calls = nullptr;
}

TEST_F(ScreenSwitch, ShowSelfBeforeTheScreenHasAWorldDoesNothing) {
  engine::SceneObject& object = engine.CreateObject("Loose");
  // Added by hand, this component never went through the switch system, which leaves it without a
  // world to put a request in. The method itself exists, so CallMethod still returns true.
  auto& screen = object.AddComponent<ECSUIScreen>();
  EXPECT_TRUE(screen.CallMethod("ShowSelf"));
  EXPECT_EQ(Requests(), 0u);
}

TEST_F(ScreenSwitch, AnAuthoredCallbackWithoutTargetOrMethodFailsAtLoad) {
  struct Case {
    const char* call;
    const char* field;
  };
  // In turn: no target, no method, a target id that no object has, and an extra key the callback
  // does not know. Each error must name the exact field, here always in the first _onShow entry.
  for (const Case& c : {Case{R"({"method": "Shown"})", "_onShow/0/target"},
                        Case{R"({"target": {"ref": "root/ECSUIScreen"}})", "_onShow/0/method"},
                        Case{R"({"target": {"ref": "nowhere"}, "method": "Shown"})", "_onShow/0/target"},
                        Case{R"({"target": {"ref": "root/ECSUIScreen"}, "method": "Shown", "when": 1})",
                             "_onShow/0/when"}}) {
    SCOPED_TRACE(c.call);
    assets.Write("ui/bad.json", std::string(R"({"objects": [{"id": "root", "components": [
      {"type": "ECSUIScreen", "_onShow": [)") + c.call + "]}]}]}");
    // Each case rewrites the same path, so the loaded assets are dropped first; otherwise Load
    // could return the template of the case before.
    engine.Assets().Clear();
    try {
      // Loading and instantiating share the try block, so the fault may surface in either step.
      engine.Instantiate(engine.Assets().Load<engine::content::Template>("ui/bad.json"));
      // Records the failure without leaving the test, unlike FAIL(), so the remaining cases still
      // run.
      ADD_FAILURE() << "loaded";
    } catch (const std::exception& error) {
      EXPECT_NE(std::string(error.what()).find(c.field), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find("ui/bad.json"), std::string::npos) << error.what();
    }
  }
}

TEST(UICoreProvider, MissingFieldsAreReportedByGetSystems) {
  testsupport::TempAssets assets;
  engine::Engine engine{{assets.Root(), 1}};
  engine::ecs::World world;
  engine::ecs::SystemCollection endFrame(world, "EndFrame");
  engine::ecs::SystemCollection main(world, "Main");
  // Added in code and not from content, so none of its fields has been set.
  auto& provider = engine.CreateObject("Provider").AddComponent<UICoreSystemsProvider>();
  try {
    (void)provider.GetSystems(world, endFrame, main);
    // FAIL() records the failure and returns, so it does not end up in the catch block below.
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("_screens"), std::string::npos) << e.what();
  }
}

}  // namespace mh::screen_switch_test
