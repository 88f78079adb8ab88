// Component events: their order within and across frames, activation and deactivation through
// the hierarchy, deferred destruction, and errors in one component not stopping the others.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/event_recorder.h"
#include "support/temp_assets.h"

namespace engine {
namespace {

using scenetest::EventList;
using scenetest::Recorder;
using Lines = std::vector<std::string>;

// Recorder components write the events they get into a shared EventList, and the tests compare
// that log with the expected one as engine frames run. The fixture's helpers attach recorders
// under a name; a recorder's hook lets a test act or throw from inside an event. Activation,
// reparenting and DestroyImmediate take effect at once, while Start, the updates and Destroy wait
// for engine.Frame. Frames of exactly kStep run one physics step each, which makes the log of a
// frame predictable.
constexpr float kStep = 0.02f;  // the default physics step

class ComponentEventsTest : public ::testing::Test {
 protected:
  // On an active object the recorder has received Awake and OnEnable by the time it is returned,
  // so a hook set on the result misses both. Tests that need the hook earlier deactivate the
  // object first.
  Recorder& Add(SceneObject& object, const std::string& who) { return object.AddComponent<Recorder>(events, who); }
  Recorder& AddNew(const std::string& who) { return Add(engine.CreateObject(who), who); }
  static bool Contains(const std::vector<SceneObject*>& objects, const SceneObject* object) {
    return std::find(objects.begin(), objects.end(), object) != objects.end();
  }

