// The canvas, raycaster and animated switchers, driven directly through a screen's Show and Hide.
// Each chain ends with an ActiveSwitcher on a marker object, so "handed on" is the marker's state.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/animation/animator.h"
#include "platform/content/asset_database.h"
#include "platform/ecs/world.h"
#include "platform/host/engine_content.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "screens/ui_core/animated_screen_switch.h"
#include "screens/ui_core/ecs_ui_screen.h"
#include "screens/ui_core/screen_content.h"
#include "support/temp_assets.h"

namespace mh::switchers_test {

using engine::animation::Animator;
using engine::animation::UpdateMode;
using engine::ui::Canvas;

// Checks how a screen's Show and Hide pass control along a chain of switchers, with no input or
// game loop beyond frames stepped by hand. The fixture writes clips, a controller and one template
// per case to temporary assets. It then instantiates the template and initialises the screen on
// it, and the tests call Show or Hide and read the canvases, the animator, the screen's lock and
// the marker. Instant switchers must finish inside the call, while the animated one is followed
// frame by frame. Tests that loop over cases must Drop each screen before making the next, because
// objects are looked up by name.
class Switchers : public ::testing::Test {
 protected:
  Switchers() {
    // Both registrations come before any Make, since the templates name their component types as
    // text. The member called engine does not get in the way of engine:: here, because lookup
    // before :: considers only namespaces, types and templates.
    engine::RegisterEngineContent(engine.Registry());
    RegisterScreenContent(engine.Registry());
    // "alpha" tells the state and how far it got: Idle holds -1, Show runs 0..1, Hide runs 1..0.
    assets.Write("anim/idle.json", R"({"type": "AnimationClip", "length": 1, "curves": [
      {"channel": "alpha", "keys": [{"time": 0, "value": -1}]}]})");
    assets.Write("anim/show.json", R"({"type": "AnimationClip", "length": 1, "curves": [
      {"channel": "alpha", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}]})");
    assets.Write("anim/hide.json", R"({"type": "AnimationClip", "length": 1, "curves": [
      {"channel": "alpha", "keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]}]})");
    // The state names must match the "Show" and "Hide" keywords that AnimatedScreen gives the
    // switch.
    assets.Write("anim/screen.json", R"({"type": "AnimatorController", "defaultState": "Idle", "states": [
      {"name": "Idle", "clip": {"asset": "anim/idle.json"}},
      {"name": "Show", "clip": {"asset": "anim/show.json"}},
      {"name": "Hide", "clip": {"asset": "anim/hide.json"}}]})");
  }

  // Instantiates the objects (JSON list body) and initialises the screen on the object "root".
  ECSUIScreen& Make(const std::string& objects) {
    // The counter gives each call its own path, ui/screen1.json, then ui/screen2.json, so a later
    // case never loads under a path that an earlier one has used.
    const std::string path = "ui/screen" + std::to_string(++_made) + ".json";
    // The body is pasted between the list's brackets, so callers pass comma-separated objects
    // without brackets of their own.
    assets.Write(path, R"({"objects": [)" + objects + "]}");
    (void)engine.Instantiate(engine.Assets().Load<engine::content::Template>(path));
    ECSUIScreen* screen = Object("Root")->GetComponent<ECSUIScreen>();
    EXPECT_TRUE(screen);
    return screen->Init(world, world.NewEntity(), 0, 0);
  }
  engine::SceneObject* Object(const std::string& name) {
    // Matches the display name ("Root"), not the template id ("root"). Destroyed objects are
    // passed over, so a dropped screen still in the list cannot stand in for the new one.
    for (engine::SceneObject* o : engine.AllObjects())
      if (o->Name() == name && !o->IsDestroyed()) return o;
    return nullptr;
  }
  // Removes the screen, so a table's next case starts from a clean scene.
  void Drop() { engine.DestroyImmediate(*Object("Root")); }
  bool Marked() { return Object("Marker")->ActiveSelf(); }
  void Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) engine.Frame(dt);
  }

  // Declared before the engine because the engine's initialiser reads assets.Root(). Members are
  // destroyed in reverse, so the asset folder object also outlives the engine.
  testsupport::TempAssets assets;
  engine::Engine engine{{assets.Root(), 1}};
  engine::ecs::World world;

 private:
  int _made = 0;
};

// ---- CanvasSwitcher / RaycasterSwitcher ----

