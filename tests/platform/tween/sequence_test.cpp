// Sequences: appended, joined and inserted tweens, intervals, callbacks, loops (restart and
// yoyo), nesting, killing, and children whose owner dies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/tween/tween_runner.h"
#include "tween_fixture.h"

namespace tweentest {
namespace {

using engine::tween::Ease;
using engine::tween::LoopType;
using engine::tween::Sequence;
using engine::tween::TweenHandle;

// An eighth of a second has an exact binary form, so summed frames land exactly on the times the
// tests name.
constexpr float kExact = 0.125f;

class SequenceTest : public TweenTest {
 protected:
  // Linear easing makes each expected value simply the share of the duration that has passed.
  TweenHandle Linear(float& value, float end, float duration) {
    return FloatTo(value, end, duration).SetEase(Ease::Linear);
  }
  // Runs to `time` seconds (a multiple of kExact) since the test began.
  void RunTo(double time) {
    while (engine.GetTime().unscaledTime + 1e-9 < time) engine.Frame(kExact);
  }
};

TEST_F(SequenceTest, JoinedTweensRunTogetherAndTheSecondLoopRestarts) {
  float x = 0, y = 0;
  int steps = 0, completes = 0;
  Sequence seq = Runner().CreateSequence();
  // Join places y at the start of x, not after it, so the sequence lasts as long as the longer of
  // the two: 1 s.
  seq.Append(Linear(x, 1.f, 1.f)).Join(Linear(y, 10.f, 0.5f));
  seq.SetLoops(2, LoopType::Restart).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });
  EXPECT_FLOAT_EQ(seq.Duration(), 1.f);
  struct Point {
    double time;
    float x, y;
    int steps;
  };
  // y is done at 0.5 s and holds 10 until the loop restarts. At 1.25 s the second loop is 0.25 s
  // in, so x is back at 0.25 and y at 5.
  const Point points[] = {
      {0.25, 0.25f, 5.f, 0}, {0.5, 0.5f, 10.f, 0},     {0.75, 0.75f, 10.f, 0},
      {1.25, 0.25f, 5.f, 1},  // second loop: both restarted
      {1.5, 0.5f, 10.f, 1},  {1.875, 0.875f, 10.f, 1}, {2.0, 1.f, 10.f, 2},
  };
  for (const Point& p : points) {
    RunTo(p.time);
    SCOPED_TRACE(p.time);
    EXPECT_FLOAT_EQ(x, p.x);
    EXPECT_FLOAT_EQ(y, p.y);
    EXPECT_EQ(steps, p.steps);
  }
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, InsertAndAppendIntervalPlaceItemsInTime) {
  float a = 0, b = 0, c = 0;
  std::vector<std::string> starts;
  // The returned callback copies name, because the parameter is gone by the time the tween starts;
  // starts outlives the sequence's run and is held by reference.
  auto noteStart = [&](const char* name) {
    return [&starts, this, name] { starts.push_back(name + std::string("@") + std::to_string(engine.GetTime().time)); };
  };
  Sequence seq = Runner().CreateSequence();
  // On the time line a runs from 0 to 0.5, b from 1.0 to 1.5 and c from 0.25 to 1.25. The insert
  // ends before b does, so it does not lengthen the sequence.
  seq.Append(Linear(a, 1.f, 0.5f).OnStart(noteStart("a")))
      .AppendInterval(0.5f)
      .Append(Linear(b, 1.f, 0.5f).OnStart(noteStart("b")))
      .Insert(0.25f, Linear(c, 1.f, 1.f).OnStart(noteStart("c")));
  EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);
  RunTo(0.25);
  EXPECT_EQ(c, 0.f) << "an inserted tween starts at its time, from its start";
  RunTo(0.5);
  EXPECT_FLOAT_EQ(c, 0.25f);
  EXPECT_EQ(a, 1.f);
  RunTo(1.0);
  EXPECT_EQ(b, 0.f) << "the interval holds b back";
  RunTo(1.25);
  EXPECT_FLOAT_EQ(b, 0.5f);
  EXPECT_EQ(c, 1.f);
  RunTo(1.5);
  EXPECT_EQ(b, 1.f);
  EXPECT_FALSE(seq.IsActive());
  // a is due at time 0 but is noted at 0.125, because the first frame to advance the sequence ends
  // there. The other two are due exactly on frame ends.
  EXPECT_EQ(starts, (std::vector<std::string>{"a@" + std::to_string(0.125), "c@" + std::to_string(0.25),
                                              "b@" + std::to_string(1.0)}));
}