  testsupport::TempAssets assets;
  EventList events;  // outlives the engine, whose end still sends events
  Engine engine{{assets.Root()}};
};

TEST_F(ComponentEventsTest, EventsComeInTheirOrderWithinEachFrame) {
  AddNew("A");
  AddNew("B");
  // Awake and OnEnable come at once, per component.
  EXPECT_EQ(events.Lines(), (Lines{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));

  // A frame of exactly one physics step.
  events.Clear();
  // Each phase runs through both components before the next begins: both Starts, then both
  // FixedUpdates, and so on.
  engine.Frame(kStep);
  EXPECT_EQ(events.Lines(), (Lines{"A.Start", "B.Start", "A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update",
                                   "A.LateUpdate", "B.LateUpdate"}));

  // Later frames: no Start; two physics steps when the frame is two steps long.
  events.Clear();
  // 0.04 s holds two steps, and each step visits A and B before the following step starts, hence
  // A, B, A, B rather than A, A, B, B.
  engine.Frame(2 * kStep);
  EXPECT_EQ(events.Lines(), (Lines{"A.FixedUpdate", "B.FixedUpdate", "A.FixedUpdate", "B.FixedUpdate", "A.Update",
                                   "B.Update", "A.LateUpdate", "B.LateUpdate"}));
}

TEST(ComponentStartTest, StartComesBeforeTheFirstUpdateAndTheFirstFixedUpdate) {
  // Frames shorter than a step (no FixedUpdate in the first frame) and longer (FixedUpdate first).
  for (float frame : {kStep / 4, kStep * 3}) {
    SCOPED_TRACE("frame of " + std::to_string(frame) + " s");
    testsupport::TempAssets assets;
    EventList events;
    Engine engine({assets.Root()});
    engine.CreateObject("early").AddComponent<Recorder>(events, "early");
    for (int i = 0; i < 10; ++i) {
      engine.Frame(frame);
      // After i == 3 the four short frames of 0.005 s have used up one 0.02 s step, so the late
      // object's first frame has no physics step either and its Update comes before any
      // FixedUpdate. Creating it one frame earlier would turn that order round.
      if (i == 3) engine.CreateObject("late").AddComponent<Recorder>(events, "late");  // between frames
    }
    for (const char* who : {"early", "late"}) {
      SCOPED_TRACE(who);
      Lines seen = events.Of(who);
      ASSERT_GE(seen.size(), 4u);
      EXPECT_EQ(seen[0], "Awake");
      EXPECT_EQ(seen[1], "OnEnable");
      EXPECT_EQ(seen[2], "Start");
      EXPECT_EQ(events.Count(who, "Start"), 1);
      EXPECT_GT(events.Count(who, "Update"), 0);
      // A 0.06 s frame runs its physics steps before Update; a 0.005 s frame is too short for one.
      EXPECT_EQ(seen[3], frame > kStep ? "FixedUpdate" : "Update");
    }
  }
}

TEST_F(ComponentEventsTest, AComponentAddedDuringUpdateStartsAndUpdatesFromTheNextFrame) {
  Recorder& spawner = AddNew("spawner");
  spawner.hook = [&](const std::string& event) {
    // The check of the frame number keeps this to a single spawned object. AddNew runs in the
    // middle of the engine's Update pass, and the new recorder must not be picked up by that same
    // pass.
    if (event == "Update" && engine.GetTime().frameCount == 2) AddNew("spawned");
  };
  for (int i = 0; i < 4; ++i) engine.Frame(kStep);
  EXPECT_EQ(events.FirstFrame("spawned", "Awake"), 2);  // at once, in the frame it was added
  EXPECT_EQ(events.Count("spawned", "Update"), 2);      // frames 3 and 4
  EXPECT_EQ(events.FirstFrame("spawned", "Start"), 3);
  EXPECT_EQ(events.FirstFrame("spawned", "FixedUpdate"), 3);
  EXPECT_EQ(events.Of("spawned")[2], "Start");
}

TEST_F(ComponentEventsTest, AComponentOfAnInactiveObjectWakesOnlyWhenTheObjectIsActivated) {
  SceneObject& object = engine.CreateObject("sleeper");
  // Deactivated before the recorder is added, otherwise Awake would be sent from AddComponent.
  object.SetActive(false);
  Recorder& sleeper = Add(object, "sleeper");
  for (int i = 0; i < 3; ++i) engine.Frame(kStep);
  EXPECT_TRUE(events.Of("sleeper").empty());
  EXPECT_FALSE(sleeper.IsActiveAndEnabled());

  object.SetActive(true);
  EXPECT_EQ(events.Of("sleeper"), (Lines{"Awake", "OnEnable"}));
  engine.Frame(kStep);
  EXPECT_EQ(events.Of("sleeper"), (Lines{"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"}));
}

TEST_F(ComponentEventsTest, ADisabledComponentWakesButIsNotEnabledNorUpdated) {
  SceneObject& object = engine.CreateObject("o");
  // Built and switched off before it is attached, because AddComponent on an active object would
  // send OnEnable at once. Ownership then passes to the object, and the reference returned is cast
  // back to the type that was put in.
  auto recorder = std::make_unique<Recorder>(events, "off");
  recorder->SetEnabled(false);
  Recorder& off = static_cast<Recorder&>(object.AddComponent(std::move(recorder)));
  engine.Frame(kStep);
  // Awake depends on the object being active, not on the component being enabled; Start waits
  // until it is enabled as well.
  EXPECT_EQ(events.Of("off"), (Lines{"Awake"}));
  off.SetEnabled(true);
  engine.Frame(kStep);
  EXPECT_EQ(events.Of("off"), (Lines{"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"}));
}

TEST_F(ComponentEventsTest, DeactivatingAParentDisablesItsChildrenAndReactivatingDoesNotWakeThemAgain) {
  SceneObject& parent = engine.CreateObject("parent");
  SceneObject& child = engine.CreateObject("child");
  SceneObject& grandchild = engine.CreateObject("grandchild");
  SceneObject& offChild = engine.CreateObject("offChild");
  child.GetTransform().SetParent(&parent.GetTransform());
  grandchild.GetTransform().SetParent(&child.GetTransform());
  offChild.GetTransform().SetParent(&parent.GetTransform());
  // Off by its own flag before its recorder arrives, so that it has never been awake when the
  // parent is switched back on.
  offChild.SetActive(false);
  Add(parent, "parent");
  Add(child, "child");
  Add(grandchild, "grandchild");
  Add(offChild, "offChild");
  engine.Frame(kStep);

  events.Clear();
  parent.SetActive(false);
  // From the top of the tree downwards; offChild is missing because it was never enabled.
  EXPECT_EQ(events.Lines(), (Lines{"parent.OnDisable", "child.OnDisable", "grandchild.OnDisable"}));
  EXPECT_FALSE(grandchild.ActiveInHierarchy());
  // ActiveSelf is the object's own flag, which a change of a parent leaves alone;
  // ActiveInHierarchy also takes the parents into account.
  EXPECT_TRUE(grandchild.ActiveSelf());

  events.Clear();
  engine.Frame(kStep);
  EXPECT_TRUE(events.Lines().empty()) << "an inactive tree gets no updates";

  parent.SetActive(true);
  engine.Frame(kStep);
  for (const char* who : {"parent", "child", "grandchild"}) {
    SCOPED_TRACE(who);
    // Awake and Start belong to the first activation and do not come again.
    EXPECT_EQ(events.Of(who), (Lines{"OnEnable", "FixedUpdate", "Update", "LateUpdate"}));
  }
  // A child inactive in its own right stays asleep.
  EXPECT_TRUE(events.Of("offChild").empty());
  EXPECT_FALSE(offChild.ActiveInHierarchy());
}

// Activation walks the children a parent had when it began: one that a component's OnEnable moves
// elsewhere is woken once, and its siblings are neither skipped nor woken twice, with few
// children and with many.
TEST_F(ComponentEventsTest, AChildMovedAwayWhileItsParentWakesLeavesNoSiblingAsleep) {
  for (int count : {3, 20}) {
    SCOPED_TRACE(count);
    // The names c0, c1 and so on return in the second round; without clearing, the counts below
    // would include the first round.
    events.Clear();
    SceneObject& parent = engine.CreateObject("parent");
    SceneObject& elsewhere = engine.CreateObject("elsewhere");
    // Inactive while it is filled, so that no child wakes before the hook is set.
    parent.SetActive(false);
    std::vector<SceneObject*> children;
    for (int i = 0; i < count; ++i) {
      SceneObject& child = engine.CreateObject("c" + std::to_string(i));
      child.GetTransform().SetParent(&parent.GetTransform());
      Add(child, child.Name());
      children.push_back(&child);
    }
    // The first child leaves for another parent as it wakes.
    children[0]->GetComponent<Recorder>()->hook = [&](const std::string& event) {
      // Takes the child out of the very list of children that the activation is working through.
      if (event == "OnEnable") children[0]->GetTransform().SetParent(&elsewhere.GetTransform());
    };
    parent.SetActive(true);
    for (SceneObject* child : children) {
      SCOPED_TRACE(child->Name());
      EXPECT_TRUE(child->ActiveInHierarchy());
      EXPECT_EQ(events.Count(child->Name(), "OnEnable"), 1);
    }
    EXPECT_EQ(&children[0]->GetTransform().Parent()->Object(), &elsewhere);
    engine.DestroyImmediate(parent);
    engine.DestroyImmediate(elsewhere);
  }
}

TEST_F(ComponentEventsTest, MovingAnObjectUnderAnInactiveParentDisablesIt) {
  SceneObject& parent = engine.CreateObject("parent");
  parent.SetActive(false);
  Recorder& mover = AddNew("mover");
  engine.Frame(kStep);
  events.Clear();
  mover.GetTransform().SetParent(&parent.GetTransform());
  // SetParent itself sends the event; no frame runs in between. Back at the root the object is
  // enabled again without a second Awake.
  EXPECT_EQ(events.Of("mover"), (Lines{"OnDisable"}));
  mover.GetTransform().SetParent(nullptr);
  EXPECT_EQ(events.Of("mover"), (Lines{"OnDisable", "OnEnable"}));
}

TEST_F(ComponentEventsTest, DestroyWaitsForTheEndOfTheFrame) {
  SceneObject& parent = engine.CreateObject("parent");
  SceneObject& victim = engine.CreateObject("victim");
  victim.GetTransform().SetParent(&parent.GetTransform());
  Recorder& victimRecorder = Add(victim, "victim");
  Ref<SceneObject> victimRef(&victim);
  Ref<Component> componentRef(&victimRecorder);

  Recorder& killer = AddNew("killer");
  // Starts false, so the test also fails if the hook never reaches LateUpdate of frame 2.
  bool seenDuringFrame = false;
  killer.hook = [&](const std::string& event) {
    // Frame 1 lets everything start. From frame 3 on the victim is gone, and without this check
    // Update would dereference an empty Ref.
    if (engine.GetTime().frameCount != 2) return;
    if (event == "Update") engine.Destroy(*victimRef);
    if (event == "LateUpdate") {
      // Still there, and not yet told.
      seenDuringFrame = victimRef && componentRef && parent.GetTransform().Find("victim") == &victim.GetTransform() &&
                        victim.GetComponent<Recorder>() == &victimRecorder;
      seenDuringFrame =
          seenDuringFrame && events.Count("victim", "OnDisable") == 0 && events.Count("victim", "OnDestroy") == 0;
    }
  };
  engine.Frame(kStep);
  engine.Frame(kStep);
  EXPECT_TRUE(seenDuringFrame);
  EXPECT_FALSE(victimRef);
  EXPECT_FALSE(componentRef);
  EXPECT_TRUE(parent.GetTransform().Children().empty());
  EXPECT_FALSE(Contains(engine.AllObjects(), victimRef.Get()));
  Lines seen = events.Of("victim");
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[seen.size() - 2], "OnDisable");
  EXPECT_EQ(seen.back(), "OnDestroy");
  EXPECT_EQ(events.Count("victim", "OnDestroy"), 1);

  events.Clear();
  engine.Frame(kStep);
  EXPECT_TRUE(events.Of("victim").empty());
  EXPECT_EQ(events.Count("killer", "Update"), 1);
}

TEST_F(ComponentEventsTest, DestroyingOneComponentLeavesTheOthersOfItsObject) {
  SceneObject& object = engine.CreateObject("o");
  Recorder& first = Add(object, "first");
  Add(object, "second");
  engine.Frame(kStep);
  engine.Destroy(first);
  // Destroy called between frames also waits: the component stays until the end of the next frame.
  EXPECT_EQ(events.Count("first", "OnDestroy"), 0);
  engine.Frame(kStep);
  EXPECT_EQ(events.Of("first").back(), "OnDestroy");
  ASSERT_EQ(object.Components().size(), 1u);
  EXPECT_EQ(object.GetComponent<Recorder>()->who, "second");
  events.Clear();
  engine.Frame(kStep);
  EXPECT_EQ(events.Of("second"), (Lines{"FixedUpdate", "Update", "LateUpdate"}));
}

TEST_F(ComponentEventsTest, DestroyingAParentDestroysItsWholeTreeDisablingAllBeforeDestroyingAny) {
  SceneObject& root = engine.CreateObject("root");
  SceneObject& a = engine.CreateObject("a");
  SceneObject& b = engine.CreateObject("b");
  SceneObject& a1 = engine.CreateObject("a1");
  a.GetTransform().SetParent(&root.GetTransform());
  b.GetTransform().SetParent(&root.GetTransform());
  a1.GetTransform().SetParent(&a.GetTransform());
  // Refs rather than pointers, because they can still be asked after the objects are gone.
  std::vector<Ref<SceneObject>> tree{&root, &a, &b, &a1};
  for (SceneObject* o : {&root, &a, &b, &a1}) Add(*o, o->Name());
  Recorder& bystander = AddNew("bystander");
  engine.Frame(kStep);

  events.Clear();
  engine.Destroy(root);
  for (const auto& ref : tree) EXPECT_TRUE(ref) << "nothing goes before the end of the frame";
  engine.Frame(kStep);
  for (const auto& ref : tree) EXPECT_FALSE(ref);
  EXPECT_EQ(engine.AllObjects(), std::vector<SceneObject*>{&bystander.Owner()});

  // With no events at all these starting values would satisfy the comparison at the end, so the
  // two counts of 4 have to be checked as well.
  std::size_t lastDisable = 0, firstDestroy = SIZE_MAX;
  int disables = 0, destroys = 0;
  const auto& all = events.Events();
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i].who == "bystander") continue;
    if (all[i].what == "OnDisable") lastDisable = i, ++disables;
    if (all[i].what == "OnDestroy") firstDestroy = std::min(firstDestroy, i), ++destroys;
  }
  EXPECT_EQ(disables, 4);
  EXPECT_EQ(destroys, 4);
  EXPECT_LT(lastDisable, firstDestroy) << ::testing::PrintToString(events.Lines());
}

