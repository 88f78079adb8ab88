// The engine's frame hooks: each runs once per frame, in the order added, after time has advanced
// and before the components' Update; asset streaming advances its loads there, so a load that
// completes in a frame is seen done by that frame's Update.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/engine.h"
#include "platform/streaming/asset_streaming.h"
#include "streaming_assets.h"

namespace streamingtest {
namespace {

// Notes in Update whether a load it watches is done.
class LoadWatcher : public engine::Component {
 public:
  engine::streaming::LoadHandle handle;
  std::vector<long> doneFrames;

 protected:
  void Update() override {
    if (handle.IsDone()) doneFrames.push_back(GetEngine().GetTime().frameCount);
  }
};

class FrameHookTest : public StreamingTest {};

TEST_F(FrameHookTest, HooksRunOncePerFrameInOrderAfterTimeAndBeforeUpdate) {
  E().LoadSceneNow(0);
  std::vector<std::string> order;
  std::vector<double> hookTimes;
  E().AddFrameHook([&] {
    order.push_back("first@" + std::to_string(FrameCount()));
    hookTimes.push_back(E().GetTime().time);
  });
  E().AddFrameHook([&] { order.push_back("second@" + std::to_string(FrameCount())); });
  events.Clear();
  RunFrames(2);
  EXPECT_EQ(order, (std::vector<std::string>{"first@1", "second@1", "first@2", "second@2"}));
  ASSERT_EQ(hookTimes.size(), 2u);
  EXPECT_NEAR(hookTimes[0], kFrame, 1e-6) << "time has advanced for the frame";
  EXPECT_NEAR(hookTimes[1], 2 * kFrame, 1e-6);
  EXPECT_EQ(events.FirstFrame("runner", "Update"), 1);
}

TEST_F(FrameHookTest, ALoadThatCompletesInAFrameIsDoneForThatFramesUpdate) {
  auto& streaming = E().Extension<engine::streaming::AssetStreaming>();
  LoadWatcher& watcher = E().CreateObject("watcher").AddComponent<LoadWatcher>();
  watcher.handle = streaming.LoadTemplateAsync("levels/level_02.json");
  long doneAt = -1;
  for (int i = 0; i < 10 && doneAt < 0; ++i) {
    RunFrames(1);
    if (watcher.handle.IsDone()) doneAt = FrameCount();
  }
  ASSERT_GT(doneAt, 0);
  ASSERT_FALSE(watcher.doneFrames.empty());
  EXPECT_EQ(watcher.doneFrames.front(), doneAt);
}

}  // namespace
}  // namespace streamingtest
