// Clips applied by an Animator: curves move transform properties of the object and its children
// along their keyframes, loops wrap, non-looping clips hold their end, Play jumps to a normalised
// time, and channels carry floats for other components.
#include <gtest/gtest.h>

#include "animation_scene.h"
#include "platform/animation/animation_curve.h"
#include "platform/log/log.h"

namespace animationtest {
namespace {

// Plays clips frame by frame and compares the transforms and channels they drive with values
// worked out from the keyframes. Most tests write a clip, wrap it in a controller, make an
// animated object and then step the engine, so the path from JSON through the Animator to the pose
// is covered as a whole. One test evaluates AnimationCurve directly, without an engine, to pin
// down what happens at, between and outside the keys. The tests also check what must stay
// untouched: other axes, other objects, and curves next to one that cannot be bound.
constexpr float kStep = 0.125f;  // exact in binary, so frame times land on the table's times

TEST(ClipPlaybackTest, AChildScaleFollowsTheKeyframesAndHoldsTheEnd) {
  AnimationScene scene;
  scene.assets.Write("anim/grow.json", R"({"type": "AnimationClip", "length": 1, "curves": [
    {"path": "Body/Arm", "property": "localScale.y",
     "keys": [{"time": 0, "value": 1}, {"time": 0.5, "value": 3}, {"time": 1, "value": 2}]}]})");
  scene.assets.Write("anim/grow_controller.json", SingleStateController("anim/grow.json"));
  Animator& animator = scene.MakeAnimated("Miner", "anim/grow_controller.json");
  // The children are made after the animator got its controller, so the path Body/Arm has to be
  // resolved by name no earlier than the first frame.
  SceneObject& body = scene.MakeChild(animator.Owner(), "Body");
  SceneObject& arm = scene.MakeChild(body, "Arm");

  // Time after the frame, and the value on the line between the keys around it.
  struct Case {
    float time;
    float scaleY;
  };
  // At 0.125 s, a quarter of the first segment, the scale is 1 + 2 * 0.25 = 1.5; at 0.75 s,
  // halfway through the second, it is 3 - 1 * 0.5 = 2.5.
  const Case cases[] = {
      {0.125f, 1 + (3 - 1) * 0.25f},
      {0.25f, 1 + (3 - 1) * 0.5f},
      {0.375f, 1 + (3 - 1) * 0.75f},
      {0.5f, 3},
      {0.75f, 3 + (2 - 3) * 0.5f},
      {1.f, 2},
      {1.25f, 2},  // held at the end: the clip does not loop
  };
  float time = 0;
  for (const Case& c : cases) {
    // Cases may be several frames apart: 0.5 to 0.75 takes two. The sum of steps is exact, so the
    // loop stops on the case's time and not one frame late.
    while (time < c.time) {
      scene.engine.Frame(kStep);
      time += kStep;
    }
    EXPECT_FLOAT_EQ(arm.GetTransform().LocalScale().y, c.scaleY) << "at " << c.time;
    // Normalised time goes on past 1 although the pose is held: the last case reads 1.25.
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), c.time) << "at " << c.time;
  }
  // Only the driven property of the driven object moved.
  EXPECT_EQ(arm.GetTransform().LocalScale().x, 1);
  EXPECT_EQ(arm.GetTransform().LocalScale().z, 1);
  // Body is only a step on the path to Arm, so it keeps its own scale.
  EXPECT_EQ(body.GetTransform().LocalScale(), Vec3::One());
  EXPECT_EQ(animator.GetTransform().LocalScale(), Vec3::One());
}

TEST(ClipPlaybackTest, ALoopingClipWrapsAndCountsPassesInNormalisedTime) {
  AnimationScene scene;
  scene.assets.Write("anim/bob.json", R"({"type": "AnimationClip", "length": 2, "loop": true, "curves": [
    {"property": "localPosition.x", "keys": [{"time": 0, "value": 0}, {"time": 2, "value": 8}]}]})");
  scene.assets.Write("anim/bob_controller.json", SingleStateController("anim/bob.json"));
  Animator& animator = scene.MakeAnimated("Gem", "anim/bob_controller.json");
  Transform& transform = animator.GetTransform();

  struct Case {
    int frames;  // of kStep each, from the start
    float x;     // 4 per second, back to 0 at each pass
    float normalized;
  };
  // Sixteen frames are 2 s, one full pass: x is back at 0, not at the end value 8, while
  // normalised time reads 1. After 36 frames, 4.5 s, the clip is 0.5 s into its third pass, so x
  // is 2 and the time 2.25.
  const Case cases[] = {
      {4, 2, 0.25f}, {15, 7.5f, 0.9375f}, {16, 0, 1}, {20, 2, 1.25f}, {36, 2, 2.25f},
  };
  int done = 0;
  for (const Case& c : cases) {
    scene.Frames(c.frames - done, kStep);
    done = c.frames;
    EXPECT_FLOAT_EQ(transform.LocalPosition().x, c.x) << "after " << c.frames << " frames";
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), c.normalized) << "after " << c.frames << " frames";
  }
}

