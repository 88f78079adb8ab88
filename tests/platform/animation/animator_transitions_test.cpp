// Transitions of an AnimatorController driven through an Animator's parameters: triggers are
// consumed by the transition that takes them, float/int/bool conditions, exit times, "any" state.
#include <gtest/gtest.h>

#include <functional>

#include "animation_scene.h"

namespace animationtest {
namespace {

constexpr float kStep = 0.125f;

// A miner: Idle, Walk on Speed, Mine while IsMining, Cheer at a Level, Shoot on a trigger from any
// state, back to Idle at the end of the (non-looping, 0.5 s) Shoot clip.
constexpr const char* kMinerController = R"({"type": "AnimatorController",
  "parameters": [
    {"name": "Speed", "type": "float", "default": 0},
    {"name": "IsMining", "type": "bool"},
    {"name": "Level", "type": "int", "default": 1},
    {"name": "Shoot", "type": "trigger"}],
  "states": [
    {"name": "Idle", "clip": {"asset": "anim/idle.json"}},
    {"name": "Walk", "clip": {"asset": "anim/idle.json"}, "speed": 2},
    {"name": "Mine", "clip": {"asset": "anim/idle.json"}},
    {"name": "Cheer"},
    {"name": "Shoot", "clip": {"asset": "anim/shoot.json"}}],
  "defaultState": "Idle",
  "transitions": [
    {"from": "any", "to": "Shoot", "conditions": [{"parameter": "Shoot", "mode": "trigger"}]},
    {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Speed", "mode": "greater", "threshold": 0.1}]},
    {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Speed", "mode": "less", "threshold": 0.1}]},
    {"from": "Idle", "to": "Mine", "conditions": [{"parameter": "IsMining", "mode": "true"}]},
    {"from": "Mine", "to": "Idle", "conditions": [{"parameter": "IsMining", "mode": "false"}]},
    {"from": "Idle", "to": "Cheer", "conditions": [{"parameter": "Level", "mode": "equals", "threshold": 3}]},
    {"from": "Cheer", "to": "Idle", "conditions": [{"parameter": "Level", "mode": "notEquals", "threshold": 3}]},
    {"from": "Shoot", "to": "Idle", "hasExitTime": true, "exitTime": 1}]})";

class TransitionsTest : public ::testing::Test {
 protected:
  TransitionsTest() {
    scene.assets.Write("anim/idle.json", R"({"type": "AnimationClip", "length": 1, "loop": true, "curves": [
      {"property": "localPosition.x", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}]})");
    scene.assets.Write("anim/shoot.json", R"({"type": "AnimationClip", "length": 0.5, "curves": [
      {"property": "localScale.x", "keys": [{"time": 0, "value": 1}, {"time": 0.5, "value": 2}]}]})");
    scene.assets.Write("anim/miner.json", kMinerController);
  }
  AnimationScene scene;
};

TEST_F(TransitionsTest, ParametersStartAtTheirDefaultsInTheDefaultState) {
  Animator& animator = scene.MakeAnimated("Miner", "anim/miner.json");
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
  EXPECT_EQ(animator.GetFloat("Speed"), 0);
  EXPECT_FALSE(animator.GetBool("IsMining"));
  EXPECT_EQ(animator.GetInteger("Level"), 1);
  EXPECT_FALSE(animator.GetTrigger("Shoot"));
}

TEST_F(TransitionsTest, ConditionsOnFloatsIntsAndBoolsMoveBetweenStates) {
  struct Case {
    const char* name;
    std::function<void(Animator&)> set;
    const char* state;  // after one frame
    std::function<void(Animator&)> unset;
  };
  const Case cases[] = {
      {"float above", [](Animator& a) { a.SetFloat("Speed", 0.5f); }, "Walk",
       [](Animator& a) { a.SetFloat("Speed", 0); }},
      {"float not above", [](Animator& a) { a.SetFloat("Speed", 0.1f); }, "Idle",
       [](Animator& a) { a.SetFloat("Speed", 0); }},
      {"bool true", [](Animator& a) { a.SetBool("IsMining", true); }, "Mine",
       [](Animator& a) { a.SetBool("IsMining", false); }},
      {"int equal", [](Animator& a) { a.SetInteger("Level", 3); }, "Cheer",
       [](Animator& a) { a.SetInteger("Level", 4); }},
      {"int not equal", [](Animator& a) { a.SetInteger("Level", 2); }, "Idle",
       [](Animator& a) { a.SetInteger("Level", 1); }},
  };
  Animator& animator = scene.MakeAnimated("Miner", "anim/miner.json");
  scene.engine.Frame(kStep);
  for (const Case& c : cases) {
    ASSERT_EQ(animator.CurrentStateName(), "Idle") << c.name;
    c.set(animator);
    scene.engine.Frame(kStep);
    EXPECT_EQ(animator.CurrentStateName(), c.state) << c.name;
    EXPECT_TRUE(animator.IsInState(c.state)) << c.name;
    // The state stays while its condition holds, and the reverse condition leads back.
    scene.Frames(3, kStep);
    EXPECT_EQ(animator.CurrentStateName(), c.state) << c.name;
    c.unset(animator);
    scene.engine.Frame(kStep);
    EXPECT_EQ(animator.CurrentStateName(), "Idle") << c.name;
  }
}