TEST_F(ComponentEventsTest, DestroyImmediateAfterDestroyEndsTheComponentOnce) {
  SceneObject& object = engine.CreateObject("o");
  Recorder& twice = Add(object, "twice");
  Add(object, "stays");
  engine.Frame(kStep);
  engine.Destroy(twice);
  engine.DestroyImmediate(twice);  // the deferred request must not outlive the component
  engine.Frame(kStep);
  EXPECT_EQ(events.Count("twice", "OnDestroy"), 1);
  ASSERT_EQ(object.Components().size(), 1u);
  // One update in each of the two frames: ending one component early leaves its neighbour running.
  EXPECT_EQ(events.Count("stays", "Update"), 2);
}

TEST_F(ComponentEventsTest, AComponentDestroyedAtOnceByAnotherOnDestroyIsEndedOnce) {
  Recorder& first = AddNew("first");
  Recorder& second = AddNew("second");
  Ref<Component> secondRef(&second);
  first.hook = [&](const std::string& event) {
    // Both are waiting when the frame ends, and the first's OnDestroy removes the second while
    // that work is under way. The Ref check keeps the hook from dereferencing a component that has
    // already gone.
    if (event == "OnDestroy" && secondRef) engine.DestroyImmediate(*secondRef);
  };
  engine.Frame(kStep);
  engine.Destroy(first);
  engine.Destroy(second);
  engine.Frame(kStep);
  EXPECT_EQ(events.Count("first", "OnDestroy"), 1);
  EXPECT_EQ(events.Count("second", "OnDestroy"), 1);
  EXPECT_FALSE(secondRef);
}

