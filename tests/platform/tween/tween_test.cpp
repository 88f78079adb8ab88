// Single tweens driven by the engine's frames: reaching the end, delay, loops, options,
// callbacks, killing, pausing, owners, time scale, order and safety of callbacks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_runner.h"
#include "tween_fixture.h"

namespace tweentest {
namespace {

using engine::Vec3;
using engine::tween::Ease;
using engine::tween::LoopType;
using engine::tween::TweenHandle;
using engine::tween::UpdateType;

constexpr float kExact = 0.125f;  // a frame length exact in binary, for values at known times

TEST_F(TweenTest, AFloatTweenReachesExactlyItsEndAtItsDurationAndNotBefore) {
  struct Case {
    float start, end, duration;
    Ease ease;
  };
  const Case cases[] = {
      {2.f, 7.3f, 1.f, Ease::Linear}, {0.1f, 0.7f, 0.5f, Ease::OutBack}, {-3.f, 11.f, 2.f, Ease::InOutBounce}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end);
    float value = c.start;
    int completes = 0;
    TweenHandle h = FloatTo(value, c.end, c.duration).SetEase(c.ease).OnComplete([&] { ++completes; });
    // Adding a half rounds to the nearest whole frame, so a product just below a whole number does
    // not lose one.
    const int frames = static_cast<int>(c.duration * 60 + 0.5f);
    // Stops one frame short, to show that the end is neither reached nor reported early.
    Run(frames - 1);
    EXPECT_NE(value, c.end);
    EXPECT_TRUE(h.IsActive());
    EXPECT_EQ(completes, 0);
    // Works out the progress from the float frame length the engine was given, not from an exact
    // sixtieth, so that the expected value follows the same clock. For the half-second case this
    // is about 29/30.
    const double t = (frames - 1) * static_cast<double>(1.f / 60) / c.duration;
    EXPECT_NEAR(value, c.start + (c.end - c.start) * engine::tween::Evaluate(c.ease, static_cast<float>(t)), 1e-4);
    // The float 1/60 lies slightly above a sixtieth, so 60 frames are not short of a second. The
    // value must then equal the end exactly, not just come near it.
    Run(1);
    EXPECT_EQ(value, c.end);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(completes, 1);
    Run(5);
    EXPECT_EQ(completes, 1);
  }
}

TEST_F(TweenTest, IntAndVec3TweensMixAndLandOnTheirEnds) {
  int coins = 10;
  Vec3 pos{1, 2, 3};
  Runner().To([&] { return coins; }, [&](int v) { coins = v; }, 110, 1.f).SetEase(Ease::Linear);
  Runner().To([&] { return pos; }, [&](Vec3 v) { pos = v; }, Vec3{5, -2, 3.5f}, 1.f).SetEase(Ease::Linear);
  Run(3, kExact);  // t = 0.375
  // The middle falls on 37.5, which lround takes away from zero to 38, so 48 coins are expected;
  // truncation would give 47.
  EXPECT_EQ(coins, 10 + static_cast<int>(std::lround(100 * 0.375)));
  EXPECT_NEAR(pos.x, 1 + 4 * 0.375f, 1e-6f);
  EXPECT_NEAR(pos.y, 2 - 4 * 0.375f, 1e-6f);
  EXPECT_NEAR(pos.z, 3 + 0.5f * 0.375f, 1e-6f);
  Run(5, kExact);
  EXPECT_EQ(coins, 110);
  EXPECT_EQ(pos, (Vec3{5, -2, 3.5f}));
}

TEST_F(TweenTest, DelayHoldsTheStartAndReadsTheStartValueWhenItEnds) {
  // The getter must not be read until the delay has passed, which the change of value in mid-delay
  // brings out.
  float value = 0;
  std::vector<float> startedAt;
  int sets = 0;
  Runner()
      .To([&] { return value; },
          [&](float v) {
            value = v;
            ++sets;
          },
          10.f, 1.f)
      .SetEase(Ease::Linear)
      .SetDelay(0.5f)
      .OnStart([&] { startedAt.push_back(static_cast<float>(engine.GetTime().time)); });
  Run(3, kExact);  // 0.375 s
  value = 6;       // changed before the tween starts: this is the start it reads
  EXPECT_EQ(sets, 0);
  EXPECT_TRUE(startedAt.empty());
  Run(3, kExact);  // 0.75 s: started at 0.5, 0.25 s played
  ASSERT_EQ(startedAt.size(), 1u);
  EXPECT_FLOAT_EQ(startedAt[0], 0.5f);
  // A quarter of the way from the changed start, 6, to 10 is 7. Had the start been read at
  // creation, this would be 2.5.
  EXPECT_FLOAT_EQ(value, 6 + 4 * 0.25f);
  // Delay and duration together make 1.5 s: the delay postpones the end and does not eat into the
  // play time.
  Run(6, kExact);  // 1.5 s
  EXPECT_EQ(value, 10.f);
}

// The loop count is the total number of plays, not the number of repeats, and -1 loops without
// end.
TEST_F(TweenTest, LoopsRestartAndYoyoHaveKnownValues) {
  struct Case {
    LoopType type;
    int loops;
    int frames;  // of kExact; tween 0 -> 1 over 0.5 s, linear
    float expected;
    bool active;
  };
  const Case cases[] = {
      {LoopType::Restart, 3, 2, 0.5f, true},     // 0.25 s
      {LoopType::Restart, 3, 5, 0.25f, true},    // 0.625 s: second loop
      {LoopType::Restart, 3, 11, 0.75f, true},   // 1.375 s: third loop
      {LoopType::Restart, 3, 12, 1.f, false},    // 1.5 s: done on the end
      {LoopType::Yoyo, 2, 3, 0.75f, true},       // 0.375 s
      {LoopType::Yoyo, 2, 5, 0.75f, true},       // 0.625 s: on the way back
      {LoopType::Yoyo, 2, 7, 0.25f, true},       // 0.875 s
      {LoopType::Yoyo, 2, 8, 0.f, false},        // back at the start, done
      {LoopType::Yoyo, 3, 12, 1.f, false},       // an odd count ends on the end
      {LoopType::Restart, -1, 41, 0.25f, true},  // forever: 5.125 s
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.type == LoopType::Yoyo ? "yoyo " : "restart ") << c.loops << " @"
                                    << c.frames);
    float value = 0;
    int steps = 0;
    TweenHandle h =
        FloatTo(value, 1.f, 0.5f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; });
    Run(c.frames, kExact);
    EXPECT_FLOAT_EQ(value, c.expected);
    EXPECT_EQ(h.IsActive(), c.active);
    // Four frames make one loop, so whole-number division gives the loops finished: 11 frames give
    // 2 and 41 give 10. The loop that ends the tween counts as well.
    EXPECT_EQ(steps, c.frames / 4);  // one per 0.5 s crossed
    // An endless or unfinished tween would go on writing into value, which is gone after this pass
    // of the loop.
    h.Kill();
  }
}

