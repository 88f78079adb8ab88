// Frame time and physics steps: steps come from an accumulator of game time, so their number
// follows the game time that passed, whatever the frames were; time scale and the cap on a long
// frame act on game time only where they should.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "platform/scene/engine.h"
#include "platform/scene/event_recorder.h"
#include "support/temp_assets.h"

namespace engine {
namespace {

using scenetest::EventList;
using scenetest::Recorder;

class FrameTimeTest : public ::testing::Test {
 protected:
  FrameTimeTest() { engine.CreateObject("probe").AddComponent<Recorder>(events, "probe"); }
  int FixedSteps() const { return events.Count("probe", "FixedUpdate"); }
  int Updates() const { return events.Count("probe", "Update"); }

  testsupport::TempAssets assets;
  EventList events;  // outlives the engine, whose end still sends events
  Engine engine{{assets.Root()}};
};

TEST_F(FrameTimeTest, SixtyFramesOfASixtiethTakeFiftyStepsOfTwoHundredths) {
  ASSERT_FLOAT_EQ(engine.GetTime().fixedDeltaTime, 0.02f);
  for (int i = 0; i < 60; ++i) engine.Frame(1.f / 60.f);
  EXPECT_NEAR(FixedSteps(), 50, 1);
  EXPECT_EQ(Updates(), 60);
  EXPECT_NEAR(engine.GetTime().time, 1.0, 1e-4);
  EXPECT_NEAR(engine.GetTime().fixedTime, FixedSteps() * 0.02, 1e-6);
  EXPECT_LE(engine.GetTime().fixedTime, engine.GetTime().time + 1e-6);
}

// The number of steps over a run of frames is the game time that passed in whole steps, whatever
// the order or the lengths of the frames (sums are kept clear of step boundaries).
TEST(FixedStepOrderTest, TheNumberOfStepsDoesNotDependOnTheOrderOfFrames) {
  const std::vector<std::vector<float>> runs = {
      {0.005f, 0.031f, 0.1f, 0.016f, 0.05f, 0.0025f, 0.07f, 0.0111f},
      {0.3f, 0.001f, 0.001f, 0.001f, 0.019f, 0.033f},
      {0.0166f, 0.0166f, 0.0334f, 0.0166f, 0.0501f, 0.2f, 0.009f},
  };
  for (const auto& run : runs) {
    double total = std::accumulate(run.begin(), run.end(), 0.0);
    const int expected = static_cast<int>(std::floor(total / 0.02));
    std::vector<std::vector<float>> orders{run, run, run};
    std::reverse(orders[1].begin(), orders[1].end());
    std::sort(orders[2].begin(), orders[2].end());
    for (const auto& frames : orders) {
      SCOPED_TRACE("frames " + ::testing::PrintToString(frames));
      testsupport::TempAssets assets;
      EventList events;
      Engine engine({assets.Root()});
      engine.CreateObject("probe").AddComponent<Recorder>(events, "probe");
      for (float dt : frames) engine.Frame(dt);
      EXPECT_EQ(events.Count("probe", "FixedUpdate"), expected);
      EXPECT_NEAR(engine.GetTime().time, total, 1e-5);
    }
  }
}

TEST_F(FrameTimeTest, ALongFrameRunsSeveralStepsBeforeItsUpdate) {
  engine.Frame(0.1f);  // five steps
  EXPECT_EQ(FixedSteps(), 5);
  std::vector<std::string> seen = events.Of("probe");
  auto update = std::find(seen.begin(), seen.end(), "Update");
  EXPECT_EQ(std::count(seen.begin(), update, "FixedUpdate"), 5);
}

TEST_F(FrameTimeTest, TimeScaleZeroFreezesGameTimeAndStepsButNotUnscaledTime) {
  engine.Frame(0.05f);
  const double frozen = engine.GetTime().time;
  const int stepsBefore = FixedSteps();
  const int updatesBefore = Updates();
  engine.GetTime().timeScale = 0;
  for (int i = 0; i < 30; ++i) engine.Frame(0.05f);
  EXPECT_EQ(FixedSteps(), stepsBefore);
  EXPECT_EQ(engine.GetTime().time, frozen);
  EXPECT_EQ(engine.GetTime().deltaTime, 0.f);
  EXPECT_NEAR(engine.GetTime().unscaledTime, 31 * 0.05, 1e-4);
  EXPECT_FLOAT_EQ(engine.GetTime().unscaledDeltaTime, 0.05f);
  EXPECT_EQ(Updates(), updatesBefore + 30) << "frames go on while the game is paused";

  engine.GetTime().timeScale = 1;
  engine.Frame(0.05f);
  EXPECT_GT(FixedSteps(), stepsBefore);
  EXPECT_NEAR(engine.GetTime().time, frozen + 0.05, 1e-6);
}

TEST_F(FrameTimeTest, TimeScaleStretchesGameTimeAndItsSteps) {
  engine.GetTime().timeScale = 0.5f;
  for (int i = 0; i < 100; ++i) engine.Frame(0.01f);  // one second of frames, half a second of game
  EXPECT_NEAR(engine.GetTime().time, 0.5, 1e-4);
  EXPECT_NEAR(engine.GetTime().unscaledTime, 1.0, 1e-4);
  EXPECT_NEAR(FixedSteps(), 25, 1);
}

TEST_F(FrameTimeTest, MaximumDeltaTimeCapsALongFrame) {
  const float cap = engine.GetTime().maximumDeltaTime;
  ASSERT_GT(cap, 0.f);
  engine.Frame(10.f);  // a stall
  EXPECT_FLOAT_EQ(engine.GetTime().deltaTime, cap);
  EXPECT_NEAR(engine.GetTime().time, cap, 1e-6);
  EXPECT_EQ(FixedSteps(), static_cast<int>(std::floor(cap / 0.02f + 1e-6f)));

  // A smaller cap is honoured too.
  engine.GetTime().maximumDeltaTime = 0.1f;
  events.Clear();
  engine.Frame(2.f);
  EXPECT_FLOAT_EQ(engine.GetTime().deltaTime, 0.1f);
  EXPECT_NEAR(FixedSteps(), 5, 1);
}

TEST_F(FrameTimeTest, ANegativeFrameLengthPassesNoTime) {
  engine.Frame(0.05f);
  const double time = engine.GetTime().time;
  const double unscaled = engine.GetTime().unscaledTime;
  engine.Frame(-1.f);
  EXPECT_EQ(engine.GetTime().time, time);
  EXPECT_EQ(engine.GetTime().unscaledTime, unscaled);
  EXPECT_EQ(engine.GetTime().deltaTime, 0.f);
  EXPECT_EQ(engine.GetTime().frameCount, 2);
}

TEST_F(FrameTimeTest, TheStepLengthComesFromTheBuildSettings) {
  assets.Write("scenes/a.json", R"({"objects": []})");
  assets.Write("build_settings.json", R"({"scenes": ["scenes/a.json"], "fixedDeltaTime": 0.05})");
  engine.ReadBuildSettings();
  EXPECT_FLOAT_EQ(engine.GetTime().fixedDeltaTime, 0.05f);
  for (int i = 0; i < 10; ++i) engine.Frame(0.1f);
  EXPECT_NEAR(FixedSteps(), 20, 1);
}

}  // namespace
}  // namespace engine
