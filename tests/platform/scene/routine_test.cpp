// Stepwise routines: when each step runs (at start, next frame, after game seconds, after a
// nested routine), and how errors and the owner's destruction end them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/event_recorder.h"
#include "platform/scene/routine.h"
#include "support/temp_assets.h"

namespace engine {
namespace {

using scenetest::EventList;
using scenetest::Recorder;

// Exact in binary, so a wait of 0.25 s is over after exactly two frames.
constexpr float kFrame = 0.125f;

// A routine that notes the frame of each step and then yields what it is told to, step by step.
class Script : public Routine {
 public:
  // The engine and the journal are held by reference and must outlive the script.
  Script(Engine& engine, std::vector<std::string>& journal, std::string name, std::vector<std::function<Yield()>> steps)
      : _engine(engine), _journal(journal), _name(std::move(name)), _steps(std::move(steps)) {}
  // The line is written before the step acts, so a step that throws or finishes is in the journal
  // too. When the steps are used up, one more call writes its line and finishes: a script of one
  // NextFrame step gives "#0" and then "#1".
  Yield Step() override {
    _journal.push_back(_name + "#" + std::to_string(_next) + "@" + std::to_string(_engine.GetTime().frameCount));
    if (_next >= _steps.size()) return Yield::Finished();
    // The index moves on before the step's function is entered, so the number in the journal is
    // that of the step about to run.
    return _steps[_next++]();
  }

 private:
  Engine& _engine;
  std::vector<std::string>& _journal;
  std::string _name;
  std::vector<std::function<Yield()>> _steps;
  std::size_t _next = 0;
};

std::function<Yield()> Next() {
  return [] { return Yield::NextFrame(); };
}

class RoutineTest : public ::testing::Test {
 protected:
  std::unique_ptr<Routine> MakeScript(const std::string& name, std::vector<std::function<Yield()>> steps) {
    return std::make_unique<Script>(engine, journal, name, std::move(steps));
  }
  // A routine that takes `frames` more frames after its first step, then ends.
  std::unique_ptr<Routine> FramesLong(const std::string& name, int frames) {
    // The `frames` NextFrame steps and the finishing call give frames + 1 journal lines: for 3
    // frames, #0 to #3.
    return MakeScript(name, std::vector<std::function<Yield()>>(frames, Next()));
  }
  void Start(std::unique_ptr<Routine> routine, const Object* owner = nullptr) {
    // The current time and frame are handed over because the runner measures the first wait from
    // them. Without an owner the routine is tied to no object's lifetime.
    engine.Routines().Start(std::move(routine), owner, engine.GetTime().time, engine.GetTime().frameCount);
  }
  void RunFrames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }
  Recorder& NewRecorder(const std::string& who) { return engine.CreateObject(who).AddComponent<Recorder>(events, who); }