TEST_F(TweenTest, RelativeAndFromChooseTheEnds) {
  float a = 5, b = 5, c = 5;
  // A relative end is added to the start: 5 + 3 = 8.
  FloatTo(a, 3.f, 1.f).SetEase(Ease::Linear).SetRelative();
  // From replaces the start and leaves the end absolute, so b runs from -1 to 3.
  FloatTo(b, 3.f, 1.f).SetEase(Ease::Linear).From(-1.f);
  // With both, the offset is added to the given start and not to the current value: 1 + 3 = 4, and
  // the 5 in c plays no part.
  FloatTo(c, 3.f, 1.f).SetEase(Ease::Linear).From(1.f).SetRelative();
  Run(2, kExact);
  EXPECT_FLOAT_EQ(a, 5 + 3 * 0.25f);
  EXPECT_FLOAT_EQ(b, -1 + 4 * 0.25f);
  EXPECT_FLOAT_EQ(c, 1 + 3 * 0.25f);
  Run(6, kExact);
  EXPECT_EQ(a, 8.f);
  EXPECT_EQ(b, 3.f);
  EXPECT_EQ(c, 4.f);
}

TEST_F(TweenTest, KillWithAndWithoutComplete) {
  for (bool complete : {false, true}) {
    SCOPED_TRACE(complete);
    float value = 0;
    std::vector<std::string> calls;
    TweenHandle h = FloatTo(value, 4.f, 1.f)
                        .SetEase(Ease::Linear)
                        .SetLoops(2, LoopType::Yoyo)
                        .OnStepComplete([&] { calls.push_back("step"); })
                        .OnComplete([&] { calls.push_back("complete"); });
    Run(2, kExact);
    const float before = value;
    h.Kill(complete);
    EXPECT_FALSE(h.IsActive());
    // Completing a looped tween plays out what is left: both loops report their step before the
    // single completion, and the value lands where the last loop ends.
    if (complete) {
      EXPECT_EQ(value, 0.f) << "the end of a two-loop yoyo is its start";
      EXPECT_EQ(calls, (std::vector<std::string>{"step", "step", "complete"}));
    } else {
      EXPECT_EQ(value, before);
      EXPECT_TRUE(calls.empty());
    }
    const float after = value;
    Run(10, kExact);
    EXPECT_EQ(value, after);
    // The first Kill has already ended the tween, so asking for completion now must neither move
    // the value nor repeat a callback.
    h.Kill(true);  // stale: nothing happens
    EXPECT_EQ(calls.size(), complete ? 3u : 0u);
  }
}

