// Animation content: the three content names, and bad clips or controllers failing at load with
// the file and the JSON path of the fault.
#include <gtest/gtest.h>

#include <string>

#include "animation_scene.h"
#include "platform/content/content_error.h"

namespace animationtest {
namespace {

using content::ContentError;

// A small valid clip for tests whose subject is something else, such as a controller that needs a
// clip to point at.
constexpr const char* kGoodClip = R"({"type": "AnimationClip", "length": 1, "curves": [
  {"property": "localScale.x", "keys": [{"time": 0, "value": 1}]}]})";

TEST(AnimationContentTest, TheThreeNamesAreRegisteredAndAGoodControllerLoads) {
  AnimationScene scene;
  EXPECT_TRUE(scene.engine.Registry().HasComponent("Animator"));
  // Written before the controller is loaded, because loading the controller also loads the clips
  // its states name.
  scene.assets.Write("anim/clip.json", kGoodClip);
  // One parameter of each type, one state with a clip and one without. The default state is the
  // second one, so a loader that simply took the first would be caught.
  scene.assets.Write("anim/c.json", R"({"type": "AnimatorController",
    "parameters": [{"name": "Speed", "type": "float", "default": 1.5}, {"name": "Hits", "type": "int", "default": 3},
                   {"name": "On", "type": "bool", "default": true}, {"name": "Go", "type": "trigger"}],
    "states": [{"name": "A", "clip": {"asset": "anim/clip.json"}, "speed": 0.5}, {"name": "B"}],
    "defaultState": "B",
    "transitions": [{"from": "B", "to": "A", "conditions": [{"parameter": "Hits", "mode": "greater", "threshold": 2}],
                     "hasExitTime": true, "exitTime": 0.5, "duration": 0}]})");
  auto& controller = scene.engine.Assets().Load<AnimatorController>("anim/c.json");
  ASSERT_EQ(controller.Parameters().size(), 4u);
  EXPECT_EQ(controller.Parameters()[0].defaultValue, 1.5);
  EXPECT_EQ(controller.Parameters()[1].type, ParameterType::Int);
  // Defaults of all types are held as numbers, so a bool's true reads back as 1.
  EXPECT_EQ(controller.Parameters()[2].defaultValue, 1);
  EXPECT_EQ(controller.Parameters()[3].type, ParameterType::Trigger);
  ASSERT_EQ(controller.States().size(), 2u);
  // Compares addresses, not contents: the state must hold the very clip that the asset database
  // hands out for this path, not a copy.
  EXPECT_EQ(controller.States()[0].clip.Get(), &scene.engine.Assets().Load<AnimationClip>("anim/clip.json"));
  EXPECT_EQ(controller.States()[0].speed, 0.5f);
  EXPECT_EQ(controller.States()[1].clip.Get(), nullptr);
  // Names in the file become positions in the lists: "B" is state 1 and "A" is state 0, so the
  // transition from B to A reads 1 to 0. In the same way, the condition on "Hits" holds parameter
  // index 1.
  EXPECT_EQ(controller.DefaultState(), 1);
  ASSERT_EQ(controller.Transitions().size(), 1u);
  const AnimatorTransition& t = controller.Transitions()[0];
  EXPECT_EQ(t.from, 1);
  EXPECT_EQ(t.to, 0);
  EXPECT_TRUE(t.hasExitTime);
  EXPECT_EQ(t.exitTime, 0.5f);
  ASSERT_EQ(t.conditions.size(), 1u);
  EXPECT_EQ(t.conditions[0].parameter, 1);
  EXPECT_EQ(t.conditions[0].mode, ConditionMode::Greater);
  EXPECT_EQ(t.conditions[0].threshold, 2);
}

TEST(AnimationContentTest, AClipWithoutLengthEndsAtItsLastKeyAndSortsItsEvents) {
  AnimationScene scene;
  // Gives no length, puts the latest key in the first curve, and lists the events out of time
  // order.
  scene.assets.Write("anim/clip.json", R"({"type": "AnimationClip", "curves": [
    {"property": "localPosition.x", "keys": [{"time": 0, "value": 0}, {"time": 0.75, "value": 1}]},
    {"channel": "alpha", "keys": [{"time": 0.25, "value": 1}]}],
    "events": [{"time": 0.5, "method": "B"}, {"time": 0.1, "method": "A"}]})");
  auto& clip = scene.engine.Assets().Load<AnimationClip>("anim/clip.json");
  // The end is taken over all curves: the last keys are at 0.75 and 0.25, so the length is 0.75.
  // Taking it from the last curve alone would give 0.25.
  EXPECT_EQ(clip.Length(), 0.75f);
  EXPECT_FALSE(clip.Loop());
  ASSERT_EQ(clip.Events().size(), 2u);
  // Events come back by time, A at 0.1 before B at 0.5, although the file has B first.
  EXPECT_EQ(clip.Events()[0].method, "A");
  EXPECT_EQ(clip.Events()[1].method, "B");
  // Curves, unlike events, keep the order of the file, so index 1 is the alpha channel.
  EXPECT_EQ(clip.Curves()[1].target, CurveTarget::Channel);
  EXPECT_EQ(clip.Curves()[1].channel, "alpha");
}

