// Animation events: each fires once every time playback passes its time, on every component of
// the animated object that exposes the method: none skipped on a long frame, none twice, again
// on every loop.
#include <gtest/gtest.h>

#include "animation_scene.h"
#include "platform/log/log.h"

namespace animationtest {
namespace {

// Plays small JSON clips on an Animator for a chosen number of frames and compares the calls
// recorded by a MethodCounter on the same object with the events that time should cover. Event
// times are set against the frame length: between frame ends, exactly on one, or several within a
// single frame. Call counts show lost or repeated events, and the recorded order shows their
// sequence across passes. The last two cases cover which components receive an event and what
// happens when a handler changes state while events are being fired.
TEST(AnimationEventsTest, ALoopingClipFiresEachEventOncePerPass) {
  AnimationScene scene;
  // Times that no 1/60 frame boundary lands on, and one at the start of every pass.
  scene.assets.Write("anim/walk.json", R"({"type": "AnimationClip", "length": 1, "loop": true,
    "events": [{"time": 0.77, "method": "Land"}, {"time": 0, "method": "Begin"}, {"time": 0.31, "method": "Step"}]})");
  scene.assets.Write("anim/walk_controller.json", SingleStateController("anim/walk.json"));
  Animator& animator = scene.MakeAnimated("Walker", "anim/walk_controller.json");
  auto& counter = animator.Owner().AddComponent<MethodCounter>(std::vector<std::string>{"Begin", "Step", "Land"});

  struct Case {
    int frames;  // of 1/60 s, from the start
    int begin, step, land;
  };
  // 0.5 s, 1.5 s, 2.5 s: passes start at 0, 1, 2.
  const Case cases[] = {{30, 1, 1, 0}, {90, 2, 2, 1}, {150, 3, 3, 2}};
  // Frame counts in the table are totals from the start, so each case runs only the difference:
  // 30, then 60, then 60.
  int done = 0;
  for (const Case& c : cases) {
    scene.Frames(c.frames - done, 1.f / 60);
    done = c.frames;
    EXPECT_EQ(counter.calls["Begin"], c.begin) << c.frames << " frames";
    EXPECT_EQ(counter.calls["Step"], c.step) << c.frames << " frames";
    EXPECT_EQ(counter.calls["Land"], c.land) << c.frames << " frames";
  }
  // The clip lists Land first, yet it comes last in each pass, so events fire by time and not by
  // file order. The eight entries are the last case's 3 + 3 + 2; the third Land, at 2.77 s, is
  // still ahead.
  const std::vector<std::string> order{"Begin", "Step", "Land", "Begin", "Step", "Land", "Begin", "Step"};
  EXPECT_EQ(counter.order, order);
}

TEST(AnimationEventsTest, ALongFrameFiresEveryPassItCoversInOrder) {
  AnimationScene scene;
  scene.assets.Write("anim/flicker.json", R"({"type": "AnimationClip", "length": 0.1, "loop": true,
    "events": [{"time": 0.02, "method": "On"}, {"time": 0.07, "method": "Off"}]})");
  scene.assets.Write("anim/flicker_controller.json", SingleStateController("anim/flicker.json"));
  Animator& animator = scene.MakeAnimated("Torch", "anim/flicker_controller.json");
  auto& counter = animator.Owner().AddComponent<MethodCounter>(std::vector<std::string>{"On", "Off"});

  scene.engine.Frame(0.3f);  // three whole passes in one frame
  EXPECT_EQ(counter.order, (std::vector<std::string>{"On", "Off", "On", "Off", "On", "Off"}));
  scene.engine.Frame(0.03f);  // 0.33: into the fourth pass, past its On only
  // The fourth pass starts at 0.3, so its On is due at 0.32 and its Off at 0.37.
  EXPECT_EQ(counter.calls["On"], 4);
  EXPECT_EQ(counter.calls["Off"], 3);
}