TEST_F(TweenTest, AStaleHandleStaysStaleWhenItsSlotIsReused) {
  float a = 0, b = 0;
  TweenHandle old = FloatTo(a, 1.f, 1.f);
  old.Kill();
  // Created right after the kill, so it can take over the slot that the old handle still points
  // to.
  TweenHandle fresh = FloatTo(b, 1.f, 1.f).SetEase(Ease::Linear);
  EXPECT_FALSE(old.IsActive());
  EXPECT_TRUE(fresh.IsActive());
  EXPECT_FALSE(old == fresh);
  // Calls through the stale handle must not reach the new tween, even if both share a slot; the
  // checks below would find it paused, or finished at 1.
  old.Pause();
  old.Kill(true);
  EXPECT_TRUE(fresh.IsPlaying());
  EXPECT_EQ(b, 0.f);
  EXPECT_EQ(old.Elapsed(), 0.f);
  // A handle that was never given a tween behaves like a stale one: inactive, and harmless to
  // kill.
  TweenHandle none;
  EXPECT_FALSE(none.IsActive());
  none.Kill();
  Run(4, kExact);
  EXPECT_FLOAT_EQ(b, 0.5f);
  EXPECT_FLOAT_EQ(fresh.Elapsed(), 0.5f);
}

TEST_F(TweenTest, PauseStopsTimeAndPlayResumesIt) {
  float value = 0;
  TweenHandle h = FloatTo(value, 1.f, 1.f).SetEase(Ease::Linear);
  Run(2, kExact);
  h.Pause();
  EXPECT_FALSE(h.IsPlaying());
  EXPECT_TRUE(h.IsActive());
  // These four frames must not count. If they did, the value would be 0.75 here, or would jump
  // ahead once Play is called.
  Run(4, kExact);
  EXPECT_FLOAT_EQ(value, 0.25f);
  EXPECT_FLOAT_EQ(h.Elapsed(), 0.25f);
  h.Play();
  Run(2, kExact);
  EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenTest, ATweenWhoseOwnerIsDestroyedStopsWithoutCallingAnything) {
  engine::SceneObject& panel = engine.CreateObject("panel");
  int sets = 0;
  int completes = 0;
  float value = 0;
  TweenHandle h = Runner()
                      .To([&] { return value; },
                          [&](float v) {
                            value = v;
                            ++sets;
                          },
                          1.f, 1.f)
                      .SetOwner(&panel)
                      .OnComplete([&] { ++completes; });
  // A transform tween too: its setter would write into the freed object.
  engine::SceneObject& icon = engine.CreateObject("icon");
  // SetOwner is not called here, so the test also expects ScaleTo to tie the tween to the icon's
  // life by itself.
  TweenHandle scale = engine::tween::ScaleTo(Runner(), icon.GetTransform(), Vec3{2, 2, 2}, 1.f);
  Run(2);
  ASSERT_GT(sets, 0);
  const int setsBefore = sets;
  engine.Destroy(panel);
  engine.Destroy(icon);
  Run(1);  // the objects go at the end of this frame; the tween still ran in it
  // The count is taken after the frame in which the panel dies, since a write during that frame is
  // still allowed. From here on it must not change.
  const int setsAtDeath = sets;
  EXPECT_GE(setsAtDeath, setsBefore);
  // A second of frames is longer than either tween had left, so a survivor would have reached its
  // end and called OnComplete.
  Run(60);
  EXPECT_EQ(sets, setsAtDeath);
  EXPECT_EQ(completes, 0);
  EXPECT_FALSE(h.IsActive());
  EXPECT_FALSE(scale.IsActive());
  h.Kill(true);
  EXPECT_EQ(completes, 0);
}