// Root holds the switcher under test, then the marker's ActiveSwitcher, in both chains.
std::string InstantScreen(const std::string& switcher, bool canvasEnabled, bool raycasterOn) {
  // RaycasterSwitcher has no "_canvas" field (unknown fields are content errors).
  const std::string canvasField = switcher == "CanvasSwitcher" ? R"("_canvas": {"ref": "view/Canvas"}, )" : "";
  const std::string on = canvasEnabled ? "true" : "false";
  const std::string ray = raycasterOn ? "true" : "false";
  // The canvas and the raycaster fields point at two different objects, each with a full Canvas.
  // That lets a test see which of the two parts a switcher touched, and that it left the other
  // half of each alone.
  return R"({"id": "root", "name": "Root", "components": [
      {"type": "ECSUIScreen",
       "_showSwitchersChain": [{"ref": "root/)" + switcher + R"("}, {"ref": "root/ActiveSwitcher"}],
       "_hideSwitchersChain": [{"ref": "root/)" + switcher + R"("}, {"ref": "root/ActiveSwitcher"}]},
      {"type": ")" + switcher + R"(", )" + canvasField + R"("_raycaster": {"ref": "touch/Canvas"}},
      {"type": "ActiveSwitcher", "_screen": {"ref": "marker"}}]},
    {"id": "marker", "parent": "root", "name": "Marker", "active": false},
    {"id": "view", "parent": "root", "name": "View", "components": [
      {"type": "Canvas", "enabled": )" + on + R"(, "raycasterEnabled": )" + ray + R"(}]},
    {"id": "touch", "parent": "root", "name": "Touch", "components": [
      {"type": "Canvas", "enabled": )" + on + R"(, "raycasterEnabled": )" + ray + R"(}]})";
}

// Two switchers, two starting states and three calls give twelve checks. Starting from on makes
// the first Show a call that changes nothing on the canvases, yet it must still activate the
// marker.
TEST_F(Switchers, InstantSwitchersSwitchTheirPartsThenHandOn) {
  struct Case {
    const char* switcher;
    bool switchesCanvas;
  };
  for (const Case& c : {Case{"CanvasSwitcher", true}, Case{"RaycasterSwitcher", false}}) {
    for (const bool startOn : {false, true}) {
      SCOPED_TRACE(std::string(c.switcher) + (startOn ? " from on" : " from off"));
      ECSUIScreen& screen = Make(InstantScreen(c.switcher, startOn, startOn));
      Canvas* view = Object("View")->GetComponent<Canvas>();
      Canvas* touch = Object("Touch")->GetComponent<Canvas>();
      ASSERT_TRUE(view && touch);
      // Confirms that the template's flags took effect, otherwise the later "not switched" checks
      // would compare against the wrong start.
      ASSERT_EQ(view->Enabled(), startOn);
      ASSERT_EQ(touch->raycasterEnabled, startOn);

      for (const bool show : {true, false, true}) {
        SCOPED_TRACE(show ? "show" : "hide");
        // No frame runs between this call and the checks below, so whatever they see happened
        // inside Show or Hide itself.
        show ? screen.Show() : screen.Hide();
        EXPECT_EQ(touch->raycasterEnabled, show) << "the raycaster follows the screen";
        EXPECT_EQ(touch->Enabled(), startOn) << "the raycaster's canvas is not switched";
        // With CanvasSwitcher the view's canvas follows the call. RaycasterSwitcher has no canvas
        // field, so the view must stay as it started through all three calls.
        EXPECT_EQ(view->Enabled(), c.switchesCanvas ? show : startOn);
        EXPECT_EQ(view->raycasterEnabled, startOn) << "the canvas' own raycaster is not the one switched";
        EXPECT_EQ(Marked(), show) << "handed on to the next switcher at once";
        EXPECT_EQ(screen.Lock(), nullptr) << "an instant step takes no lock";
      }
      Drop();
    }
  }
}

// The switcher's own fields are left out, so it has neither a canvas nor a raycaster to act on.
// The chain must go on to the marker regardless.
TEST_F(Switchers, InstantSwitchersWithNothingToSwitchStillHandOn) {
  for (const char* switcher : {"CanvasSwitcher", "RaycasterSwitcher"}) {
    SCOPED_TRACE(switcher);
    ECSUIScreen& screen = Make(R"({"id": "root", "name": "Root", "components": [
        {"type": "ECSUIScreen",
         "_showSwitchersChain": [{"ref": "root/)" + std::string(switcher) + R"("}, {"ref": "root/ActiveSwitcher"}]},
        {"type": ")" + std::string(switcher) + R"("},
        {"type": "ActiveSwitcher", "_screen": {"ref": "marker"}}]},
      {"id": "marker", "parent": "root", "name": "Marker", "active": false})");
    screen.Show();
    EXPECT_TRUE(Marked());
    screen.Hide();  // no hide chain: the first show switcher hides, and only it
    // The marker staying active is the proof: had Hide walked the whole show chain, ActiveSwitcher
    // would have switched it off.
    EXPECT_TRUE(Marked());
    Drop();
  }
}