// Each case is one faulty file, and the error must give three things: the file, the place in it
// and a telling piece of the message.
TEST(AnimationContentTest, BadContentNamesTheFileAndTheJsonPath) {
  struct Case {
    const char* what;
    std::string text;
    // The path is compared whole and counts list entries from 0, so "/curves/0/keys/1/time" is the
    // time of the second key of the first curve. A missing field is reported at the path it would
    // have had.
    std::string path;
    // Only looked for inside the message, so wording may change around it. Where a name is
    // misspelled, the fragment is that name, which makes sure the message quotes it.
    std::string message;  // a fragment of the error
  };
  // The rest goes in after the closing bracket of the curves, so it must begin with a comma. The
  // length is fixed at 1, which is what puts an event at 1.5 outside the clip.
  auto clip = [](const std::string& curves, const std::string& rest = "") {
    return R"({"type": "AnimationClip", "length": 1, "curves": [)" + curves + "]" + rest + "}";
  };
  // The body follows the states list and must also begin with a comma. The parameters and states
  // are valid by themselves, so a case built with this has its only fault in the body. Idle refers
  // to anim/good.json, which must be on disk before the load.
  auto controller = [](const std::string& body) {
    return R"({"type": "AnimatorController", "parameters": [{"name": "Speed", "type": "float"},
      {"name": "Go", "type": "trigger"}], "states": [{"name": "Idle", "clip": {"asset": "anim/good.json"}},
      {"name": "Run"}])" +
           body + "}";
  };
  // A correct key list, so a case about another field doesn't also fail for missing keys.
  const std::string key = R"("keys": [{"time": 0, "value": 1}])";
  // A fault between two entries is reported at the later one, such as "/curves/1" for a repeated
  // property or "/states/1/name" for a repeated name. When no single field is to blame, the path
  // stops at the entry: "/curves/0" when both property and channel are given, "/transitions/0"
  // when neither a condition nor an exit time is.
  const Case cases[] = {
      {"unknown property", clip(R"({"property": "localScale.w", )" + key + "}"), "/curves/0/property", "localScale.w"},
      {"no keyframes", clip(R"({"property": "localScale.x", "keys": []})"), "/curves/0/keys", "keyframes"},
      {"missing keys", clip(R"({"property": "localScale.x"})"), "/curves/0/keys", "keyframes"},
      {"keys out of order",
       clip(R"({"property": "localScale.x", "keys": [{"time": 0.5, "value": 1}, {"time": 0.2, "value": 0}]})"),
       "/curves/0/keys/1/time", "order"},
      {"property and channel", clip(R"({"property": "localScale.x", "channel": "alpha", )" + key + "}"), "/curves/0",
       "either"},
      {"two curves on one property",
       clip(R"({"property": "localScale.x", )" + key + R"(}, {"property": "localScale.x", )" + key + "}"), "/curves/1",
       "earlier curve"},
      {"bad interpolation", clip(R"({"property": "localScale.x", "interpolation": "cubic", )" + key + "}"),
       "/curves/0/interpolation", "cubic"},
      {"event after the end", clip("", R"(, "events": [{"time": 1.5, "method": "Fire"}])"), "/events/0/time",
       "outside"},
      {"event without method", clip("", R"(, "events": [{"time": 0.5}])"), "/events/0/method", "method"},
      {"unknown field in a curve", clip(R"({"property": "localScale.x", "speed": 2, )" + key + "}"), "/curves/0/speed",
       "unknown field"},
      {"transition to an unknown state",
       controller(
           R"(, "transitions": [{"from": "Idle", "to": "Rnu", "conditions": [{"parameter": "Go", "mode": "trigger"}]}])"),
       "/transitions/0/to", "Rnu"},
      {"transition from an unknown state",
       controller(R"(, "transitions": [{"from": "Walk", "to": "Run", "hasExitTime": true}])"), "/transitions/0/from",
       "Walk"},
      {"duplicate parameter",
       R"({"type": "AnimatorController", "parameters": [{"name": "Speed", "type": "float"}, {"name": "Speed", "type": "bool"}],
          "states": [{"name": "Idle"}]})",
       "/parameters/1/name", "duplicate parameter"},
      {"duplicate state", R"({"type": "AnimatorController", "states": [{"name": "Idle"}, {"name": "Idle"}]})",
       "/states/1/name", "duplicate state"},
      {"unknown parameter type", R"({"type": "AnimatorController", "parameters": [{"name": "S", "type": "double"}],
          "states": [{"name": "Idle"}]})",
       "/parameters/0/type", "double"},
      {"unknown default state", controller(R"(, "defaultState": "Sleep")"), "/defaultState", "Sleep"},
      {"no states", R"({"type": "AnimatorController", "states": []})", "/states", "at least one state"},
      {"condition on an unknown parameter",
       controller(
           R"(, "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "Sped", "mode": "greater", "threshold": 1}]}])"),
       "/transitions/0/conditions/0/parameter", "Sped"},
      {"condition mode that does not fit the type",
       controller(
           R"(, "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "Speed", "mode": "true"}]}])"),
       "/transitions/0/conditions/0/mode", "float"},
      {"comparison without threshold",
       controller(
           R"(, "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "Speed", "mode": "greater"}]}])"),
       "/transitions/0/conditions/0/threshold", "required"},
      {"cross-fade",
       controller(R"(, "transitions": [{"from": "Idle", "to": "Run", "hasExitTime": true, "duration": 0.25}])"),
       "/transitions/0/duration", "cross-fade"},
      {"transition that always holds", controller(R"(, "transitions": [{"from": "Idle", "to": "Run"}])"),
       "/transitions/0", "condition or an exit time"},
      {"unknown field in a controller", controller(R"(, "transitions": [], "extra": 1)"), "/extra", "unknown field"},
      {"speed parameter that does not exist",
       R"({"type": "AnimatorController", "parameters": [{"name": "Speed", "type": "float"}],
          "states": [{"name": "Idle", "speedParameter": "Sped"}]})",
       "/states/0/speedParameter", "Sped"},
      {"speed parameter that is not a float",
       R"({"type": "AnimatorController", "parameters": [{"name": "Fast", "type": "bool"}],
          "states": [{"name": "Idle", "speedParameter": "Fast"}]})",
       "/states/0/speedParameter", "not a float"},
  };
  for (const Case& c : cases) {
    // A new scene for each case, because they all write the same file name and an engine kept
    // between cases could answer from what it had loaded before.
    AnimationScene scene;
    scene.assets.Write("anim/good.json", kGoodClip);
    scene.assets.Write("anim/bad.json", c.text);
    try {
      (void)scene.engine.Assets().Load("anim/bad.json");
      // Reached only when the load didn't throw. It records the failure and lets the loop go on,
      // so one run shows every case that loads by mistake.
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const ContentError& error) {
      EXPECT_EQ(error.File(), "anim/bad.json") << c.what;
      EXPECT_EQ(error.JsonPath(), c.path) << c.what << ": " << error.what();
      // The case's label and the full error text are printed on a mismatch, since the line number
      // is the same for all cases.
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.what << ": " << error.what();
    }
  }
}

