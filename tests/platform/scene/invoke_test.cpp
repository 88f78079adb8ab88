// Delayed invocation of a component's named method, in game time.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/scene/engine.h"
#include "support/temp_assets.h"

namespace engine {
namespace {

// Notes the game time of every call of its methods, in itself and in a journal that outlives it.
class Bell : public Component {
 public:
  // Both methods are exposed under their names here, so a bell can take an Invoke as soon as
  // AddComponent returns. Without a journal the calls are kept in the two vectors alone.
  explicit Bell(std::vector<std::string>* journal = nullptr) : _journal(journal) {
    ExposeMethod("Ring", [this] { Note(rings, "Ring"); });
    ExposeMethod("Chime", [this] { Note(chimes, "Chime"); });
  }
  std::vector<double> rings;
  std::vector<double> chimes;
  std::function<void()> onUpdate;

 protected:
  void Update() override {
    if (onUpdate) onUpdate();
  }

 private:
  void Note(std::vector<double>& calls, const char* method) {
    calls.push_back(GetEngine().GetTime().time);
    if (_journal) _journal->push_back(Owner().Name() + "." + method + "@" + std::to_string(calls.back()));
  }
  std::vector<std::string>* _journal;
};

constexpr float kFrame = 0.125f;  // exact in binary, so frame times are exact too

class InvokeTest : public ::testing::Test {
 protected:
  Bell& NewBell(const std::string& name = "bell") { return engine.CreateObject(name).AddComponent<Bell>(&journal); }
  void RunFrames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) engine.Frame(dt);
  }

  testsupport::TempAssets assets;
  std::vector<std::string> journal;
  // Declared last, so it is destroyed first, while the journal that its bells point to still
  // exists.
  Engine engine{{assets.Root()}};
};

TEST_F(InvokeTest, FiresOnceAtTheFirstFrameWhoseGameTimeReachesTheDelay) {
  for (float delay : {0.f, 0.1f, 0.5f, 0.6f, 1.3f}) {
    SCOPED_TRACE("delay " + std::to_string(delay));
    Bell& bell = NewBell();
    const double start = engine.GetTime().time;
    bell.Invoke("Ring", delay);
    double lastFrameBefore = start;
    // The time limit ends the loop one second after the due time, so a call that never fires fails
    // the ASSERT below instead of hanging the test.
    while (bell.rings.empty() && engine.GetTime().time < start + delay + 1) {
      lastFrameBefore = engine.GetTime().time;
      engine.Frame(kFrame);
    }
    ASSERT_EQ(bell.rings.size(), 1u);
    EXPECT_GE(bell.rings[0], start + delay);
    // For a delay of 0.6 from time 0 the call comes at 0.625 and the frame before was at 0.5. With
    // a delay of 0 the previous time equals the due time and the call may come a whole frame
    // later, so both strict bounds need the 1e-9.
    EXPECT_LT(lastFrameBefore, start + delay + 1e-9) << "it could have fired a frame earlier";
    EXPECT_LT(bell.rings[0] - (start + delay), kFrame + 1e-9);
    RunFrames(20);
    EXPECT_EQ(bell.rings.size(), 1u) << "fires only once";
    engine.DestroyImmediate(bell.Owner());
  }
}

TEST_F(InvokeTest, CallsDueInOneFrameFireInTheOrderOfTheirTimesThenOfTheirRequests) {
  Bell& bell = NewBell("bell");
  Bell& other = NewBell("other");
  bell.Invoke("Chime", 0.3f);
  other.Invoke("Ring", 0.25f);
  bell.Invoke("Ring", 0.25f);
  other.Invoke("Chime", 0.2f);
  engine.Frame(0.3f);  // all four are due in this frame
  // The two calls at 0.25 keep the order of their requests, other before bell, while the 0.3 call
  // comes last although it was requested first. All lines carry 0.3 because a call reads the time
  // of the frame, not its own due time.
  EXPECT_EQ(journal, (std::vector<std::string>{"other.Chime@0.300000", "other.Ring@0.300000", "bell.Ring@0.300000",
                                               "bell.Chime@0.300000"}));
}

TEST_F(InvokeTest, DelaysRunInGameTimeAndStopWhileThePauseLasts) {
  Bell& bell = NewBell();
  bell.Invoke("Ring", 0.5f);
  RunFrames(2);  // 0.25 s
  // Half of the delay is used up by now. The remaining 0.25 s takes two frames after the pause:
  // 0.375 is still too early, 0.5 is exactly due.
  engine.GetTime().timeScale = 0;
  RunFrames(40);  // 5 s of frames, no game time
  EXPECT_TRUE(bell.rings.empty());
  engine.GetTime().timeScale = 1;
  RunFrames(1);
  EXPECT_TRUE(bell.rings.empty());
  RunFrames(1);
  ASSERT_EQ(bell.rings.size(), 1u);
  EXPECT_DOUBLE_EQ(bell.rings[0], 0.5);
}

TEST_F(InvokeTest, CancelInvokeDropsThePendingCallsOfThatComponentOnly) {
  Bell& cancelled = NewBell("cancelled");
  Bell& kept = NewBell("kept");
  cancelled.Invoke("Ring", 0.25f);
  cancelled.Invoke("Chime", 0.5f);
  kept.Invoke("Ring", 0.25f);
  RunFrames(1);
  // At 0.125 s all three calls are still pending. The eight frames that follow reach 1.125 s, past
  // both cancelled due times.
  cancelled.CancelInvoke();
  RunFrames(8);
  EXPECT_TRUE(cancelled.rings.empty());
  EXPECT_TRUE(cancelled.chimes.empty());
  EXPECT_EQ(kept.rings.size(), 1u);
}

TEST_F(InvokeTest, AnUnknownMethodIsLoggedAndNothingIsScheduled) {
  log::ScopedLogCapture capture;
  Bell& bell = NewBell();
  EXPECT_FALSE(bell.HasMethod("Toll"));
  bell.Invoke("Toll", 0.1f);
  EXPECT_TRUE(capture.Contains("bell/Bell.Toll", log::Level::Error));
  RunFrames(4);
  EXPECT_TRUE(bell.rings.empty());
  EXPECT_TRUE(bell.chimes.empty());
}

TEST_F(InvokeTest, ADestroyedComponentsPendingCallDoesNotFire) {
  // Destroyed a frame before the call is due, and in the Update of the frame it is due.
  Bell& early = NewBell("early");
  Bell& late = NewBell("late");
  Bell& control = NewBell("control");
  Bell& killer = NewBell("killer");
  early.Invoke("Ring", 0.5f);
  late.Invoke("Ring", 0.5f);
  control.Invoke("Ring", 0.5f);
  // The refs turn false once their components are gone, so the hook below can test them before it
  // dereferences.
  Ref<Component> earlyRef(&early), lateRef(&late);
  killer.onUpdate = [&] {
    double now = engine.GetTime().time;
    if (now == 0.375 && earlyRef) engine.Destroy(*earlyRef);
    // Comparing with == works because the frame times are exact. The late bell gets its Destroy in
    // the fourth frame, where its call is due, so the call must come after Update and skip a
    // component already marked.
    if (now == 0.5 && lateRef) engine.Destroy(*lateRef);
  };
  RunFrames(8);
  EXPECT_FALSE(earlyRef);
  EXPECT_FALSE(lateRef);
  // The journal is checked because the early and late bells, with their own vectors, no longer
  // exist.
  EXPECT_EQ(journal, std::vector<std::string>{"control.Ring@0.500000"});
}

}  // namespace
}  // namespace engine