// ---- AnimatedScreenSwitch ----

struct AnimParams {
  // At the 0.1 s step used by most tests the default times need 3 and 4 frames (0.25 and 0.35
  // rounded up), so a wait on the wrong one shows up as a different frame count.
  float animTime = 0.25f;
  float hideTime = 0.35f;
  // While this is false Hide plays nothing, and hideTime has no effect on the outcome.
  bool hideAnim = false;
};

// Root's show and hide chains are [AnimatedScreenSwitch, ActiveSwitcher(marker)]; the animator
// sits on its own object and starts disabled.
std::string AnimatedScreen(const AnimParams& p) {
  // std::to_string writes a float with six decimals, so 0.25 becomes 0.250000, which is a valid
  // JSON number. The animator starts disabled so that finding it enabled after Show can only be
  // the switch's doing.
  return R"({"id": "root", "name": "Root", "components": [
      {"type": "ECSUIScreen",
       "_showSwitchersChain": [{"ref": "root/AnimatedScreenSwitch"}, {"ref": "root/ActiveSwitcher"}],
       "_hideSwitchersChain": [{"ref": "root/AnimatedScreenSwitch"}, {"ref": "root/ActiveSwitcher"}]},
      {"type": "AnimatedScreenSwitch", "_anim": {"ref": "anim/Animator"}, "_showAnimKeyword": "Show",
       "_hideAnimKeyword": "Hide", "_animTime": )" +
         std::to_string(p.animTime) + R"(, "_hideTime": )" + std::to_string(p.hideTime) +
         R"(, "_hideAnim": )" + (p.hideAnim ? "true" : "false") + R"(},
      {"type": "ActiveSwitcher", "_screen": {"ref": "marker"}}]},
    {"id": "marker", "parent": "root", "name": "Marker", "active": false},
    {"id": "anim", "parent": "root", "name": "Anim", "components": [
      {"type": "Animator", "controller": {"asset": "anim/screen.json"}, "enabled": false}]})";
}

class AnimatedSwitch : public Switchers {
 protected:
  // Refreshes anim and sw for the screen just made. Both point into that screen, so they must not
  // be used after Drop until this has been called again.
  ECSUIScreen& MakeAnimated(const AnimParams& p, UpdateMode mode) {
    ECSUIScreen& screen = Make(AnimatedScreen(p));
    anim = Object("Anim")->GetComponent<Animator>();
    sw = Object("Root")->GetComponent<AnimatedScreenSwitch>();
    EXPECT_TRUE(anim && sw);
    // Set before the caller's Show, so the whole step runs on one clock.
    anim->updateMode = mode;
    return screen;
  }
  // Frames of `dt` (the step's own clock) until `time` has passed: the first frame whose total reaches it.
  static int FramesFor(float time, float dt) { return static_cast<int>(std::ceil(time / dt)); }

  Animator* anim = nullptr;
  AnimatedScreenSwitch* sw = nullptr;
};