TEST(AnimationContentTest, AFaultInAStateClipIsReportedInTheClipFile) {
  AnimationScene scene;
  // The clip parses as JSON and fails only on its empty key list, so the fault lies wholly inside
  // the clip and not in the controller that names it.
  scene.assets.Write("anim/broken.json", R"({"type": "AnimationClip", "length": 1, "curves": [
    {"property": "localScale.x", "keys": []}]})");
  scene.assets.Write("anim/c.json", R"({"type": "AnimatorController", "states": [
    {"name": "Idle", "clip": {"asset": "anim/broken.json"}}]})");
  // A valid controller, so loading it brings no error of its own; what is wrong is only that a
  // state uses it as a clip.
  scene.assets.Write("anim/other.json", R"({"type": "AnimatorController", "states": [{"name": "Idle"}]})");
  // A state's clip that is a controller is the fault of the state.
  scene.assets.Write("anim/d.json", R"({"type": "AnimatorController", "states": [
    {"name": "Idle", "clip": {"asset": "anim/other.json"}}]})");
  try {
    (void)scene.engine.Assets().Load<AnimatorController>("anim/c.json");
    ADD_FAILURE() << "loaded";
  } catch (const ContentError& error) {
    // The error passes through the controller's load unchanged: both file and path speak of the
    // clip, not of the state that asked for it.
    EXPECT_EQ(error.File(), "anim/broken.json");
    EXPECT_EQ(error.JsonPath(), "/curves/0/keys");
  }
  // Uses the same scene again, so the failed load above must not get in the way of this one.
  try {
    (void)scene.engine.Assets().Load<AnimatorController>("anim/d.json");
    ADD_FAILURE() << "loaded";
  } catch (const ContentError& error) {
    // Here the referenced file is fine and the reference is not, so the error names the controller
    // and the state's clip field, and its message tells which type was found there.
    EXPECT_EQ(error.File(), "anim/d.json");
    EXPECT_EQ(error.JsonPath(), "/states/0/clip");
    EXPECT_NE(std::string(error.what()).find("AnimatorController"), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace animationtest
