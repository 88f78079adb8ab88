// The Animator as the game drives it: update modes under a paused game clock, enabling, unknown
// names that warn once, and the component's authored fields.
#include <gtest/gtest.h>

#include "animation_scene.h"
#include "platform/content/content_error.h"
#include "platform/log/log.h"

namespace animationtest {
namespace {

// Drives Animators through their public calls and fields against one small menu controller, and
// reads back state, time, parameters and the posed x position. Time is counted in exact steps of
// 0.125 s, so a frozen, slowed or disabled animator shows up as a missing number of steps. Log
// capture checks that mistakes are reported once and leave playback alone. The last two tests
// build the component from a scene file instead, once with valid fields and once with a bad one.
constexpr float kStep = 0.125f;

class AnimatorParametersTest : public ::testing::Test {
 protected:
  // The assets are written before a test loads the controller. The clip moves x from 0 to 1 in one
  // second, so x equals the normalised time until the first wrap, after eight steps.
  AnimatorParametersTest() {
    scene.assets.Write("anim/slide.json", R"({"type": "AnimationClip", "length": 1, "loop": true, "curves": [
      {"property": "localPosition.x", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}]})");
    scene.assets.Write("anim/menu.json", R"({"type": "AnimatorController",
      "parameters": [{"name": "Speed", "type": "float", "default": 2.5}, {"name": "Show", "type": "trigger"}],
      "states": [{"name": "Idle", "clip": {"asset": "anim/slide.json"}}, {"name": "Show"}],
      "transitions": [{"from": "any", "to": "Show", "conditions": [{"parameter": "Show", "mode": "trigger"}]}]})");
  }
  AnimationScene scene;
};

TEST_F(AnimatorParametersTest, UnscaledAnimatorsRunWhileGameTimeIsFrozen) {
  Animator& game = scene.MakeAnimated("Hero", "anim/menu.json");
  Animator& ui = scene.MakeAnimated("PauseMenu", "anim/menu.json");
  ui.updateMode = UpdateMode::UnscaledTime;
  scene.Frames(2, kStep);
  ASSERT_FLOAT_EQ(game.NormalizedTime(), 2 * kStep);
  ASSERT_FLOAT_EQ(ui.NormalizedTime(), 2 * kStep);

  scene.engine.GetTime().timeScale = 0;  // the pause menu opens
  // The unscaled animator goes on from 0.25 to 0.625 while the other stays at 0.25.
  scene.Frames(3, kStep);
  EXPECT_FLOAT_EQ(game.NormalizedTime(), 2 * kStep);
  EXPECT_FLOAT_EQ(game.GetTransform().LocalPosition().x, 2 * kStep);
  EXPECT_FLOAT_EQ(ui.NormalizedTime(), 5 * kStep);
  EXPECT_FLOAT_EQ(ui.GetTransform().LocalPosition().x, 5 * kStep);

  scene.engine.GetTime().timeScale = 0.5f;  // slow motion reaches game animators only
  // Game time gains 2 * 0.125 * 0.5 = 0.125 s, one step in all, while the unscaled animator gains
  // both; neither reaches the wrap at 1.
  scene.Frames(2, kStep);
  EXPECT_FLOAT_EQ(game.NormalizedTime(), 3 * kStep);
  EXPECT_FLOAT_EQ(ui.NormalizedTime(), 7 * kStep);
}

TEST_F(AnimatorParametersTest, ADisabledAnimatorHoldsItsPose) {
  Animator& animator = scene.MakeAnimated("Hero", "anim/menu.json");
  scene.Frames(2, kStep);
  animator.SetEnabled(false);
  scene.Frames(3, kStep);
  EXPECT_FLOAT_EQ(animator.NormalizedTime(), 2 * kStep);
  EXPECT_FLOAT_EQ(animator.GetTransform().LocalPosition().x, 2 * kStep);
  animator.SetEnabled(true);
  // Time spent disabled is not made up: this frame goes from 0.25 to 0.375, not to 0.75.
  scene.engine.Frame(kStep);
  EXPECT_FLOAT_EQ(animator.GetTransform().LocalPosition().x, 3 * kStep);
}