TEST_F(TweenTest, KillWithCompleteOnADeadOwnerCallsNothing) {
  auto& target = engine.CreateObject("target");
  int calls = 0;
  TweenHandle h = Runner().To([&] { return 0.f; }, [&](float) { ++calls; }, 1.f, 1.f).SetOwner(&target).OnComplete([&] {
    ++calls;
  });
  // No frame runs between the death and the kill, so the runner has had no update in which to
  // notice it. Kill itself must check the owner before completing anything.
  engine.DestroyImmediate(target);
  h.Kill(true);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, UnscaledTweensRunWhileGameTimeIsFrozen) {
  float ui = 0, world = 0;
  FloatTo(ui, 1.f, 1.f).SetEase(Ease::Linear).SetUpdate(UpdateType::Unscaled);
  FloatTo(world, 1.f, 1.f).SetEase(Ease::Linear);
  float flag = 0;
  // The bool form: true must have the same effect as UpdateType::Unscaled.
  FloatTo(flag, 1.f, 1.f).SetEase(Ease::Linear).SetUpdate(true);
  engine.GetTime().timeScale = 0;
  Run(4, kExact);
  EXPECT_FLOAT_EQ(ui, 0.5f);
  EXPECT_FLOAT_EQ(flag, 0.5f);
  EXPECT_EQ(world, 0.f);
  engine.GetTime().timeScale = 0.5f;
  // At half speed four frames add 0.25 s of game time, while the unscaled tweens get the full 0.5
  // s and reach their end.
  Run(4, kExact);
  EXPECT_EQ(ui, 1.f);
  EXPECT_FLOAT_EQ(world, 0.25f);
}

TEST_F(TweenTest, TweensUpdateInCreationOrder) {
  std::vector<int> order;
  float shared = 0;
  for (int i = 0; i < 4; ++i)
    Runner().To([&] { return shared; },
                [&order, &shared, i](float v) {
                  order.push_back(i);
                  // Each tween adds its own offset, so the final value shows who wrote last: 300
                  // or more can only come from the tween with i = 3.
                  shared = v + 100.f * i;
                },
                1.f, 1.f);
  Run(1);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_GE(shared, 300.f) << "the last created writes last";
}