TEST_F(SequenceTest, CallbacksFireAtTheirTimeInEveryLoop) {
  std::vector<std::string> log;
  float x = 0;
  auto note = [&](std::string what) {
    return [&log, this, what] { log.push_back(what + "@" + std::to_string(engine.GetTime().time)); };
  };
  Sequence seq = Runner().CreateSequence();
  seq.AppendCallback(note("begin")).Append(Linear(x, 1.f, 0.5f)).AppendCallback(note("end"));
  seq.InsertCallback(0.25f, note("mid"));
  seq.SetLoops(2);
  RunTo(1.0);
  const auto at = [](const char* what, double t) { return what + ("@" + std::to_string(t)); };
  // The end of one loop and the beginning of the next fall in the same frame at 0.5 s, and the old
  // loop's callback must come first. The very first "begin" is noted at 0.125, when the first
  // frame has run.
  EXPECT_EQ(log, (std::vector<std::string>{at("begin", 0.125), at("mid", 0.25), at("end", 0.5), at("begin", 0.5),
                                           at("mid", 0.75), at("end", 1.0)}));
}

TEST_F(SequenceTest, YoyoPlaysAChainBackwardsInReverseOrder) {
  float x = 0;
  Sequence seq = Runner().CreateSequence();
  // Both tweens drive x, so the second must take its start from where the first leaves off: it
  // runs from 1 to 3, not from 0.
  seq.Append(Linear(x, 1.f, 0.5f)).Append(Linear(x, 3.f, 0.5f));
  seq.SetLoops(2, LoopType::Yoyo);
  // On the way back the second tween is undone first. At 1.5 s x is back at the joint, 1; an
  // eighth of a second later a quarter of the first tween is undone, giving 0.75.
  const std::pair<double, float> points[] = {{0.25, 0.5f}, {0.5, 1.f},     {0.75, 2.f},  {1.0, 3.f}, {1.25, 2.f},
                                             {1.5, 1.f},   {1.625, 0.75f}, {1.75, 0.5f}, {2.0, 0.f}};
  for (auto [time, expected] : points) {
    RunTo(time);
    EXPECT_FLOAT_EQ(x, expected) << time;
  }
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, NestedSequencesAndLoopingChildren) {
  float x = 0, y = 0;
  Sequence inner = Runner().CreateSequence();
  inner.Append(Linear(x, 1.f, 0.25f).SetLoops(2, LoopType::Yoyo));  // 0.5 s: up and back
  Sequence outer = Runner().CreateSequence();
  // The looping child counts with both its loops, so inner fills 0.25 to 0.75 s and y runs from
  // 0.75 to 1.25 s. That puts the peak of x at 0.5 s and the middle of y at 1.0 s.
  outer.AppendInterval(0.25f).Append(inner).Append(Linear(y, 2.f, 0.5f));
  EXPECT_FLOAT_EQ(outer.Duration(), 1.25f);
  RunTo(0.5);
  EXPECT_FLOAT_EQ(x, 1.f);
  RunTo(0.625);
  EXPECT_FLOAT_EQ(x, 0.5f);
  EXPECT_EQ(y, 0.f);
  RunTo(1.0);
  EXPECT_EQ(x, 0.f);
  EXPECT_FLOAT_EQ(y, 1.f);
  RunTo(1.25);
  EXPECT_EQ(y, 2.f);
  EXPECT_FALSE(outer.IsActive());
  EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, KillingASequenceKillsItsChildrenAndCompleteRunsThemToTheEnd) {
  for (bool complete : {false, true}) {
    SCOPED_TRACE(complete);
    float x = 0, y = 0;
    int callbacks = 0;
    // The handles are kept from before the tweens are appended, to show that they still follow
    // them as children of the sequence.
    TweenHandle tx = Linear(x, 1.f, 0.5f);
    TweenHandle ty = Linear(y, 1.f, 0.5f);
    Sequence seq = Runner().CreateSequence();
    seq.Append(tx).Append(ty).AppendCallback([&] { ++callbacks; });
    // Both passes share one engine whose clock keeps going, so the target time is counted from
    // now.
    RunTo(engine.GetTime().unscaledTime + 0.25);
    seq.Kill(complete);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(tx.IsActive());
    EXPECT_FALSE(ty.IsActive());
    // At 0.25 s x is halfway and y has not begun. A plain kill leaves them so; completing plays
    // out both, including the child that never started, and then the callback.
    EXPECT_EQ(x, complete ? 1.f : 0.5f);
    EXPECT_EQ(y, complete ? 1.f : 0.f);
    EXPECT_EQ(callbacks, complete ? 1 : 0);
    // A further second of frames shows that no child goes on by itself once its sequence is gone.
    Run(8, kExact);
    EXPECT_EQ(y, complete ? 1.f : 0.f);
    EXPECT_EQ(Runner().ActiveCount(), 0u);
  }
}

