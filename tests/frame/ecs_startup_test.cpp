/*
 * Exercises the runner that turns lists of providers into three system collections (update, fixed,
 * late) over one world, and the countdowns that destroy entities. Tests fill the lists while the
 * runner's object is inactive; activating it asks the providers for their systems, then
 * initialises the collections, and the frames run them. The update collection ends with its
 * end-frame removals and then the time system, which decides how long signals live and which
 * frame's time a system reads. Deactivating the object destroys the systems and the world. An
 * application container must exist first, or nothing is built.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <stdexcept>

#include "frame/containers/mono_container.h"
#include "frame/lifetime/destroy_tag.h"
#include "frame/lifetime/objects_lifetime_service_provider.h"
#include "frame/lifetime/timed_destruction_systems.h"
#include "frame/runner/ecs_startup.h"
#include "frame/runner/system_listing.h"
#include "frame/runner/systems_provider.h"
#include "platform/haptics/haptics.h"
#include "platform/log/log.h"
#include "platform/scene/engine.h"
#include "support/temp_assets.h"

namespace mh::runner_test {

using engine::ecs::Entity;
using engine::ecs::SystemCollection;
using engine::ecs::World;

constexpr float kFrame = 1.f / 60.f;

struct Ping {};  // a one-frame signal of these tests
struct Pong {};

// A system made of a function, with the world and the time service injected.
class Probe : public engine::ecs::System {
 public:
  explicit Probe(std::function<void(World&, TimeService&)> run) : _run(std::move(run)) {}
  // Runs before the first Run, which dereferences both pointers without a check.
  void Inject(engine::ecs::Injector& in) override {
    _world = &in.World();
    in.Service(_time);
  }
  void Run() override { _run(*_world, *_time); }

 private:
  std::function<void(World&, TimeService&)> _run;
  World* _world = nullptr;
  TimeService* _time = nullptr;
};

// A scene provider whose collection is built by a function.
class TestProvider : public engine::Component, public ISystemsProvider {
 public:
  // Gets the provider's own collection and also the two shared ones, so a test can register
  // end-frame removals or inject objects for the other providers.
  std::function<void(SystemCollection& own, SystemCollection& endFrame, SystemCollection& main)> build;
  std::string name = "Test";
  std::vector<std::string>* asked = nullptr;

  std::unique_ptr<SystemCollection> GetSystems(World& world, SystemCollection& endFrame,
                                               SystemCollection& main) override {
    // The name is noted before anything is built, so the order of asking shows up apart from the
    // order of initialising.
    if (asked) asked->push_back(name);
    auto own = std::make_unique<SystemCollection>(world, name);
    if (build) build(*own, endFrame, main);
    return own;
  }
};

template <class T>
int CountOf(World& world) {
  return static_cast<int>(world.Filter<T>().End().Count());
}

class RunnerTest : public ::testing::Test {
 protected:
  RunnerTest() {
    assets.WriteScenes(2);
    engine.ReadBuildSettings();
  }
  // Must be called before Enable in the tests that expect systems, as the runner looks for the
  // application container when it is activated.
  void MakeAppContainer() { engine.CreateObject("app").AddComponent<AppContainer>().Init(); }
  // The components share one object; what counts for the order is the position in the list, not on
  // the object.
  TestProvider& AddProvider(std::vector<engine::Ref<engine::Object>>& list, std::string name) {
    auto& provider = providers.AddComponent<TestProvider>();
    provider.name = std::move(name);
    list.emplace_back(&provider);
    return provider;
  }
  EcsStartup& Runner() { return *runner; }
  // Builds the collections and runs their Init at once; no frame is needed for that.
  void Enable() { runnerObject.SetActive(true); }
  void RunFrames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }

  testsupport::TempAssets assets;
  // The members below depend on those above them: the engine needs the asset root, the objects
  // need the engine, and the runner needs its object.
  engine::Engine engine{{assets.Root(), 1}};
  engine::SceneObject& providers = engine.CreateObject("providers");
  // Deactivated before the runner is added to it, so that the runner does not build itself from
  // empty lists before the test has filled them.
  engine::SceneObject& runnerObject = [this]() -> engine::SceneObject& {
    engine::SceneObject& o = engine.CreateObject("ecs");
    o.SetActive(false);
    return o;
  }();
  EcsStartup* runner = &runnerObject.AddComponent<EcsStartup>();
};

// The runner gives up before asking the provider, leaving the world and the collections null. The
// way out is a load of scene 0, which takes effect in the next frame.
TEST_F(RunnerTest, WithoutAnAppContainerItWarnsVibratesAndLoadsTheInitScene) {
  engine::log::ScopedLogCapture log;
  std::vector<std::string> asked;
  AddProvider(Runner().SystemProviders(), "A").asked = &asked;
  Enable();
  EXPECT_EQ(Runner().World(), nullptr);
  EXPECT_EQ(Runner().UpdateSystems(), nullptr);
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(engine.GetHaptics().VibrationCount(), 1);
  EXPECT_TRUE(log.Contains(
      "<color=darkblue>Corlith:</color> App container not initialized, resolved via init scene load\nLOOK AT: ",
      engine::log::Level::Warning));
  RunFrames(1);
  ASSERT_NE(engine.ActiveScene(), nullptr);
  EXPECT_EQ(engine.ActiveScene()->BuildIndex(), 0);
}

// The listing shows one line because an empty end-frame collection has no systems to print,
// although it is there as the first entry. The late collection has no time system of its own and
// relies on what the update collection wrote.
TEST_F(RunnerTest, EmptyListsGiveOnlyTheEndFrameCollectionsAndTheTimeSystems) {
  MakeAppContainer();
  Enable();
  EXPECT_EQ(ListSystems(*Runner().UpdateSystems()), "UpdateSystems\t-\tFrameTimeSystem\n");
  ASSERT_EQ(Runner().UpdateSystems()->Systems().size(), 2u);
  EXPECT_EQ(Runner().UpdateSystems()->Systems()[0]->Name(), "UpdateSystemsEndFrame");
  EXPECT_EQ(Runner().FixedUpdateSystems()->Systems()[0]->Name(), "FixedUpdateSystemsEndFrame");
  EXPECT_EQ(Runner().FixedUpdateSystems()->Systems()[1]->Name(), "FixedTimeSystem");
  ASSERT_EQ(Runner().LateUpdateSystems()->Systems().size(), 1u);
  EXPECT_EQ(Runner().LateUpdateSystems()->Systems()[0]->Name(), "LateUpdateSystemsEndFrame");
}

// Asking is finished for the three lists before the first Init runs, so whatever a provider
// injects or registers is in place by then. Both phases go update, fixed, late. The events are
// compared right after Enable, without a frame.
TEST_F(RunnerTest, AllProvidersAreAskedInListOrderBeforeAnyInit) {
  MakeAppContainer();
  std::vector<std::string> events;
  auto initProbe = [&events](const std::string& name) {
    return [&events, name](SystemCollection& own, SystemCollection&, SystemCollection&) {
      struct InitRecorder : engine::ecs::System {
        std::vector<std::string>* events;
        std::string name;
        void Init() override { events->push_back("init " + name); }
      };
      auto& r = own.Add<InitRecorder>();
      r.events = &events;
      r.name = name;
    };
  };
  AddProvider(Runner().SystemProviders(), "U1").asked = &events;
  AddProvider(Runner().SystemProviders(), "U2").asked = &events;
  AddProvider(Runner().FixedUpdateSystemProviders(), "F").asked = &events;
  AddProvider(Runner().LateUpdateSystemProviders(), "L").asked = &events;
  for (auto* list :
       {&Runner().SystemProviders(), &Runner().FixedUpdateSystemProviders(), &Runner().LateUpdateSystemProviders()})
    for (auto& entry : *list) {
      // The cast succeeds for the entries added so far. The scene object that is not a provider
      // joins the list only after this loop, so the pointer needs no check.
      auto* p = dynamic_cast<TestProvider*>(entry.Get());
      p->build = initProbe(p->name);
    }
  Runner().SystemProviders().emplace_back(&providers);  // a scene object is no provider: skipped
  Enable();
  EXPECT_EQ(events, (std::vector<std::string>{"U1", "U2", "F", "L", "init U1", "init U2", "init F", "init L"}));
}

// The signal is raised in frame 1's update, seen by the later provider and removed at the end of
// the update collection, before the late systems run. A late system therefore misses a signal
// raised in the update.
TEST_F(RunnerTest, EndFrameSignalsLiveForTheRestOfTheUpdateCollection) {
  MakeAppContainer();
  std::vector<std::string> seen;
  long frame = 0;
  AddProvider(Runner().SystemProviders(), "Raise").build = [&](SystemCollection& own, SystemCollection& endFrame,
                                                               SystemCollection&) {
    endFrame.DelHere<Ping>();
    own.Add<Probe>([&](World& w, TimeService&) {
      if (frame == 1) w.Add<Ping>(w.NewEntity());
    });
  };
  AddProvider(Runner().SystemProviders(), "Later").build = [&](SystemCollection& own, SystemCollection&,
                                                               SystemCollection&) {
    own.Add<Probe>([&](World& w, TimeService&) {
      seen.push_back("update " + std::to_string(frame) + ":" + std::to_string(CountOf<Ping>(w)));
    });
  };
  AddProvider(Runner().LateUpdateSystemProviders(), "Late").build = [&](SystemCollection& own, SystemCollection&,
                                                                        SystemCollection&) {
    own.Add<Probe>([&](World& w, TimeService&) {
      seen.push_back("late " + std::to_string(frame) + ":" + std::to_string(CountOf<Ping>(w)));
    });
  };
  Enable();
  // The probes captured this counter by reference, so it tells them which frame they are in.
  for (frame = 1; frame <= 2; ++frame) engine.Frame(kFrame);
  EXPECT_EQ(seen, (std::vector<std::string>{"update 1:1", "late 1:0", "update 2:0", "late 2:0"}));
  EXPECT_EQ(Runner().World()->EntityCount(), 0u) << "removing the signal disposed of its entity";
}

// Counterpart of the test above: the removal sits at the end of the update, so a signal raised
// late in frame 1 passes it by, is visible through frame 2's update and is gone before frame 2's
// late systems.
TEST_F(RunnerTest, EndFrameSignalRaisedByTheLateCollectionLivesUntilTheNextUpdateEnds) {
  MakeAppContainer();
  std::vector<std::string> seen;
  long frame = 0;
  AddProvider(Runner().SystemProviders(), "Read").build = [&](SystemCollection& own, SystemCollection& endFrame,
                                                              SystemCollection&) {
    endFrame.DelHere<Ping>();
    own.Add<Probe>([&](World& w, TimeService&) {
      seen.push_back("update " + std::to_string(frame) + ":" + std::to_string(CountOf<Ping>(w)));
    });
  };
  AddProvider(Runner().LateUpdateSystemProviders(), "Raise").build = [&](SystemCollection& own, SystemCollection&,
                                                                         SystemCollection&) {
    own.Add<Probe>([&](World& w, TimeService&) {
      if (frame == 1) w.Add<Ping>(w.NewEntity());
      seen.push_back("late " + std::to_string(frame) + ":" + std::to_string(CountOf<Ping>(w)));
    });
  };
  Enable();
  for (frame = 1; frame <= 3; ++frame) engine.Frame(kFrame);
  EXPECT_EQ(seen,
            (std::vector<std::string>{"update 1:0", "late 1:1", "update 2:1", "late 2:0", "update 3:0", "late 3:0"}));
}

// The removal runs at its place in the list, not at the end of the frame. The Pong raised behind
// it in frame 1 survives until the same point in frame 2, where the probe before it still counts 1
// and the one after it 0.
TEST_F(RunnerTest, ARemovalInsideAProviderCollectionActsWhereItStands) {
  MakeAppContainer();
  std::vector<std::string> seen;
  long frame = 0;
  // own list: [raise-before] [remove Pong] [look] ; a later provider raises after the removal point.
  AddProvider(Runner().SystemProviders(), "Own").build = [&](SystemCollection& own, SystemCollection&,
                                                             SystemCollection&) {
    own.Add<Probe>([&](World& w, TimeService&) {
      seen.push_back("before " + std::to_string(frame) + ":" + std::to_string(CountOf<Pong>(w)));
    });
    own.DelHere<Pong>();
    own.Add<Probe>([&](World& w, TimeService&) {
      seen.push_back("after " + std::to_string(frame) + ":" + std::to_string(CountOf<Pong>(w)));
    });
  };
  AddProvider(Runner().SystemProviders(), "Raiser").build = [&](SystemCollection& own, SystemCollection&,
                                                                SystemCollection&) {
    own.Add<Probe>([&](World& w, TimeService&) {
      if (frame == 1) w.Add<Pong>(w.NewEntity());
    });
  };
  Enable();
  for (frame = 1; frame <= 2; ++frame) engine.Frame(kFrame);
  EXPECT_EQ(seen, (std::vector<std::string>{"before 1:0", "after 1:0", "before 2:1", "after 2:0"}));
}

// The time systems stand at the end of their collections, so update and fixed systems read the
// values of the run before, with a delta of 0 the first time. Late systems run after the update's
// time system and already have the current frame's delta.
TEST_F(RunnerTest, UpdateSystemsReadThePreviousFramesTimeAndLateSystemsTheCurrent) {
  MakeAppContainer();
  std::vector<float> updateDeltas, updateTimes, lateDeltas, fixedSteps;
  AddProvider(Runner().SystemProviders(), "U").build = [&](SystemCollection& own, SystemCollection&,
                                                           SystemCollection&) {
    own.Add<Probe>([&](World&, TimeService& t) {
      updateDeltas.push_back(t.DeltaTime);
      updateTimes.push_back(t.Time);
    });
  };
  AddProvider(Runner().LateUpdateSystemProviders(), "L").build = [&](SystemCollection& own, SystemCollection&,
                                                                     SystemCollection&) {
    own.Add<Probe>([&](World&, TimeService& t) { lateDeltas.push_back(t.DeltaTime); });
  };
  AddProvider(Runner().FixedUpdateSystemProviders(), "F").build = [&](SystemCollection& own, SystemCollection&,
                                                                      SystemCollection&) {
    own.Add<Probe>([&](World&, TimeService& t) { fixedSteps.push_back(t.FixedDeltaTime); });
  };
  RunFrames(5);  // the clock has moved on before the runner is built
  // Read before the runner is built. The first update must report this time although the engine's
  // clock has moved on by a frame since.
  const float builtAt = static_cast<float>(engine.GetTime().time);
  Enable();
  RunFrames(3);
  ASSERT_EQ(updateDeltas.size(), 3u);
  EXPECT_EQ(updateDeltas[0], 0.f);
  EXPECT_FLOAT_EQ(updateTimes[0], builtAt) << "the first frame's clock is the engine's, not 0";
  EXPECT_FLOAT_EQ(updateDeltas[1], kFrame);
  EXPECT_FLOAT_EQ(lateDeltas[0], kFrame);
  // Three frames make 0.05 s, which holds at least two fixed steps of 0.02 s. The first reads 0
  // because the fixed time system has not run yet.
  ASSERT_GE(fixedSteps.size(), 2u);
  EXPECT_EQ(fixedSteps[0], 0.f);
  EXPECT_FLOAT_EQ(fixedSteps[1], 0.02f);
}

// The values come in Init order: A and B (update), D (fixed), C (late). The injection into the
// update's main collection reaches A and B, D finds nothing and records 0, and C reads what it
// injected into its own collection.
TEST_F(RunnerTest, ObjectsInjectedIntoTheMainCollectionReachEveryProviderOwnOnlyTheirOwn) {
  MakeAppContainer();
  struct Shared {
    int value = 0;
  };
  Shared shared{1}, own{2};
  std::vector<int> seen;
  struct Reader : engine::ecs::System {
    std::vector<int>* seen;
    Shared* found = nullptr;
    void Inject(engine::ecs::Injector& in) override { in.Service(found); }
    void Init() override { seen->push_back(found ? found->value : 0); }
  };
  AddProvider(Runner().SystemProviders(), "A").build = [&](SystemCollection& mine, SystemCollection&,
                                                           SystemCollection& main) {
    main.Inject<Shared>(&shared);
    mine.Add<Reader>().seen = &seen;
  };
  AddProvider(Runner().SystemProviders(), "B").build = [&](SystemCollection& mine, SystemCollection&,
                                                           SystemCollection&) { mine.Add<Reader>().seen = &seen; };
  AddProvider(Runner().LateUpdateSystemProviders(), "C").build = [&](SystemCollection& mine, SystemCollection&,
                                                                     SystemCollection&) {
    mine.Inject<Shared>(&own);
    mine.Add<Reader>().seen = &seen;
  };
  AddProvider(Runner().FixedUpdateSystemProviders(), "D").build =
      [&](SystemCollection& mine, SystemCollection&, SystemCollection&) { mine.Add<Reader>().seen = &seen; };
  Enable();
  EXPECT_EQ(seen, (std::vector<int>{1, 1, 0, 2}));
}

// The world goes with the runner's activation, so a pointer to it must not be kept across a
// deactivation. Cleanup may be called again without destroying the systems twice.
TEST_F(RunnerTest, DisablingDestroysCollectionsAndWorldAndEnablingBuildsNewOnes) {
  MakeAppContainer();
  auto destroyed = std::make_shared<int>(0);  // outlives the test body: the engine goes later
  AddProvider(Runner().SystemProviders(), "A").build = [destroyed](SystemCollection& own, SystemCollection&,
                                                                   SystemCollection&) {
    struct DestroyCounter : engine::ecs::System {
      std::shared_ptr<int> count;
      void Destroy() override { ++*count; }
    };
    own.Add<DestroyCounter>().count = destroyed;
  };
  Enable();
  World* first = Runner().World();
  ASSERT_NE(first, nullptr);
  // Leaves an entity in the first world, so that the count of 0 at the end proves the second world
  // is a new one.
  first->Add<Ping>(first->NewEntity());
  runnerObject.SetActive(false);
  EXPECT_EQ(*destroyed, 1);
  EXPECT_EQ(Runner().World(), nullptr);
  Runner().Cleanup();
  EXPECT_EQ(*destroyed, 1) << "a second cleanup does nothing";
  runnerObject.SetActive(true);
  ASSERT_NE(Runner().World(), nullptr);
  EXPECT_EQ(Runner().World()->EntityCount(), 0u);
}

// The collections are initialised in the order update, fixed, late, and an exception ends that
// sequence. Those finished before it keep running; the failing one and those behind it do not. If
// "fixed" fails, only "update" runs.
TEST_F(RunnerTest, ACollectionWhoseInitStepThrewDoesNotRunTheOthersThatCompletedDo) {
  struct Case {
    const char* failingList;  // "update", "fixed" or "late"
    std::set<std::string> running;
  };
  const std::vector<Case> cases = {
      {"update", {}},  // the fixed and late collections are never initialised either
      {"fixed", {"update"}},
      {"late", {"update", "fixed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failingList);
    Runner().Cleanup();
    runnerObject.SetActive(false);
    // The cases share one runner. Without emptying the lists, the broken provider of an earlier
    // case would be asked again and fail the next one too.
    for (auto* list : {&Runner().SystemProviders(), &Runner().FixedUpdateSystemProviders(),
                       &Runner().LateUpdateSystemProviders()})
      list->clear();
    if (!AppContainer::Instance()) MakeAppContainer();
    // Shared and captured by value, because the providers stay on their object after the case's
    // iteration has ended.
    auto ran = std::make_shared<std::set<std::string>>();
    auto fill = [&](std::vector<engine::Ref<engine::Object>>& list, const std::string& name) {
      AddProvider(list, name).build = [ran, name, fails = name == c.failingList](
                                          SystemCollection& own, SystemCollection&, SystemCollection&) {
        struct Broken : engine::ecs::System {
          void Init() override { throw std::runtime_error("a broken configuration"); }
        };
        // Added ahead of the probe, so a probe that ran would mean the collection went on after
        // its failed Init.
        if (fails) own.Add<Broken>();
        own.Add<Probe>([ran, name](World&, TimeService&) { ran->insert(name); });
      };
    };
    fill(Runner().SystemProviders(), "update");
    fill(Runner().FixedUpdateSystemProviders(), "fixed");
    fill(Runner().LateUpdateSystemProviders(), "late");
    engine::log::ScopedLogCapture log;
    Enable();
    // The exception is caught within the activation and logged; Enable itself returns normally, so
    // the test can go on to run frames.
    EXPECT_TRUE(log.Contains("a broken configuration", engine::log::Level::Error)) << "the error reaches the log";
    RunFrames(3);
    EXPECT_EQ(*ran, c.running);
  }
}

// --- timed destruction

class TimedDestructionTest : public RunnerTest {
 protected:
  // Puts one TimedDestruction before the given number of TimedDestructorSystems. The copies matter
  // because each of them counts the same DestroyTag down.
  void Build(int destructorCopies) {
    MakeAppContainer();
    AddProvider(Runner().SystemProviders(), "Timers").build = [destructorCopies](SystemCollection& own,
                                                                                 SystemCollection&, SystemCollection&) {
      own.Add<TimedDestruction>();
      for (int i = 0; i < destructorCopies; ++i) own.Add<TimedDestructorSystem>();
    };
    Enable();
  }
  // Valid only after Build, since the runner has no world until it is activated.
  World& W() { return *Runner().World(); }
};

// A time of 0 is already due, but it is a system that destroys the entity, so it lives until that
// system's next run.
TEST_F(TimedDestructionTest, ZeroDelayDestroysInTheNextRunNotAtOnce) {
  Build(1);
  Entity e = W().NewEntity();
  W().Add<DestroyTag>(e).DestroyTime = 0;
  EXPECT_TRUE(W().IsAlive(e));
  RunFrames(1);
  EXPECT_FALSE(W().IsAlive(e));
}

// The first run reads a delta of 0, so a countdown set before it lasts one run longer. 3.5 frames
// stay 3.5 after run 1, come down to 0.5 after run 4 and go below zero in run 5, which destroys
// the entity.
TEST_F(TimedDestructionTest, TheFirstFrameCountsZeroThenFrameTimesAddUp) {
  Build(1);
  Entity e = W().NewEntity();
  W().Add<DestroyTag>(e).DestroyTime = 3.5f * kFrame;
  RunFrames(1);  // counts 0
  EXPECT_FLOAT_EQ(W().Get<DestroyTag>(e).DestroyTime, 3.5f * kFrame);
  RunFrames(3);
  ASSERT_TRUE(W().IsAlive(e));
  EXPECT_NEAR(W().Get<DestroyTag>(e).DestroyTime, 0.5f * kFrame, 1e-5f);
  RunFrames(1);
  EXPECT_FALSE(W().IsAlive(e));
}

// Run 1 takes off 0 and runs 2 and 3 take two frames each, so 4.5 is down to 0.5 after three runs
// and used up in the fourth.
TEST_F(TimedDestructionTest, TwoDestructorsCountTwicePerFrame) {
  Build(2);
  Entity e = W().NewEntity();
  W().Add<DestroyTag>(e).DestroyTime = 4.5f * kFrame;
  RunFrames(3);  // 0 + 2 * 2 frames = 4 frames of time
  ASSERT_TRUE(W().IsAlive(e));
  RunFrames(1);
  EXPECT_FALSE(W().IsAlive(e));
}

// The two tags are counted separately. The shorter one has lost 0, 1 and 2 frames after three
// runs, which passes its 1.5, while the other is still close to 10 s.
TEST_F(TimedDestructionTest, BothCountdownsOnOneEntityTheFirstToRunOutWins) {
  Build(1);
  Entity e = W().NewEntity();
  W().Add<DestroyTag>(e).DestroyTime = 10;
  W().Add<TimedDestructionTag>(e).DestroyTime = 1.5f * kFrame;
  RunFrames(3);
  EXPECT_FALSE(W().IsAlive(e));
}

TEST_F(TimedDestructionTest, RemovingTheCountdownCancelsTheDestruction) {
  Build(1);
  Entity e = W().NewEntity();
  // A second component keeps the entity alive once the countdown is removed; an entity left
  // without components is disposed of, which would look like a destruction.
  W().Add<Ping>(e);
  W().Add<DestroyTag>(e).DestroyTime = kFrame;
  // This run counts 0, so the countdown is still on the entity and can be taken off in time.
  RunFrames(1);
  W().Del<DestroyTag>(e);
  RunFrames(5);
  EXPECT_TRUE(W().IsAlive(e));
}

// The provider is called directly, with a world of its own, and the runner stays inactive. Without
// an application container it returns an empty collection rather than null. The same provider
// delivers its two systems once the container exists, so the earlier miss is not remembered.
TEST_F(RunnerTest, TheLifetimeProviderGuardsAgainstAMissingAppContainer) {
  engine::log::ScopedLogCapture log;
  ObjectsLifetimeServiceProvider provider;
  World world;
  SystemCollection main(world, "UpdateSystems"), endFrame(world, "UpdateSystemsEndFrame");
  auto empty = provider.GetSystems(world, endFrame, main);
  EXPECT_TRUE(empty->Systems().empty());
  EXPECT_TRUE(log.Contains("App container not initialized", engine::log::Level::Warning));
  EXPECT_EQ(engine.GetHaptics().VibrationCount(), 1);

  MakeAppContainer();
  auto full = provider.GetSystems(world, endFrame, main);
  ASSERT_EQ(full->Systems().size(), 2u);
  EXPECT_EQ(full->Systems()[0]->Name(), "TimedDestruction");
  EXPECT_EQ(full->Systems()[1]->Name(), "TimedDestructorSystem");
}

}  // namespace mh::runner_test