TEST_F(AnimatorParametersTest, UnknownNamesWarnOncePerNameAndChangeNothing) {
  Animator& first = scene.MakeAnimated("Miner1", "anim/menu.json");
  Animator& second = scene.MakeAnimated("Miner2", "anim/menu.json");  // shares the controller
  // Both animators repeat the same mistakes for five frames, so a warning kept per animator or per
  // call would be counted more than once.
  log::ScopedLogCapture capture;
  for (int frame = 0; frame < 5; ++frame) {
    for (Animator* a : {&first, &second}) {
      a->SetFloat("Sped", 1);
      EXPECT_EQ(a->GetFloat("Sped"), 0);
      a->SetTrigger("Shwo");
      a->Play("Hdie");
      // Asks for the same unknown name as the Play above; both uses share one warning.
      EXPECT_FALSE(a->IsInState("Hdie"));
      a->SetBool("Speed", true);  // a float used as a bool
    }
    scene.engine.Frame(kStep);
  }
  for (const char* name : {"\"Sped\"", "\"Shwo\"", "\"Hdie\""}) {
    EXPECT_EQ(capture.Count(name), 1) << name;
    EXPECT_TRUE(capture.Contains(name, log::Level::Warning)) << name;
  }
  EXPECT_EQ(capture.Count("SetBool on animator parameter \"Speed\""), 1);
  EXPECT_TRUE(capture.Contains("anim/menu.json")) << "the warning names the controller";
  EXPECT_FLOAT_EQ(first.GetFloat("Speed"), 2.5f) << "the mistyped set changed nothing";
  EXPECT_EQ(first.CurrentStateName(), "Idle");
  // Five full steps show that the failed Play calls did not restart Idle.
  EXPECT_FLOAT_EQ(first.NormalizedTime(), 5 * kStep);
}

TEST_F(AnimatorParametersTest, AnAnimatorWithoutControllerWarnsOnceAndChangingItRebinds) {
  SceneObject& object = scene.engine.CreateObject("Blank");
  Animator& animator = object.AddComponent<Animator>();
  log::ScopedLogCapture capture;
  animator.SetTrigger("Show");
  animator.Play("Show");
  scene.Frames(2, kStep);
  EXPECT_EQ(animator.CurrentStateName(), "");
  // Two calls and two frames without a controller add up to one message.
  EXPECT_EQ(capture.Count("has no controller"), 1);

  animator.controller = &scene.engine.Assets().Load<AnimatorController>("anim/menu.json");
  // Read before another frame has run, so the new controller has to be bound on demand and not by
  // the next update.
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
  EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 2.5f) << "defaults are taken on binding";
  animator.SetTrigger("Show");
  scene.engine.Frame(kStep);
  EXPECT_EQ(animator.CurrentStateName(), "Show");
}

TEST_F(AnimatorParametersTest, TheComponentReadsItsAuthoredFields) {
  scene.assets.Write("scenes/s0.json", R"({"objects": [{"id": "menu", "name": "Menu", "components": [
    {"type": "Animator", "controller": {"asset": "anim/menu.json"}, "speed": 2, "updateMode": "unscaledTime"}]}]})");
  scene.assets.WriteScenes(1);
  scene.engine.LoadSceneNow(0);
  std::vector<SceneObject*> objects = scene.engine.AllObjects();
  ASSERT_EQ(objects.size(), 1u);
  auto* animator = objects[0]->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  // Compares addresses: loading the same path again must give back the object the component
  // already holds.
  EXPECT_EQ(animator->controller.Get(), &scene.engine.Assets().Load<AnimatorController>("anim/menu.json"));
  EXPECT_EQ(animator->speed, 2);
  EXPECT_EQ(animator->updateMode, UpdateMode::UnscaledTime);
  // With game time frozen, reaching 2 * 0.125 after one frame needs both the unscaled mode and the
  // speed of 2 to take effect.
  scene.engine.GetTime().timeScale = 0;
  scene.engine.Frame(kStep);
  EXPECT_FLOAT_EQ(animator->NormalizedTime(), 2 * kStep);
}

TEST_F(AnimatorParametersTest, ABadAuthoredUpdateModeNamesTheField) {
  scene.assets.Write("scenes/s0.json", R"({"objects": [{"id": "menu", "components": [
    {"type": "Animator", "controller": {"asset": "anim/menu.json"}, "updateMode": "realtime"}]}]})");
  scene.assets.WriteScenes(1);
  // Caught by hand because the test checks where the error points, not just that one is thrown.
  try {
    scene.engine.LoadSceneNow(0);
    FAIL() << "expected a content error";
  } catch (const content::ContentError& error) {
    EXPECT_EQ(error.File(), "scenes/s0.json");
    // The path counts array entries from 0 and leads to the field itself, not just to its
    // component.
    EXPECT_EQ(error.JsonPath(), "/objects/0/components/0/updateMode");
  }
}

}  // namespace
}  // namespace animationtest