TEST_F(SequenceTest, AChildWhoseOwnerDiesIsSkippedAndTheSequenceGoesOn) {
  auto& badge = engine.CreateObject("badge");
  int badgeSets = 0;
  float x = 0;
  Sequence seq = Runner().CreateSequence();
  seq.Append(Runner().To([] { return 0.f; }, [&](float) { ++badgeSets; }, 1.f, 1.f).SetOwner(&badge))
      .Join(Linear(x, 1.f, 1.f));
  RunTo(0.25);
  const int setsBefore = badgeSets;
  // Proves that the tween was writing before its owner died; otherwise an unchanged count would
  // mean nothing.
  ASSERT_GT(setsBefore, 0);
  engine.DestroyImmediate(badge);
  RunTo(1.0);
  EXPECT_EQ(badgeSets, setsBefore);
  EXPECT_EQ(x, 1.f);
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, AStartedOrNestedTweenCannotBeAddedAgain) {
  engine::log::ScopedLogCapture capture;
  float x = 0, y = 0;
  TweenHandle running = Linear(x, 1.f, 1.f);
  // One frame is enough to start this tween, which is what makes it unfit to be added below.
  Run(1, kExact);
  TweenHandle fresh = Linear(y, 1.f, 0.25f);
  Sequence a = Runner().CreateSequence();
  Sequence b = Runner().CreateSequence();
  // The refused tween leaves the chain usable: running is turned down and fresh is still added, so
  // a lasts 0.25 s.
  a.Append(running).Append(fresh);
  b.Append(fresh);  // already in `a`
  a.Append(a);      // itself
  EXPECT_FLOAT_EQ(a.Duration(), 0.25f);
  EXPECT_FLOAT_EQ(b.Duration(), 0.f);
  // One log entry for each of the three refusals: the running tween, the one already nested, and
  // the sequence added to itself.
  EXPECT_EQ(capture.Count("tween:"), 3);
  Run(2, kExact);
  // Three frames in all, one before the refusal and two after, make 0.375 s without a break.
  EXPECT_FLOAT_EQ(x, 0.375f) << "the running tween kept running on its own";
  EXPECT_EQ(y, 1.f);
}

}  // namespace
}  // namespace tweentest