TEST_F(TransitionsTest, ANewStateStartsAtTimeZeroAndRunsAtItsOwnSpeed) {
  Animator& animator = scene.MakeAnimated("Miner", "anim/miner.json");
  scene.Frames(3, kStep);
  EXPECT_FLOAT_EQ(animator.NormalizedTime(), 3 * kStep);
  animator.SetFloat("Speed", 1);
  scene.engine.Frame(kStep);
  ASSERT_EQ(animator.CurrentStateName(), "Walk");
  EXPECT_EQ(animator.NormalizedTime(), 0);
  EXPECT_EQ(animator.GetTransform().LocalPosition().x, 0) << "the new state's pose at its start";
  scene.Frames(2, kStep);
  EXPECT_FLOAT_EQ(animator.NormalizedTime(), 2 * kStep * 2) << "Walk plays at speed 2";
  animator.speed = 0.5f;
  scene.engine.Frame(kStep);
  EXPECT_FLOAT_EQ(animator.NormalizedTime(), 2 * kStep * 2 + kStep * 2 * 0.5f) << "the animator's speed multiplies";
}

TEST(StateSpeedParameterTest, AStateNamingAFloatParameterPlaysAtItsValueAsItChanges) {
  AnimationScene scene;
  scene.assets.Write("anim/walk.json", R"({"type": "AnimationClip", "length": 1, "loop": true, "curves": [
    {"property": "localPosition.x", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}]})");
  scene.assets.Write("anim/walker.json", R"({"type": "AnimatorController",
    "parameters": [{"name": "speed", "type": "float", "default": 1}],
    "states": [{"name": "Walk", "clip": {"asset": "anim/walk.json"}, "speed": 2, "speedParameter": "speed"}]})");
  Animator& animator = scene.MakeAnimated("Walker", "anim/walker.json");
  // The parameter's value for the next frame, and the normalised time after it: the state's own
  // speed (2) times the value, times the animator's speed.
  struct Case {
    float value;
    float animatorSpeed;
    float normalized;
  };
  const Case cases[] = {
      {1, 1, 2 * kStep},                          // the default
      {0.5f, 1, 2 * kStep + kStep},               // a slow walk plays slower
      {0, 1, 3 * kStep},                          // standing: the pose holds
      {0.25f, 2, 3 * kStep + kStep},              // both speeds multiply
      {-1, 1, 4 * kStep - 2 * kStep},             // backwards
  };
  for (const Case& c : cases) {
    animator.SetFloat("speed", c.value);
    animator.speed = c.animatorSpeed;
    scene.engine.Frame(kStep);
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), c.normalized) << "speed " << c.value;
  }
  EXPECT_FLOAT_EQ(animator.GetTransform().LocalPosition().x, 2 * kStep);
}

TEST_F(TransitionsTest, ATriggerTakesItsTransitionOnceAndIsConsumed) {
  Animator& animator = scene.MakeAnimated("Miner", "anim/miner.json");
  scene.engine.Frame(kStep);
  animator.SetTrigger("Shoot");
  EXPECT_TRUE(animator.GetTrigger("Shoot"));
  scene.engine.Frame(kStep);
  EXPECT_EQ(animator.CurrentStateName(), "Shoot");
  EXPECT_FALSE(animator.GetTrigger("Shoot")) << "consumed by the transition";
  scene.engine.Frame(kStep);
  EXPECT_FLOAT_EQ(animator.NormalizedTime(), kStep / 0.5f) << "not re-entered: it plays on";

  // The exit time brings it back to Idle, and with the trigger consumed it stays there.
  scene.Frames(3, kStep);
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
  scene.Frames(8, kStep);
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

TEST_F(TransitionsTest, ATriggerNoTransitionTakesStaysSetUntilReset) {
  Animator& animator = scene.MakeAnimated("Miner", "anim/miner.json");
  animator.SetTrigger("Shoot");
  scene.engine.Frame(kStep);
  ASSERT_EQ(animator.CurrentStateName(), "Shoot");
  // In Shoot the "any" transition does not re-enter Shoot, so a second trigger waits.
  animator.SetTrigger("Shoot");
  scene.engine.Frame(kStep);
  EXPECT_TRUE(animator.GetTrigger("Shoot"));
  animator.ResetTrigger("Shoot");
  EXPECT_FALSE(animator.GetTrigger("Shoot"));
  scene.Frames(6, kStep);
  EXPECT_EQ(animator.CurrentStateName(), "Idle") << "a reset trigger does not fire later";
}

TEST_F(TransitionsTest, AnExitTimeTransitionWaitsForItsNormalisedTime) {
  Animator& animator = scene.MakeAnimated("Miner", "anim/miner.json");
  animator.Play("Shoot");
  // 0.5 s clip at 0.125 s a frame: normalised time 1 after the fourth frame.
  for (int frame = 1; frame <= 3; ++frame) {
    scene.engine.Frame(kStep);
    EXPECT_EQ(animator.CurrentStateName(), "Shoot") << "frame " << frame;
    EXPECT_FLOAT_EQ(animator.GetTransform().LocalScale().x, 1 + 0.25f * static_cast<float>(frame)) << "frame " << frame;
  }
  scene.engine.Frame(kStep);
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
  EXPECT_EQ(animator.NormalizedTime(), 0);
  // Idle does not drive the scale: it keeps the end of Shoot, which was posed before leaving.
  EXPECT_EQ(animator.GetTransform().LocalScale().x, 2);
}

TEST_F(TransitionsTest, AnyStateTransitionsComeFirst) {
  Animator& animator = scene.MakeAnimated("Miner", "anim/miner.json");
  scene.engine.Frame(kStep);
  animator.SetFloat("Speed", 1);  // Idle -> Walk holds too
  animator.SetTrigger("Shoot");
  scene.engine.Frame(kStep);
  EXPECT_EQ(animator.CurrentStateName(), "Shoot");
  EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 1) << "floats are not consumed";
}

}  // namespace
}  // namespace animationtest