TEST(ClipPlaybackTest, PlayJumpsToANormalisedTimeOfAState) {
  AnimationScene scene;
  scene.assets.Write("anim/slide.json", R"({"type": "AnimationClip", "length": 2, "curves": [
    {"property": "localPosition.y", "keys": [{"time": 0, "value": 0}, {"time": 2, "value": 100}]}]})");
  scene.assets.Write("anim/rest.json", R"({"type": "AnimationClip", "length": 1, "curves": [
    {"property": "localPosition.y", "keys": [{"time": 0, "value": -5}]}]})");
  scene.assets.Write("anim/panel.json", R"({"type": "AnimatorController", "defaultState": "Rest", "states": [
    {"name": "Rest", "clip": {"asset": "anim/rest.json"}},
    {"name": "Slide", "clip": {"asset": "anim/slide.json"}}]})");
  Animator& animator = scene.MakeAnimated("Panel", "anim/panel.json");
  scene.Frames(3, kStep);
  EXPECT_EQ(animator.CurrentStateName(), "Rest");
  // A curve with a single key gives that value at any time, so Rest holds y at -5.
  EXPECT_EQ(animator.GetTransform().LocalPosition().y, -5);

  // The jumps go backwards as well as forwards, and from the second one on Slide is already the
  // current state, so Play must move the time even then.
  for (float normalized : {0.5f, 0.25f, 0.75f, 0.f}) {
    animator.Play("Slide", 0, normalized);
    EXPECT_TRUE(animator.IsInState("Slide"));
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), normalized);
    scene.engine.Frame(kStep);  // the state goes on from there
    // One frame is 0.125 s of a 2 s clip, or 0.0625 in normalised time: from 0.5 it reaches
    // 0.5625, where y is 56.25.
    float expected = normalized + kStep / 2;
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), expected) << normalized;
    EXPECT_FLOAT_EQ(animator.GetTransform().LocalPosition().y, 100 * expected) << normalized;
  }
}

TEST(ClipPlaybackTest, EulerCurvesTurnPastNinetyDegreesAndKeepTheOtherAxes) {
  AnimationScene scene;
  scene.assets.Write("anim/flip.json", R"({"type": "AnimationClip", "length": 1, "curves": [
    {"property": "localEulerAngles.x", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 180}]}]})");
  scene.assets.Write("anim/flip_controller.json", SingleStateController("anim/flip.json"));
  Animator& animator = scene.MakeAnimated("Coin", "anim/flip_controller.json");
  // The curve drives x only, so the 30 degrees about y must survive from here through each frame.
  animator.GetTransform().SetLocalRotation(Quat::Euler({0, 30, 0}));

  for (int frame = 1; frame <= 8; ++frame) {
    scene.engine.Frame(kStep);
    Quat expected = Quat::Euler({180 * kStep * static_cast<float>(frame), 30, 0});
    // Each frame adds 22.5 degrees and the fifth goes past 90. From there the same rotation can be
    // read back as different Euler angles, so rotated vectors are compared instead of angles.
    Vec3 got = animator.GetTransform().LocalRotation() * Vec3::Forward();
    Vec3 want = expected * Vec3::Forward();
    EXPECT_NEAR(Distance(got, want), 0, 1e-4f) << "frame " << frame;
    // Forward alone would not show a twist about itself; a second axis pins down the whole
    // rotation.
    Vec3 gotUp = animator.GetTransform().LocalRotation() * Vec3::Up();
    EXPECT_NEAR(Distance(gotUp, expected * Vec3::Up()), 0, 1e-4f) << "frame " << frame;
  }
}