TEST_F(TweenTest, ACallbackMayKillAnotherTweenItselfAndCreateANewOne) {
  float a = 0, b = 0, c = 0, d = 0;
  // Declared before ta because its callback refers to them. ta is captured by reference too and is
  // assigned long before the callback first runs, in a frame.
  TweenHandle tb, tc;
  int bSets = 0;
  int cCreatedAtFrame = -1;
  TweenHandle ta = FloatTo(a, 1.f, 1.f).OnUpdate([&] {
    // OnUpdate comes in every frame, and the callback acts in the third only, when all tweens are
    // well under way.
    if (engine.GetTime().frameCount != 3) return;
    // tb was created after ta, so its turn in this frame is still to come and must be skipped.
    tb.Kill();
    ta.Kill();  // itself, mid-update
    tc = FloatTo(c, 1.f, 0.5f).SetEase(Ease::Linear);
    cCreatedAtFrame = static_cast<int>(engine.GetTime().frameCount);
  });
  tb = Runner().To([&] { return b; },
                   [&](float v) {
                     b = v;
                     ++bSets;
                   },
                   1.f, 1.f);
  // Placed behind the killed tweens, to show that removing them in the middle of an update does
  // not make the runner skip a later one.
  FloatTo(d, 1.f, 1.f).SetEase(Ease::Linear);  // after the killed ones: still runs
  Run(3, kExact);
  EXPECT_EQ(bSets, 2) << "killed before its turn in frame 3";
  EXPECT_FALSE(ta.IsActive());
  EXPECT_FALSE(tb.IsActive());
  ASSERT_TRUE(tc.IsActive());
  EXPECT_EQ(cCreatedAtFrame, 3);
  EXPECT_EQ(c, 0.f) << "a tween made during an update starts on the next frame";
  EXPECT_FLOAT_EQ(d, 3 * kExact);
  // Remembered so that one more frame can prove that the tween which killed itself wrote nothing
  // afterwards.
  const float aAtKill = a;
  Run(1, kExact);
  // One frame of 0.125 s is a quarter of the 0.5 s duration, so the new tween's clock began with
  // this frame.
  EXPECT_FLOAT_EQ(c, 0.25f);
  EXPECT_EQ(a, aAtKill);
  EXPECT_EQ(bSets, 2);
}