// Follows one show through its phases. With a 0.25 s wait and 0.1 s steps, frames 1 and 2 play,
// frame 3 jumps to the end of the state, and frame 4 applies that pose, disables the animator,
// unlocks and hands on.
TEST_F(AnimatedSwitch, ShowPlaysTheStateOverItsTimeOnTheAnimatorsClock) {
  // Step clock = real dt when the animator runs unscaled, else real dt * timeScale.
  struct Case {
    const char* name;
    UpdateMode mode;
    float timeScale;
    float animTime;
  };
  constexpr float kDt = 0.1f;
  for (const Case& c : {Case{"unscaled while paused", UpdateMode::UnscaledTime, 0.f, 0.25f},
                        Case{"unscaled while slowed", UpdateMode::UnscaledTime, 0.5f, 0.45f},
                        Case{"game time", UpdateMode::Normal, 1.f, 0.25f},
                        Case{"slowed game time", UpdateMode::Normal, 0.5f, 0.27f}}) {
    SCOPED_TRACE(c.name);
    engine.GetTime().timeScale = c.timeScale;
    ECSUIScreen& screen = MakeAnimated({c.animTime, 0.35f, false}, c.mode);
    // Slowed game time steps by 0.1 * 0.5 = 0.05 s, so its 0.27 s wait takes 6 frames. The
    // unscaled case at the same timeScale still steps by 0.1 s and needs 5 frames for 0.45 s.
    const float stepDt = c.mode == UpdateMode::UnscaledTime ? kDt : kDt * c.timeScale;
    const int waitFrames = FramesFor(c.animTime, stepDt);
    // One frame is run alone below and another ends the wait, so fewer than two would make the
    // count waitFrames - 2 negative and break the phases apart.
    ASSERT_GE(waitFrames, 2);

    screen.Show();
    EXPECT_EQ(screen.Lock(), sw) << "the step holds the screen's lock";
    EXPECT_TRUE(sw->Playing());
    EXPECT_TRUE(anim->Enabled());
    EXPECT_TRUE(anim->IsInState("Show"));
    EXPECT_FLOAT_EQ(anim->NormalizedTime(), 0) << "played from its start";
    EXPECT_FALSE(Marked());

    engine.Frame(kDt);
    // The clip lasts 1 s and runs from 0 to 1, so alpha equals the step time elapsed. The fallback
    // -5 lies outside every clip's values and cannot pass for a pose.
    EXPECT_NEAR(anim->Channel("alpha", -5), stepDt, 1e-4) << "the animator plays the state";

    Frames(waitFrames - 2, kDt);
    EXPECT_LT(anim->NormalizedTime(), 1) << "still waiting";
    EXPECT_EQ(screen.Lock(), sw);
    EXPECT_FALSE(Marked());

    engine.Frame(kDt);  // the wait is over: the state jumps to its end
    EXPECT_TRUE(anim->IsInState("Show"));
    // Plain playback would have reached only about 0.3 here in the 0.25 s cases, so a value of 1
    // shows that the switch moved the state to its end.
    EXPECT_FLOAT_EQ(anim->NormalizedTime(), 1);
    EXPECT_TRUE(anim->Enabled()) << "kept one frame so the end pose is applied";
    EXPECT_EQ(screen.Lock(), sw);
    EXPECT_FALSE(Marked());

    engine.Frame(kDt);
    EXPECT_FLOAT_EQ(anim->Channel("alpha", -5), 1) << "the end pose was applied";
    EXPECT_FALSE(anim->Enabled());
    EXPECT_FALSE(sw->Playing());
    EXPECT_EQ(screen.Lock(), nullptr) << "unlocked at the end";
    EXPECT_TRUE(Marked()) << "then handed on";

    Drop();
  }
}

// Thirty frames are 3 s of real time, far beyond the 0.25 s wait, but none of it counts at
// timeScale 0.
TEST_F(AnimatedSwitch, OnGameTimeAPausedGameHoldsTheStep) {
  engine.GetTime().timeScale = 0;
  ECSUIScreen& screen = MakeAnimated({}, UpdateMode::Normal);
  screen.Show();
  Frames(30, 0.1f);
  EXPECT_TRUE(sw->Playing());
  EXPECT_LT(anim->NormalizedTime(), 1);
  EXPECT_FALSE(Marked());
  engine.GetTime().timeScale = 1;
  // The full wait is still due after the pause: 3 frames to pass 0.25 s, plus the one that applies
  // the end pose and hands on.
  Frames(FramesFor(AnimParams{}.animTime, 0.1f) + 1, 0.1f);
  EXPECT_FALSE(sw->Playing());
  EXPECT_TRUE(Marked());
}

// First completes a normal show, so that the marker is on and the animator off. The hide then has
// something to change, and any restart of the animator would be noticed.
TEST_F(AnimatedSwitch, HideWithoutItsAnimationHandsOnAtOnce) {
  ECSUIScreen& screen = MakeAnimated({}, UpdateMode::Normal);
  screen.Show();
  Frames(FramesFor(AnimParams{}.animTime, 0.1f) + 1, 0.1f);
  ASSERT_TRUE(Marked());
  ASSERT_FALSE(anim->Enabled());

  screen.Hide();
  EXPECT_FALSE(Marked()) << "the next hide switcher ran in the same call";
  EXPECT_FALSE(anim->Enabled());
  EXPECT_FALSE(sw->Playing());
  EXPECT_EQ(screen.Lock(), nullptr);
  EXPECT_TRUE(anim->IsInState("Show")) << "no hide state was played";
}