TEST_F(ComponentEventsTest, DestroyImmediateActsAtOnce) {
  Recorder& doomed = AddNew("doomed");
  engine.Frame(kStep);
  Ref<SceneObject> ref(&doomed.Owner());
  engine.DestroyImmediate(doomed.Owner());
  EXPECT_FALSE(ref);
  EXPECT_EQ(events.Of("doomed").back(), "OnDestroy");
  EXPECT_TRUE(engine.AllObjects().empty());
}

TEST_F(ComponentEventsTest, AnErrorInOneComponentIsLoggedAndTheOthersStillRun) {
  log::ScopedLogCapture capture;
  AddNew("before");
  SceneObject& faultyObject = engine.CreateObject("faulty");
  faultyObject.SetActive(false);  // so that the hook is in place before Awake
  Add(faultyObject, "faulty").hook = [](const std::string& event) {
    if (event == "Update" || event == "Awake") throw std::runtime_error("gears jammed in " + event);
  };
  faultyObject.SetActive(true);
  AddNew("after");
  // The log line is made of object name, component type, event and message.
  EXPECT_TRUE(capture.Contains("faulty/Recorder.Awake: gears jammed in Awake", log::Level::Error));
  EXPECT_EQ(events.Of("faulty"), (Lines{"Awake", "OnEnable"})) << "an error in Awake does not stop OnEnable";

  for (int i = 0; i < 3; ++i) engine.Frame(kStep);
  // One entry per frame: a component that throws stays enabled and is called again.
  EXPECT_EQ(capture.Count("faulty/Recorder.Update: gears jammed in Update"), 3);
  for (const char* who : {"before", "faulty", "after"}) {
    SCOPED_TRACE(who);
    EXPECT_EQ(events.Count(who, "Update"), 3);
    // LateUpdate still reaches the faulty one in the frame whose Update threw.
    EXPECT_EQ(events.Count(who, "LateUpdate"), 3);
  }
}

}  // namespace
}  // namespace engine