TEST_F(TweenTest, ATweenThatKillsItselfInACallbackIsNotTouchedAfterwards) {
  struct Case {
    const char* when;
    int expectedSets;
    float expectedValue;
  };
  // Looping 0 -> 1 over 0.25 s, killed from a callback in the second frame (0.25 s).
  const Case cases[] = {{"start", 0, 0.f}, {"step", 2, 1.f}, {"update", 3, 0.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    int sets = 0;
    float value = 0;
    TweenHandle h = Runner()
                        .To([&] { return value; },
                            [&](float v) {
                              value = v;
                              ++sets;
                            },
                            1.f, 0.25f)
                        .SetEase(Ease::Linear)
                        .SetLoops(-1);
    // Held as a std::string so that the comparison with here looks at the text and not at two
    // pointers.
    std::string when = c.when;
    auto killIn = [&h, when, this](const char* here) {
      return [&h, when, here, this] {
        // A start callback comes once, in the first frame, so it is exempt from the even-frame
        // condition, which would otherwise never let it kill.
        if (when == here && (when == "start" || engine.GetTime().frameCount % 2 == 0)) h.Kill();
      };
    };
    h.OnStart(killIn("start")).OnStepComplete(killIn("step")).OnUpdate(killIn("update"));
    // Two frames more than the kill needs, so that a tween touched afterwards would show extra
    // writes.
    Run(4, kExact);
    EXPECT_FALSE(h.IsActive());
    // A step kill comes after the loop's end was written and before the next loop is.
    EXPECT_EQ(sets, c.expectedSets);
    EXPECT_EQ(value, c.expectedValue);
  }
}

TEST_F(TweenTest, OnCompleteMayStartTheNextTween) {
  float value = 0;
  std::vector<float> seen;
  FloatTo(value, 1.f, 0.25f).SetEase(Ease::Linear).OnComplete([&] {
    seen.push_back(value);
    // Created from inside the callback of a tween that is just ending. It reads its start when it
    // begins, so it runs from the 1 left behind back to 0.
    FloatTo(value, 0.f, 0.25f).SetEase(Ease::Linear).OnComplete([&] { seen.push_back(value); });
  });
  // The second frame ends the first tween and creates the next one, which must not advance in that
  // same frame; seen therefore holds one entry.
  Run(2, kExact);
  EXPECT_EQ(seen, (std::vector<float>{1.f}));
  Run(1, kExact);
  EXPECT_FLOAT_EQ(value, 0.5f);
  Run(1, kExact);
  EXPECT_EQ(seen, (std::vector<float>{1.f, 0.f}));
  EXPECT_EQ(Runner().ActiveCount(), 0u);
}

TEST_F(TweenTest, CustomCurvesReplaceTheEase) {
  float a = 0, b = 0;
  // A function given by the caller gets the progress from 0 to 1 and returns the eased share: at
  // 0.25 that is 0.015625, a value of 0.15625.
  FloatTo(a, 10.f, 1.f).SetEase([](float t) { return t * t * t; });
  // The curve reaches 1 at half time, so at a quarter it stands at 0.5 and the value at 5.
  FloatTo(b, 10.f, 1.f).SetEase(engine::tween::KeyframeCurve({{0, 0}, {0.5f, 1}, {1, 1}}));
  Run(2, kExact);  // t = 0.25
  EXPECT_FLOAT_EQ(a, 10 * 0.25f * 0.25f * 0.25f);
  EXPECT_FLOAT_EQ(b, 5.f);
}

// Deriving from engine::Object is what lets a tween follow its life; it need not be a scene
// object.
struct Widget : engine::Object {
  float opacity = 1;
};

TEST_F(TweenTest, ToFieldTweensAFieldAndDiesWithItsObject) {
  auto widget = std::make_unique<Widget>();
  TweenHandle h = engine::tween::ToField(Runner(), *widget, &Widget::opacity, 0.f, 0.5f).SetEase(Ease::Linear);
  Run(2, kExact);
  EXPECT_FLOAT_EQ(widget->opacity, 0.5f);
  // Destroyed directly and not through the engine, so the tween has to find out by itself that its
  // object is gone.
  widget.reset();
  Run(1, kExact);  // would write into freed memory if the owner were not checked
  EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, FromWithTheWrongTypeIsIgnoredAndLogged) {
  engine::log::ScopedLogCapture capture;
  float value = 3;
  FloatTo(value, 5.f, 0.25f).SetEase(Ease::Linear).From(Vec3{1, 1, 1});
  Run(1, kExact);
  // The start stays at the current 3, so halfway to 5 is 4: the bad From is dropped and the tween
  // itself carries on.
  EXPECT_FLOAT_EQ(value, 4.f);
  EXPECT_TRUE(capture.Contains("From()"));
}

// Finished and killed tweens give their memory to later ones: what they captured goes when they are
// released, as it did when they were freed, and a later tween in that memory is wholly its own.
TEST_F(TweenTest, ATweenInTheMemoryOfAReleasedOneIsAFreshTween) {
  // Counts the live captures: each getter and setter below holds a copy, and the count shows when
  // those copies are destroyed.
  auto held = std::make_shared<int>(0);
  float a = 0, b = 10;
  int completed = 0;
  engine::tween::TweenHandle first = Runner().To([held, &a] { return a; }, [held, &a](float v) { a = v; }, 1.f, 0.1f);
  // The delay and two loops make 0.25 s. Each setting differs from the defaults, so one left
  // behind in reused memory would show in the later tweens.
  first.SetDelay(0.05f).SetLoops(2).OnComplete([&completed] { ++completed; });
  engine::tween::TweenHandle killed =
      Runner().To([held, &a] { return a; }, [held, &a](float v) { a = v; }, 5.f, 1.f).OnComplete([&completed] {
        // A value far from the other increments, so that a completion of the killed tween could
        // not pass unnoticed in the sum.
        completed += 100;
      });
  // The local pointer plus a getter and a setter for each of two tweens.
  EXPECT_EQ(held.use_count(), 5);
  Run(1);
  killed.Kill();
  // Half a second, well past the 0.25 s the first tween needs.
  Run(30);
  EXPECT_EQ(completed, 1);
  EXPECT_FLOAT_EQ(a, 1.f);
  EXPECT_EQ(held.use_count(), 1) << "released tweens keep nothing they captured";
  EXPECT_EQ(Runner().ActiveCount(), 0u);

  // Two more of the same kinds: their own values, timing and callbacks, none of the old ones'.
  engine::tween::TweenHandle second = FloatTo(b, 20.f, 0.5f);
  FloatTo(a, -1.f, 0.25f).OnComplete([&completed] { completed += 10; });
  // The handle of a finished tween must not compare equal to a new one, even in the same memory.
  EXPECT_NE(second, first);
  Run(1);
  // After a single frame the value must have moved. The 0.05 s delay of the released tween would
  // have kept it at 10.
  EXPECT_GT(b, 10.f);
  EXPECT_LT(b, 20.f) << "no delay and no end of the released one";
  // 16 frames, about 0.27 s, are past the end of the shorter tween and only about halfway through
  // the longer.
  Run(15);
  EXPECT_FLOAT_EQ(a, -1.f);
  // The 1 from the first part plus 10. Another 1 or 100 would mean that an old callback had come
  // along with the memory.
  EXPECT_EQ(completed, 11) << "only the new tween's OnComplete";
  EXPECT_TRUE(second.IsActive());
  Run(15);
  EXPECT_FLOAT_EQ(b, 20.f);
  EXPECT_FALSE(second.IsActive());
  EXPECT_EQ(completed, 11);
}

// A driver that notes where it was built and whether it still lives.
class PlaceDriver final : public engine::tween::Driver {
 public:
  // Records its own address while being built, so two drivers can be compared by place even after
  // the first one is gone.
  PlaceDriver(std::vector<const void*>& places, int& alive) : _alive(&alive) {
    places.push_back(this);
    ++alive;
  }
  ~PlaceDriver() override { --*_alive; }
  // Reads and writes nothing: the tests only need the driver to be built, run out and destroyed.
  void Capture() override {}
  void Apply(float) override {}

 private:
  // Points at the test's counter and does not own it; the destructor writes through it.
  int* _alive;
};

// What the test above takes for granted: a released driver's memory is where the next driver of
// its type is built, once the released one has been destroyed.
TEST_F(TweenTest, AReleasedDriversMemoryHoldsTheNextDriverOfItsType) {
  std::vector<const void*> places;
  int alive = 0;
  Runner().Start(Runner().MakeDriver<PlaceDriver>(places, alive), 0.1f);
  // Half a second is ample for a 0.1 s tween to end and have its driver released, which must
  // happen before the second driver is made.
  Run(30);
  EXPECT_EQ(alive, 0) << "destroyed when released";
  Runner().Start(Runner().MakeDriver<PlaceDriver>(places, alive), 0.1f);
  // Guards the indexing below, and shows that each driver was built exactly once, without a copy
  // or move being recorded.
  ASSERT_EQ(places.size(), 2u);
  EXPECT_EQ(places[1], places[0]) << "built in the memory the released one left";
  EXPECT_EQ(alive, 1);
  // Run it out too: the driver counts down `alive`, which must outlive it.
  Run(30);
  EXPECT_EQ(alive, 0);
}

}  // namespace
}  // namespace tweentest