  testsupport::TempAssets assets;
  std::vector<std::string> journal;  // both outlive the engine, whose end still sends events
  EventList events;
  Engine engine{{assets.Root()}};
};

TEST_F(RoutineTest, TheFirstStepRunsAtStartAndEachNextFrameStepInTheFollowingFrame) {
  Start(FramesLong("r", 3));
  // Start runs the first step itself, before any call of Frame, so the frame count is still 0.
  EXPECT_EQ(journal, std::vector<std::string>{"r#0@0"});
  RunFrames(5);
  EXPECT_EQ(journal, (std::vector<std::string>{"r#0@0", "r#1@1", "r#2@2", "r#3@3"}));
  EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(RoutineTest, NextFrameWaitsForTheNextFrameWhereverTheRoutineWasStarted) {
  // Started in Update (routines run after Update), in LateUpdate, and by a step of another routine
  // (the runner is going through its list then): the second step is always one frame later.
  Recorder& host = NewRecorder("host");
  host.hook = [&](const std::string& event) {
    // Acting in a single frame keeps the hook from starting new routines in the later ones.
    if (engine.GetTime().frameCount != 2) return;
    if (event == "Update") host.StartRoutine(FramesLong("fromUpdate", 1));
    if (event == "LateUpdate") host.StartRoutine(FramesLong("fromLateUpdate", 1));
  };
  // Its second step runs in frame 1, inside the runner's own pass, and starts a routine there.
  // That routine must take its first step at once and must not be stepped again in the same pass.
  Start(MakeScript("starter", {[&] { return Yield::NextFrame(); },
                               [&] {
                                 Start(FramesLong("fromRoutine", 1));
                                 return Yield::Finished();
                               }}));
  RunFrames(4);
  for (const char* name : {"fromUpdate", "fromLateUpdate"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(std::find(journal.begin(), journal.end(), std::string(name) + "#0@2"), journal.end());
    EXPECT_NE(std::find(journal.begin(), journal.end(), std::string(name) + "#1@3"), journal.end());
  }
  EXPECT_NE(std::find(journal.begin(), journal.end(), "fromRoutine#0@1"), journal.end());
  EXPECT_NE(std::find(journal.begin(), journal.end(), "fromRoutine#1@2"), journal.end());
  // Two lines each for starter, fromUpdate, fromLateUpdate and fromRoutine. The finds above ignore
  // order, and this count shows up any extra step.
  EXPECT_EQ(journal.size(), 2u + 2 + 2 + 2) << ::testing::PrintToString(journal);
}

TEST_F(RoutineTest, SecondsWaitForGameTime) {
  for (float seconds : {0.f, 0.1f, 0.25f, 0.3f, 1.f}) {
    SCOPED_TRACE("seconds " + std::to_string(seconds));
    journal.clear();
    const double start = engine.GetTime().time;
    const long startFrame = engine.GetTime().frameCount;
    // Game time is not negative here, so -1 means that the routine has not resumed yet.
    double resumedAt = -1;
    Start(MakeScript("wait", {[=] { return Yield::Seconds(seconds); },
                              [&] {
                                resumedAt = engine.GetTime().time;
                                return Yield::Finished();
                              }}));
    double previous = start;
    // The longest wait, 1 s, takes 8 frames, so the limit of 20 is reached only if the routine
    // fails to resume.
    while (resumedAt < 0 && engine.GetTime().frameCount < startFrame + 20) {
      previous = engine.GetTime().time;
      engine.Frame(kFrame);
    }
    EXPECT_GE(resumedAt, start + seconds);
    EXPECT_GT(engine.GetTime().frameCount, startFrame) << "never in the frame it was started in";
    // A wait of 0.3 s resumes at 0.375, and the frame before, at 0.25, was still too early. If the
    // routine resumed in the first frame after its start, no earlier frame could have served, and
    // for 0 seconds the comparison below would be false, so it is skipped.
    if (engine.GetTime().frameCount > startFrame + 1) {
      EXPECT_LT(previous, start + seconds);
    }
  }
}

TEST_F(RoutineTest, SecondsDoNotPassWhileGameTimeIsFrozen) {
  bool resumed = false;
  Start(MakeScript("wait", {[] { return Yield::Seconds(0.25f); },
                            [&] {
                              resumed = true;
                              return Yield::Finished();
                            }}));
  // The first step has already run at game time 0, so the wait is due at 0.25. The frozen frames
  // raise the frame count but not the time, and the two frames after them reach exactly 0.25.
  engine.GetTime().timeScale = 0;
  RunFrames(20);
  EXPECT_FALSE(resumed);
  engine.GetTime().timeScale = 1;
  RunFrames(2);
  EXPECT_TRUE(resumed);
}

TEST_F(RoutineTest, AWaitingRoutineResumesInTheFrameAfterItsNestedRoutineFinished) {
  for (int nestedFrames : {0, 1, 3}) {
    SCOPED_TRACE("nested routine of " + std::to_string(nestedFrames) + " more frames");
    journal.clear();
    const long f0 = engine.GetTime().frameCount;
    // The child is made inside the parent's first step and started by the runner when it gets the
    // WaitFor.
    Start(MakeScript("parent", {[&] { return Yield::WaitFor(FramesLong("child", nestedFrames)); }, Next()}));
    // The nested routine starts at once.
    EXPECT_EQ(journal, (std::vector<std::string>{"parent#0@" + std::to_string(f0), "child#0@" + std::to_string(f0)}));
    RunFrames(nestedFrames + 4);
    // With 0 more frames the child finishes in its very first step, in frame f0. The parent still
    // waits for f0 + 1, just as it does after a longer child.
    const long childEnd = f0 + nestedFrames;
    std::vector<std::string> expected{"parent#0@" + std::to_string(f0)};
    for (int i = 0; i <= nestedFrames; ++i)
      expected.push_back("child#" + std::to_string(i) + "@" + std::to_string(f0 + i));
    expected.push_back("parent#1@" + std::to_string(childEnd + 1));
    // The parent's Next step runs in the frame after the child's end, and its finishing call one
    // frame later. The run of nestedFrames + 4 frames leaves room for both.
    expected.push_back("parent#2@" + std::to_string(childEnd + 2));
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(engine.Routines().Count(), 0u);
  }
}

TEST_F(RoutineTest, ChainsOfWaitingRoutinesEachResumeAFrameAfterTheirNestedOne) {
  Start(MakeScript("outer", {[&] {
                     return Yield::WaitFor(
                         MakeScript("middle", {[&] { return Yield::WaitFor(FramesLong("inner", 2)); }}));
                   }}));
  RunFrames(6);
  // Each level of nesting costs one frame: inner ends in frame 2, middle resumes in 3 and outer in
  // 4. The #1 lines of middle and outer are their finishing calls.
  EXPECT_EQ(journal, (std::vector<std::string>{"outer#0@0", "middle#0@0", "inner#0@0", "inner#1@1", "inner#2@2",
                                               "middle#1@3", "outer#1@4"}));
}

TEST_F(RoutineTest, AWaitingRoutineResumesAfterANestedWaitForSeconds) {
  Start(MakeScript("parent",
                   {[&] { return Yield::WaitFor(MakeScript("child", {[] { return Yield::Seconds(0.25f); }})); }}));
  RunFrames(5);
  // The child resumes once 0.25 s have passed (frame 2), the parent in the frame after.
  EXPECT_EQ(journal, (std::vector<std::string>{"parent#0@0", "child#0@0", "child#1@2", "parent#1@3"}));
}

TEST_F(RoutineTest, WaitingOnNoRoutineIsWaitingForTheNextFrame) {
  // A null routine must neither end the parent nor leave it waiting for good; its finishing call
  // comes in frame 1.
  Start(MakeScript("parent", {[] { return Yield::WaitFor(nullptr); }}));
  RunFrames(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"parent#0@0", "parent#1@1"}));
  EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(RoutineTest, AThrowingStepIsLoggedAndEndsTheRoutineAndTheRoutinesWaitingOnIt) {
  log::ScopedLogCapture capture;
  // The return type has to be written out: a lambda that only throws would be deduced to return
  // void and would not convert to std::function<Yield()>.
  auto thrower = []() -> Yield { throw std::runtime_error("the bridge collapsed"); };
  // The Next() after the thrower and the one in the parent are there to leave a journal line if
  // either routine went on after the error.
  Start(MakeScript("parent", {[&] { return Yield::WaitFor(MakeScript("child", {Next(), thrower, Next()})); }, Next()}));
  Start(FramesLong("bystander", 4));
  RunFrames(6);
  EXPECT_TRUE(capture.Contains("the bridge collapsed", log::Level::Error));
  std::vector<std::string> ownSteps;
  // The bystander's lines are left out so that the expected list does not depend on how the
  // routines interleave within a frame.
  for (const std::string& line : journal)
    if (line.rfind("bystander", 0) != 0) ownSteps.push_back(line);
  // The child threw in its second step (frame 1): it has no third, and its parent never resumes.
  EXPECT_EQ(ownSteps, (std::vector<std::string>{"parent#0@0", "child#0@0", "child#1@1"}));
  // Five lines are steps #0 to #4 in frames 0 to 4: the error in frame 1 does not disturb a
  // routine that has nothing to do with it.
  EXPECT_EQ(
      std::count_if(journal.begin(), journal.end(), [](const std::string& l) { return l.rfind("bystander", 0) == 0; }),
      5);
  EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(RoutineTest, AThrowingFirstStepEndsTheRoutineAtOnce) {
  log::ScopedLogCapture capture;
  bool parentResumed = false;
  // The throw happens inside Start, two levels deep: the parent's first step yields the child,
  // whose first step fails at once.
  Start(MakeScript(
      "parent",
      {[&] { return Yield::WaitFor(MakeScript("child", {[]() -> Yield { throw std::runtime_error("no"); }})); },
       [&] {
         parentResumed = true;
         return Yield::Finished();
       }}));
  // Checked before any frame runs, since the error must be caught and logged during Start and not
  // reach the caller.
  EXPECT_TRUE(capture.Contains("no", log::Level::Error));
  RunFrames(3);
  EXPECT_FALSE(parentResumed);
  EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(RoutineTest, ARoutineOwnedByAComponentStopsWhenTheComponentIsDestroyed) {
  Recorder& owner = NewRecorder("owner");
  Recorder& other = NewRecorder("other");
  owner.StartRoutine(FramesLong("owned", 10));
  // The nested routine is given no owner of its own here, yet it has to end together with the
  // routine that waits for it.
  owner.StartRoutine(MakeScript("waiting", {[&] { return Yield::WaitFor(FramesLong("nestedOwned", 10)); }}));
  other.StartRoutine(FramesLong("unaffected", 10));
  RunFrames(2);
  engine.Destroy(owner.Owner());
  RunFrames(1);  // the owner goes at the end of this frame
  // The journal length is taken after the frame in which the owner goes, because its routines may
  // still step until then.
  const std::size_t stepsWhenGone = journal.size();
  RunFrames(4);
  for (std::size_t i = stepsWhenGone; i < journal.size(); ++i)
    EXPECT_EQ(journal[i].rfind("unaffected", 0), 0u) << journal[i];
  // One line per frame from "unaffected", which has ten more frames to run and so is still going
  // in frame 7.
  EXPECT_EQ(journal.size(), stepsWhenGone + 4);
  // This also covers routines that are merely waiting and write no lines: "waiting" and its nested
  // one must be gone from the runner, not just silent.
  EXPECT_EQ(engine.Routines().Count(), 1u);
}

TEST_F(RoutineTest, StopAllRoutinesEndsOnlyThatComponentsRoutines) {
  Recorder& owner = NewRecorder("owner");
  owner.StartRoutine(FramesLong("owned", 10));
  // Started without an owner, so StopAllRoutines of the component must leave it alone.
  Start(FramesLong("free", 10));
  RunFrames(1);
  owner.StopAllRoutines();
  // Steps #0 and #1 of both routines are dropped here, so the list below starts with frame 2.
  journal.clear();
  RunFrames(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"free#2@2", "free#3@3"}));
}

TEST(RoutineRunnerTest, TheRunnerDrivesRoutinesByTheTimeAndFrameItIsGiven) {
  RoutineRunner runner;
  std::vector<std::string> steps;
  int n = 0;
  runner.Start(std::make_unique<FunctionRoutine>([&] {
                 steps.push_back("step" + std::to_string(n));
                 // The counter picks the yield: the first call waits 1 s, the second waits for the
                 // next frame, the third finishes. The step name above uses n before it is raised,
                 // so the first one is "step0".
                 return ++n == 1 ? Yield::Seconds(1.f) : n == 2 ? Yield::NextFrame() : Yield::Finished();
               }),
               nullptr, 10.0, 5);
  EXPECT_EQ(steps, std::vector<std::string>{"step0"});
  runner.Resume(10.5, 6);  // too early
  // Started at 10.0, the wait is over at 11.0, but the frame has to be a later one too. The call
  // before this one fails on the time, this one on the frame, and the next call meets both
  // conditions.
  runner.Resume(11.0, 5);  // the same frame as the start
  EXPECT_EQ(steps.size(), 1u);
  runner.Resume(11.0, 6);
  EXPECT_EQ(steps.size(), 2u);
  runner.Resume(12.0, 6);  // the same frame again
  EXPECT_EQ(steps.size(), 2u);
  // The time has not moved since the last call: after NextFrame a higher frame number is enough.
  runner.Resume(12.0, 7);
  EXPECT_EQ(steps.size(), 3u);
  EXPECT_EQ(runner.Count(), 0u);
}

TEST(RoutineRunnerTest, AnOwnedRoutineEndsWhenItsOwnerIsGoneEvenWithoutBeingStopped) {
  RoutineRunner runner;
  int steps = 0;
  auto owner = std::make_unique<Object>();
  // The runner is used without an engine, so nothing tells it when the owner goes; it has to find
  // that out by itself.
  runner.Start(std::make_unique<FunctionRoutine>([&] {
                 ++steps;
                 return Yield::NextFrame();
               }),
               owner.get(), 0, 0);
  runner.Resume(0, 1);
  // One step in Start and one in frame 1, which shows that the routine does run while its owner
  // exists.
  EXPECT_EQ(steps, 2);
  owner.reset();
  runner.Resume(0, 2);
  runner.Resume(0, 3);
  EXPECT_EQ(steps, 2);
  // The routine has to be dropped from the runner, not just passed over in each Resume.
  EXPECT_EQ(runner.Count(), 0u);
}

}  // namespace
}  // namespace engine