TEST(AnimationEventsTest, AnEventOnAFrameBoundaryFiresOnceAndANonLoopingClipFiresOnce) {
  AnimationScene scene;
  scene.assets.Write("anim/fire.json", R"({"type": "AnimationClip", "length": 0.5,
    "events": [{"time": 0.25, "method": "Shoot"}, {"time": 0.5, "method": "Done"}]})");
  scene.assets.Write("anim/fire_controller.json", SingleStateController("anim/fire.json"));
  Animator& animator = scene.MakeAnimated("Tower", "anim/fire_controller.json");
  auto& counter = animator.Owner().AddComponent<MethodCounter>(std::vector<std::string>{"Shoot", "Done"});

  // 0.125 s frames end exactly on 0.25 and 0.5.
  scene.engine.Frame(0.125f);
  EXPECT_EQ(counter.calls["Shoot"], 0);
  // This frame ends exactly on the event, which belongs to it; the next frame starts at the same
  // time and must leave it out.
  scene.engine.Frame(0.125f);
  EXPECT_EQ(counter.calls["Shoot"], 1);
  scene.engine.Frame(0.125f);
  EXPECT_EQ(counter.calls["Shoot"], 1) << "the frame that starts on it does not fire it again";
  // The first of these frames reaches 0.5 and fires Done; the other nine run beyond the end
  // without firing it again.
  scene.Frames(10, 0.125f);  // held at the end from here on
  EXPECT_EQ(counter.calls["Shoot"], 1);
  EXPECT_EQ(counter.calls["Done"], 1);

  // Playing the state again is a new pass.
  animator.Play("Idle", 0, 0);
  // Four frames cover 0.5 s from the restart, so both events come due once more, Done on the last
  // of them.
  scene.Frames(4, 0.125f);
  EXPECT_EQ(counter.calls["Shoot"], 2);
  EXPECT_EQ(counter.calls["Done"], 2);
}

TEST(AnimationEventsTest, EveryComponentThatExposesTheMethodIsCalledAndAMissingMethodWarnsOnce) {
  AnimationScene scene;
  scene.assets.Write("anim/hit.json", R"({"type": "AnimationClip", "length": 0.25, "loop": true,
    "events": [{"time": 0.1, "method": "Hit"}, {"time": 0.2, "method": "Hti"}]})");
  scene.assets.Write("anim/hit_controller.json", SingleStateController("anim/hit.json"));
  Animator& animator = scene.MakeAnimated("Golem", "anim/hit_controller.json");
  auto& first = animator.Owner().AddComponent<MethodCounter>(std::vector<std::string>{"Hit"});
  // Sits between the two receivers, so a search that gave up at a component without the method
  // would miss the second one.
  auto& other = animator.Owner().AddComponent<MethodCounter>(std::vector<std::string>{"Other"});
  auto& second = animator.Owner().AddComponent<MethodCounter>(std::vector<std::string>{"Other", "Hit"});
  SceneObject& child = scene.MakeChild(animator.Owner(), "Fist");
  auto& onChild = child.AddComponent<MethodCounter>(std::vector<std::string>{"Hit"});

  log::ScopedLogCapture capture;
  scene.Frames(8, 0.125f);  // 1 s: four passes
  EXPECT_EQ(first.calls["Hit"], 4);
  EXPECT_EQ(second.calls["Hit"], 4);
  // Checked with empty() because reading calls["Hit"] on the map would itself insert an entry of
  // 0.
  EXPECT_TRUE(other.calls.empty());
  EXPECT_TRUE(onChild.calls.empty()) << "events reach the animator's own object only";
  // The event without a receiver comes due in each of the four passes, yet is reported once.
  EXPECT_EQ(capture.Count("\"Hti\""), 1);
  EXPECT_TRUE(capture.Contains("\"Hti\"", log::Level::Warning));
}

TEST(AnimationEventsTest, AHandlerThatJumpsToAStateEndsTheRestOfThePass) {
  AnimationScene scene;
  scene.assets.Write("anim/strike.json", R"({"type": "AnimationClip", "length": 1,
    "events": [{"time": 0.1, "method": "Strike"}, {"time": 0.2, "method": "Follow"}]})");
  scene.assets.Write("anim/still.json", R"({"type": "AnimationClip", "length": 1})");
  scene.assets.Write("anim/strike_controller.json", R"({"type": "AnimatorController", "states": [
    {"name": "Strike", "clip": {"asset": "anim/strike.json"}}, {"name": "Recoil", "clip": {"asset": "anim/still.json"}}],
    "transitions": [{"from": "Recoil", "to": "Strike", "hasExitTime": true, "exitTime": 0}]})");
  Animator& animator = scene.MakeAnimated("Knight", "anim/strike_controller.json");
  auto& counter = animator.Owner().AddComponent<MethodCounter>(std::vector<std::string>{"Strike", "Follow"});
  // Runs inside the animator's own update, while Follow at 0.2 is still due in the same 0.3 s
  // frame.
  counter.onCall = [&](const std::string& method) {
    if (method == "Strike") animator.Play("Recoil");
  };
  scene.engine.Frame(0.3f);
  EXPECT_EQ(counter.order, std::vector<std::string>{"Strike"});
  // The transition out of Recoil has exit time 0, so checking transitions again in this frame
  // would already lead back to Strike, and spending the rest of the frame on Recoil would move its
  // time off 0.
  EXPECT_EQ(animator.CurrentStateName(), "Recoil");
  EXPECT_EQ(animator.NormalizedTime(), 0) << "the jump stands: no transition or advance after it";
  scene.engine.Frame(0.05f);
  EXPECT_EQ(animator.CurrentStateName(), "Strike") << "the next update goes on from the jump";
}

}  // namespace
}  // namespace animationtest