TEST(ClipPlaybackTest, ChannelsCarryAnimatedFloatsForOtherComponents) {
  AnimationScene scene;
  scene.assets.Write("anim/fade.json", R"({"type": "AnimationClip", "curves": [
    {"channel": "alpha", "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 1}]},
    {"channel": "tint.r", "interpolation": "smooth", "keys": [{"time": 0, "value": 1}, {"time": 0.5, "value": 0}]}]})");
  scene.assets.Write("anim/fade_controller.json", SingleStateController("anim/fade.json"));
  Animator& animator = scene.MakeAnimated("Banner", "anim/fade_controller.json");
  // A channel has no value until a frame has played the clip; until then a read gives back the
  // caller's fallback.
  EXPECT_FALSE(animator.HasChannel("alpha"));
  EXPECT_EQ(animator.Channel("alpha", -1), -1);

  scene.engine.Frame(kStep);
  EXPECT_TRUE(animator.HasChannel("alpha"));
  EXPECT_FLOAT_EQ(animator.Channel("alpha"), 0.25f);
  // Eased: slower than the straight line near the start of the segment.
  EXPECT_GT(animator.Channel("tint.r"), 0.75f);
  EXPECT_LT(animator.Channel("tint.r"), 1);
  // The fourth frame ends at 0.5 s, on the last key of both curves.
  scene.Frames(3, kStep);
  EXPECT_FLOAT_EQ(animator.Channel("alpha"), 1);
  EXPECT_FLOAT_EQ(animator.Channel("tint.r"), 0);
  EXPECT_EQ(animator.Channel("unknown", 7), 7);
}

TEST(AnimationCurveTest, LinearAndSmoothSegmentsMeetTheKeysAndStayBetweenThem) {
  // The two keys at time 1 split the curve: the first segment rises towards 6, and the next one
  // starts from 10 and falls to 0.
  const std::vector<Keyframe> keys{{0, 2}, {1, 6}, {1, 10}, {3, 0}};
  const AnimationCurve linear(keys, Interpolation::Linear);
  const AnimationCurve smooth(keys, Interpolation::Smooth);
  for (const AnimationCurve* curve : {&linear, &smooth}) {
    EXPECT_EQ(curve->Evaluate(-1), 2) << "before the first key";
    EXPECT_EQ(curve->Evaluate(0), 2);
    EXPECT_EQ(curve->Evaluate(1), 10) << "two keys at one time make a step";
    EXPECT_EQ(curve->Evaluate(3), 0);
    EXPECT_EQ(curve->Evaluate(9), 0) << "after the last key";
    EXPECT_FLOAT_EQ(curve->Evaluate(2), 5) << "half way along a segment";
  }
  EXPECT_FLOAT_EQ(linear.Evaluate(0.25f), 3);
  // Smooth eases in and out: behind the line early in a rising segment, ahead of it late.
  EXPECT_LT(smooth.Evaluate(0.25f), 3);
  // The straight line is at 2 + 4 * 0.75 = 5 here.
  EXPECT_GT(smooth.Evaluate(0.75f), 5);
  float previous = smooth.Evaluate(0);
  // Ends at 0.95, because at 1 the curve steps to 10 and would break the upper limit of 6.
  for (int i = 1; i < 20; ++i) {  // inside the first segment
    float v = smooth.Evaluate(static_cast<float>(i) / 20);
    EXPECT_GE(v, previous) << "monotonic between rising keys";
    EXPECT_LE(v, 6.f);
    previous = v;
  }
}

TEST(ClipPlaybackTest, AMissingChildPathWarnsOnceAndTheRestStillPlays) {
  AnimationScene scene;
  scene.assets.Write("anim/wave.json", R"({"type": "AnimationClip", "length": 1, "loop": true, "curves": [
    {"path": "Hand", "property": "localPosition.z", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]},
    {"property": "localPosition.x", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 4}]}]})");
  scene.assets.Write("anim/wave_controller.json", SingleStateController("anim/wave.json"));
  // Opened before the animator is made, so the warning is caught whether it comes on binding or on
  // the first frame.
  log::ScopedLogCapture capture;
  Animator& animator = scene.MakeAnimated("Guard", "anim/wave_controller.json");
  scene.Frames(10, kStep);
  EXPECT_EQ(capture.Count("\"Hand\""), 1);
  // Ten frames are 1.25 s, a quarter into the second pass: the curve on the object itself runs on
  // through the wrap, and the lost path is not reported again.
  EXPECT_FLOAT_EQ(animator.GetTransform().LocalPosition().x, 4 * 0.25f);
}

}  // namespace
}  // namespace animationtest