TEST_F(AnimatedSwitch, HideWithItsAnimationPlaysTheHideStateOverHideTime) {
  const AnimParams p{0.25f, 0.35f, true};
  ECSUIScreen& screen = MakeAnimated(p, UpdateMode::Normal);
  screen.Show();
  Frames(FramesFor(p.animTime, 0.1f) + 1, 0.1f);
  ASSERT_TRUE(Marked());

  screen.Hide();
  EXPECT_TRUE(anim->IsInState("Hide"));
  EXPECT_TRUE(anim->Enabled());
  EXPECT_EQ(screen.Lock(), sw);
  // Four frames cover 0.35 s. Had the step waited 0.25 s instead, it would have ended on frame 3
  // and handed on during frame 4, turning the marker off before the next check.
  Frames(FramesFor(p.hideTime, 0.1f), 0.1f);
  EXPECT_TRUE(Marked()) << "the hide waits _hideTime, not _animTime";
  EXPECT_FLOAT_EQ(anim->NormalizedTime(), 1);
  engine.Frame(0.1f);
  EXPECT_FLOAT_EQ(anim->Channel("alpha", -5), 0) << "the hide's end pose";
  EXPECT_FALSE(anim->Enabled());
  EXPECT_EQ(screen.Lock(), nullptr);
  EXPECT_FALSE(Marked());
}

TEST_F(AnimatedSwitch, HidingMidShowStopsTheShowForGood) {
  for (const bool hideAnim : {false, true}) {
    SCOPED_TRACE(hideAnim ? "animated hide" : "instant hide");
    const AnimParams p{0.5f, 0.35f, hideAnim};
    ECSUIScreen& screen = MakeAnimated(p, UpdateMode::Normal);
    // With the marker on beforehand, its being off at the end proves that the hide handed on. Left
    // inactive, it would look the same if nothing had run.
    Object("Marker")->SetActive(true);  // as if shown before
    screen.Show();
    Frames(2, 0.1f);
    ASSERT_TRUE(sw->Playing());

    screen.Hide();
    // Only the instant hide is finished at this point. The animated one has just begun its own
    // wait, so its end state is checked after the frames below.
    if (!hideAnim) {
      EXPECT_FALSE(sw->Playing()) << "the show's routine is stopped";
      EXPECT_FALSE(anim->Enabled()) << "and the animator disabled";
      EXPECT_EQ(screen.Lock(), nullptr);
    }
    // This is 9 + 2 = 11 frames. An unstopped show would need 6 from its start and the animated
    // hide needs 5, so both would have ended by now, and a surviving show would have switched the
    // marker back on.
    Frames(FramesFor(p.animTime + p.hideTime, 0.1f) + 2, 0.1f);
    EXPECT_FALSE(Marked()) << "the stopped show never hands on";
    EXPECT_FALSE(sw->Playing());
    EXPECT_FALSE(anim->Enabled());
    EXPECT_EQ(screen.Lock(), nullptr);
    Drop();
  }
}

TEST_F(AnimatedSwitch, ShowingAgainMidShowRestartsTheWait) {
  const AnimParams p{0.45f, 0.35f, false};
  ECSUIScreen& screen = MakeAnimated(p, UpdateMode::Normal);
  const int waitFrames = FramesFor(p.animTime, 0.1f);
  screen.Show();
  Frames(2, 0.1f);
  screen.Show();
  EXPECT_FLOAT_EQ(anim->NormalizedTime(), 0) << "the state starts over";
  EXPECT_TRUE(anim->Enabled());
  EXPECT_EQ(screen.Lock(), sw);
  // The wait is 5 frames and the hand-on comes on the sixth. Seven have run since the first Show,
  // so a marker that is still off means the first routine is gone, while the second is just at its
  // end pose.
  Frames(waitFrames, 0.1f);
  EXPECT_FALSE(Marked()) << "the first show's routine would have handed on by now";
  EXPECT_FLOAT_EQ(anim->NormalizedTime(), 1);
  engine.Frame(0.1f);
  EXPECT_TRUE(Marked());
  EXPECT_FALSE(anim->Enabled());
  EXPECT_EQ(screen.Lock(), nullptr);
}

TEST_F(AnimatedSwitch, StopChainStopsTheStepAndDisablesTheAnimator) {
  ECSUIScreen& screen = MakeAnimated({}, UpdateMode::Normal);
  screen.Show();
  engine.Frame(0.1f);
  sw->StopChain();
  EXPECT_FALSE(sw->Playing());
  EXPECT_FALSE(anim->Enabled());
  // Ten frames are 1 s against a 0.25 s wait, enough for a step that was still running to reach
  // the marker.
  Frames(10, 0.1f);
  EXPECT_FALSE(Marked());
  sw->StopChain();  // nothing running: harmless
  EXPECT_FALSE(anim->Enabled());
}

}  // namespace mh::switchers_test
