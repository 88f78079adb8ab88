// System collections: injection, step order, one-frame removal and teardown.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/object.h"
#include "platform/ecs/collection.h"

namespace murk_test {

using engine::ecs::Entity;
using engine::ecs::Injector;
using engine::ecs::System;
using engine::ecs::SystemCollection;
using engine::ecs::World;

// Checks how a collection injects, initialises, runs and destroys its systems, nested collections
// included. Test systems report their steps through Note, and a test points journal at a log of
// its own to compare the exact order, then sets it back to null. The injection tests read the
// public fields that Consumer and NeedsClock had filled during Init. The removal tests run a
// collection over a World and look at the components and entities left. The usual order is to add
// records and systems, then call Init, Run as often as needed, and Destroy.
std::vector<std::string>* journal = nullptr;

// With no journal set the line is dropped, so these systems can also serve in tests that keep no
// log.
void Note(const std::string& line) {
  if (journal) journal->push_back(line);
}

// Records every step, so order can be checked across a tree.
class Probe : public System {
 public:
  explicit Probe(std::string tag) : _tag(std::move(tag)) {}
  void Inject(Injector&) override { Note("inject " + _tag); }
  void Init() override { Note("init " + _tag); }
  void Run() override { Note("run " + _tag); }
  void Destroy() override { Note("destroy " + _tag); }

 private:
  std::string _tag;
};

// Overrides Run alone, so a typed Add can tell that it has no Init or Destroy step.
class RunOnly : public System {
 public:
  void Run() override { Note("run RunOnly"); }
};

class InitAndDestroy : public System {
 public:
  void Init() override {}
  void Destroy() override {}
};

// Inherits its Run, so the step must be found in a base class and not just in the class that is
// added.
class DerivedRunOnly : public RunOnly {};

// Overrides Run yet denies having it; the denial wins, and its line must not show up in a log.
class SaysNoRun : public System {
 public:
  void Run() override { Note("run SaysNoRun"); }
  [[nodiscard]] bool HasRun() const override { return false; }
};

// Run is private here. Access does not affect a virtual call through System, so the step must
// still be found and run.
class PrivateRun : public System {
  void Run() override { Note("run PrivateRun"); }
};

TEST(EcsSystems, StepsRunInListOrderDescendingIntoNestedCollections) {
  std::vector<std::string> log;
  journal = &log;
  World world;
  SystemCollection top(world, "top");
  top.Add<Probe>("a");
  auto& sub = top.Add<SystemCollection>("sub");
  sub.Add<Probe>("b");
  sub.Add<SystemCollection>("deeper").Add<Probe>("c");
  top.Add<Probe>("d");

  // Init goes through the whole tree twice, injecting everywhere before the first Init step. A
  // system's Init can therefore count on the whole tree having been injected.
  top.Init();
  EXPECT_EQ(log, (std::vector<std::string>{"inject a", "inject b", "inject c", "inject d", "init a", "init b", "init c",
                                           "init d"}));
  log.clear();
  top.Run();
  top.Run();
  EXPECT_EQ(log, (std::vector<std::string>{"run a", "run b", "run c", "run d", "run a", "run b", "run c", "run d"}));
  log.clear();
  top.Destroy();
  EXPECT_EQ(log, (std::vector<std::string>{"destroy a", "destroy b", "destroy c", "destroy d"}));
  // Destroy also empties the list of systems, after their own Destroy steps.
  EXPECT_TRUE(top.Systems().empty());
  journal = nullptr;
}

TEST(EcsSystems, StepsAreWorkedOutFromTheClass) {
  struct Case {
    const char* name;
    std::function<System&(SystemCollection&)> addTyped;  // through its exact class
    std::function<std::unique_ptr<System>()> make;       // to add as a plain System
    bool init, run, destroy;
  };
  // The tag carries a type as an argument without making a T; each lambda unpacks it and returns a
  // callable for that one type.
  auto typed = [](auto tag) {
    using T = typename decltype(tag)::type;
    // Add<T> knows the exact class while compiling, and that is where the steps are worked out.
    return [](SystemCollection& c) -> System& { return c.Add<T>(); };
  };
  auto erased = [](auto tag) {
    using T = typename decltype(tag)::type;
    // The pointer is already a System when it reaches Add, so the class is no longer visible
    // there.
    return []() -> std::unique_ptr<System> { return std::make_unique<T>(); };
  };
  const std::vector<Case> cases = {
      {"RunOnly", typed(std::type_identity<RunOnly>{}), erased(std::type_identity<RunOnly>{}), false, true, false},
      {"InitAndDestroy", typed(std::type_identity<InitAndDestroy>{}), erased(std::type_identity<InitAndDestroy>{}),
       true, false, true},
      {"DerivedRunOnly", typed(std::type_identity<DerivedRunOnly>{}), erased(std::type_identity<DerivedRunOnly>{}),
       false, true, false},
      {"SaysNoRun", typed(std::type_identity<SaysNoRun>{}), erased(std::type_identity<SaysNoRun>{}), false, false,
       false},
      {"PrivateRun", typed(std::type_identity<PrivateRun>{}), erased(std::type_identity<PrivateRun>{}), false, true,
       false},
      {"Probe", [](SystemCollection& c) -> System& { return c.Add<Probe>("p"); },
       [] { return std::unique_ptr<System>(std::make_unique<Probe>("p")); }, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SystemCollection top("top");
    const System& known = c.addTyped(top);
    EXPECT_EQ(known.HasInit(), c.init);
    EXPECT_EQ(known.HasRun(), c.run);
    EXPECT_EQ(known.HasDestroy(), c.destroy);
    EXPECT_EQ(known.Name(), c.name);
    // Behind a System pointer the class is unknown: every step is assumed, unless it says.
    const System& unknown = top.Add(c.make());
    EXPECT_TRUE(unknown.HasInit());
    // HasRun is virtual, so the answer from SaysNoRun gets through even behind a plain System
    // pointer.
    EXPECT_EQ(unknown.HasRun(), std::string(c.name) != "SaysNoRun");
    EXPECT_TRUE(unknown.HasDestroy());
  }

  std::vector<std::string> log;
  journal = &log;
  SystemCollection top("top");
  top.Add<SaysNoRun>();
  top.Add<PrivateRun>();
  top.Init();
  top.Run();
  // The Run of SaysNoRun would have written a line if called, so its absence shows that the step
  // was skipped.
  EXPECT_EQ(log, (std::vector<std::string>{"run PrivateRun"}));
  journal = nullptr;
}

TEST(EcsSystems, NamesAndTreeWalkForListings) {
  World world;
  SystemCollection top(world, "startup");
  top.Add<RunOnly>();
  auto& sub = top.Add<SystemCollection>("economy");
  sub.Add<InitAndDestroy>();
  struct Damage {};
  // Adds a system of its own to the list, shown in the walk as "remove:" and the component's name.
  sub.DelHere<Damage>();
  top.Add<Probe>("x");
  std::vector<std::string> lines;
  // The walk leaves out top itself and gives its direct members depth 0, so what is inside economy
  // has depth 1 and two spaces.
  top.Walk([&](const System& s, int depth) { lines.push_back(std::string(depth * 2, ' ') + s.Name()); });
  EXPECT_EQ(lines, (std::vector<std::string>{"RunOnly", "economy", "  InitAndDestroy", "  remove:Damage", "Probe"}));
  ASSERT_EQ(top.Systems().size(), 3u);
  // The nested collection sits in the list as an ordinary system and can be turned back into a
  // collection.
  EXPECT_EQ(top.Systems()[1]->AsCollection(), &sub);
}

// Services, some reachable through interfaces.
struct IBank {
  virtual ~IBank() = default;
  [[nodiscard]] virtual int Gold() const = 0;
};
struct IClock {
  virtual ~IClock() = default;
};
// Being an engine::Object lets a record stored under Bank also fill a field of type IBank.
class Bank : public engine::Object, public IBank {
 public:
  explicit Bank(int gold) : _gold(gold) {}
  [[nodiscard]] int Gold() const override { return _gold; }

 private:
  int _gold;
};
class PlainBank : public IBank {  // not an engine::Object: reachable by its exact key only
 public:
  [[nodiscard]] int Gold() const override { return 1; }
};
// Has no base class, so its own type is the key that finds it. Consumer also names it as a
// component type in its filter, which has nothing to do with the injected object.
struct Tuning {
  int speed = 0;
};
class GameClock : public engine::Object, public IClock {};

struct Mark {};

class Consumer : public System {
 public:
  void Inject(Injector& in) override {
    // The filter is looked up once here and kept; it follows the world from then on.
    marked = &in.Filter<Mark>().Exc<Tuning>().End();
    // Service writes the field only when a record fits; otherwise the field keeps its value.
    in.Service(bank);
    in.Service(clock);
    in.Service(tuning);
    in.Service(plain);
    world = &in.World();
  }
  // Null at the start, so a service that was not found can be told from one that was.
  IBank* bank = nullptr;
  IClock* clock = nullptr;
  Tuning* tuning = nullptr;
  PlainBank* plain = nullptr;
  World* world = nullptr;
  engine::ecs::Filter* marked = nullptr;
};

TEST(EcsInjection, AFieldGetsTheFirstAssignableObject) {
  Bank bankA(10);
  Bank bankB(20);
  PlainBank plain;
  GameClock gameClock;
  Tuning tuning;
  struct Case {
    const char* name;
    std::function<void(SystemCollection&)> inject;
    IBank* bank;
    IClock* clock;
  };
  // Compared but not dereferenced. It shows that a field without a match is left alone, where a
  // null could also mean that it was cleared.
  IClock* const kept = reinterpret_cast<IClock*>(&tuning);  // a value no record could produce
  // Inject<T> stores a record under the key T, and the first record that fits wins. In the first
  // row Bank comes first and fits IBank, so bankA beats the exact key behind it. In the third,
  // PlainBank implements IBank but is no engine::Object, so it is passed over for bankB.
  const std::vector<Case> cases = {
      {"derived object first", [&](SystemCollection& c) { c.Inject<Bank>(&bankA).Inject<IBank>(&bankB); }, &bankA,
       kept},
      {"exact key first", [&](SystemCollection& c) { c.Inject<IBank>(&bankB).Inject<Bank>(&bankA); }, &bankB, kept},
      {"non-Object record is skipped", [&](SystemCollection& c) { c.Inject<PlainBank>(&plain).Inject<Bank>(&bankB); },
       &bankB, kept},
      {"later record replaces the same key", [&](SystemCollection& c) { c.Inject<Bank>(&bankA).Inject<Bank>(&bankB); },
       &bankB, kept},
      {"interfaces found across records",
       [&](SystemCollection& c) { c.Inject<GameClock>(&gameClock).Inject<Bank>(&bankA); }, &bankA, &gameClock},
      {"no match keeps the field", [&](SystemCollection& c) { c.Inject<Tuning>(&tuning); }, nullptr, kept},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    SystemCollection top(world, "top");
    c.inject(top);
    Consumer& consumer = top.Add<Consumer>();
    // Must be set before Init, which is when injection happens.
    consumer.clock = kept;
    top.Init();
    EXPECT_EQ(consumer.bank, c.bank);
    EXPECT_EQ(consumer.clock, c.clock);
    EXPECT_EQ(consumer.world, &world);
    // Equal sets share one filter, so asking again must give the pointer that the consumer got.
    EXPECT_EQ(consumer.marked, &world.Filter<Mark>().Exc<Tuning>().End());
  }
}

TEST(EcsInjection, NestedCollectionsInheritTheParentMap) {
  Tuning parentTuning;
  Tuning nestedTuning;
  Bank bank(5);
  PlainBank plain;
  World world;
  SystemCollection top(world, "top");
  top.Inject<Tuning>(&parentTuning).Inject<Bank>(&bank);
  // Given no world of its own; it takes over its parent's during Init.
  auto& sub = top.Add<SystemCollection>("sub");
  sub.Inject<PlainBank>(&plain).Inject<Tuning>(&nestedTuning);
  Consumer& inner = sub.Add<Consumer>();
  Consumer& outer = top.Add<Consumer>();
  // The parent's records are merged into sub here, before the systems of sub are injected.
  top.Init();

  EXPECT_EQ(inner.tuning, &parentTuning);  // the parent's record replaced the nested one
  EXPECT_EQ(inner.plain, &plain);          // records of the nested collection remain
  EXPECT_EQ(inner.bank, &bank);
  EXPECT_EQ(inner.world, &world);   // and it works in its parent's world
  EXPECT_EQ(outer.plain, nullptr);  // nothing flows upwards
  EXPECT_EQ(&sub.World(), &world);

  // sub held PlainBank and Tuning. The parent's Tuning takes over the second place and its Bank is
  // appended, making three. Order matters because the first fitting record fills a field.
  const auto& records = sub.Injections().Records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].key, engine::TypeIdOf<PlainBank>());
  EXPECT_EQ(records[1].key, engine::TypeIdOf<Tuning>());  // replaced where it was
  EXPECT_EQ(records[1].object, &parentTuning);
  EXPECT_EQ(records[2].key, engine::TypeIdOf<Bank>());
}

class NeedsClock : public System {
 public:
  // Unlike Service, Required throws when no record fits.
  void Inject(Injector& in) override { in.Required(clock); }
  IClock* clock = nullptr;
};

TEST(EcsInjection, RequiredNamesTheMissingTypeAndTheSystem) {
  GameClock gameClock;
  {
    SystemCollection top("top");
    // Stored under GameClock and still found for an IClock field.
    top.Inject<GameClock>(&gameClock);
    NeedsClock& system = top.Add<NeedsClock>();
    top.Init();
    EXPECT_EQ(system.clock, &gameClock);
  }
  SystemCollection top("top");
  top.Add<NeedsClock>();
  // Caught by hand because the text of the error is checked too, which EXPECT_THROW does not do.
  try {
    top.Init();
    FAIL() << "no throw";
  } catch (const std::runtime_error& error) {
    const std::string text = error.what();
    // The message must name the type that was wanted and the system that wanted it.
    EXPECT_NE(text.find("IClock"), std::string::npos) << text;
    EXPECT_NE(text.find("NeedsClock"), std::string::npos) << text;
  }
}

TEST(EcsInjection, SharedObjectsLiveAsLongAsTheCollection) {
  // A weak pointer sees whether the bank is alive without keeping it alive.
  std::weak_ptr<Bank> watch;
  Consumer* consumer = nullptr;
  {
    World world;
    SystemCollection top(world, "top");
    auto bank = std::make_shared<Bank>(42);
    watch = bank;
    // Moved in, so the test holds no share of its own and the collection is what keeps the bank
    // alive.
    top.Inject<IBank>(std::move(bank));
    consumer = &top.Add<Consumer>();
    top.Init();
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(consumer->bank->Gold(), 42);
    top.Destroy();
    // Destroy ends the systems but keeps the shared objects; they go with the collection itself at
    // the end of the block.
    EXPECT_FALSE(watch.expired());
  }
  EXPECT_TRUE(watch.expired());
}

class ThrowsOnInit : public System {
 public:
  void Init() override {
    // Written before the throw, so the log shows that this step was reached.
    Note("init ThrowsOnInit");
    throw std::runtime_error("broken content");
  }
  void Run() override { Note("run ThrowsOnInit"); }
};

TEST(EcsSystems, ACollectionWhoseInitStepThrewNeverRuns) {
  struct Case {
    const char* name;
    std::function<void(SystemCollection&)> build;  // a Probe "after" always follows
    std::vector<std::string> inits;                // the init steps that ran
  };
  const std::vector<Case> cases = {
      {"at the top", [](SystemCollection& top) {
         top.Add<Probe>("before");
         top.Add<ThrowsOnInit>();
       },
       {"init before", "init ThrowsOnInit"}},
      {"inside a nested collection",
       [](SystemCollection& top) {
         auto& sub = top.Add<SystemCollection>("sub");
         sub.Add<Probe>("before");
         sub.Add<ThrowsOnInit>();
       },
       {"init before", "init ThrowsOnInit"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> log;
    journal = &log;
    World world;
    SystemCollection top(world, "top");
    c.build(top);
    top.Add<Probe>("after");
    EXPECT_THROW(top.Init(), std::runtime_error);
    // Injection had finished for the whole tree before the first Init step, so the log also holds
    // inject lines, even for "after". Searching backwards from position 0 can match only at the
    // start of a line.
    log.erase(std::remove_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("inject", 0) == 0; }),
              log.end());
    EXPECT_EQ(log, c.inits) << "the systems after the failure were not initialised";
    EXPECT_FALSE(top.Initialised());
    log.clear();
    // The refusal comes before the first system, so a half-initialised tree does no work at all.
    EXPECT_THROW(top.Run(), std::logic_error);
    EXPECT_TRUE(log.empty()) << "nothing ran, not even the systems before the failure";
    journal = nullptr;
  }

  // A collection that was never initialised is not refused: end-of-frame removals run that way.
  World world;
  SystemCollection never(world, "never");
  never.Add<RunOnly>();
  EXPECT_NO_THROW(never.Run());
}

TEST(EcsSystems, SystemsCannotJoinAfterInit) {
  SystemCollection top("top");
  top.Add<RunOnly>();
  top.Init();
  // A system added now would have missed the inject and init passes.
  EXPECT_THROW(top.Add<RunOnly>(), std::logic_error);
  // This collection is initialised as well, so the different exception shows that the null pointer
  // is checked first.
  EXPECT_THROW(top.Add(std::unique_ptr<System>()), std::invalid_argument);
}

// One-frame components.
struct Hit {
  int amount = 0;
};
struct Health {
  int value = 10;
};

// Adds its Hit on the first Run and nothing later, so a Hit seen in a later Run is a leftover of
// the first.
class HitOnce : public System {
 public:
  explicit HitOnce(Entity target) : _target(target) {}
  void Inject(Injector& in) override { _world = &in.World(); }
  void Run() override {
    if (!_done) _world->Add<Hit>(_target).amount = 3;
    _done = true;
  }

 private:
  World* _world = nullptr;
  Entity _target;
  bool _done = false;
};

// Writes down whether x and y hold a Hit at its place in the list, which makes the moment of
// removal visible in the log.
class SeesHit : public System {
 public:
  SeesHit(std::string tag, Entity x, Entity y) : _tag(std::move(tag)), _x(x), _y(y) {}
  void Inject(Injector& in) override { _world = &in.World(); }
  void Run() override {
    Note(_tag + " x:" + (_world->Has<Hit>(_x) ? "hit" : "-") + " y:" + (_world->Has<Hit>(_y) ? "hit" : "-"));
  }

 private:
  World* _world = nullptr;
  std::string _tag;
  Entity _x;
  Entity _y;
};

TEST(EcsSystems, DelHereRemovesAtItsPlaceInTheList) {
  std::vector<std::string> log;
  journal = &log;
  World world;
  const Entity x = world.NewEntity();
  const Entity y = world.NewEntity();
  world.Add<Health>(x);
  world.Add<Health>(y);
  // Holds nothing but a Hit, so the removal takes the entity with it; x and y have Health and
  // stay.
  const Entity onlyHit = world.NewEntity();
  world.Add<Hit>(onlyHit);

  SystemCollection top(world, "top");
  top.Add<HitOnce>(x);
  top.Add<SeesHit>("early", x, y);
  auto& sub = top.Add<SystemCollection>("sub");
  // The removal sits in a nested collection and acts on the world of the parent, between the
  // "early" and "late" systems.
  sub.DelHere<Hit>();
  top.Add<SeesHit>("late", x, y);
  top.Add<HitOnce>(y);
  top.Add<SeesHit>("last", x, y);
  top.Init();

  top.Run();
  EXPECT_FALSE(world.IsAlive(onlyHit));  // its last component went: the entity went too
  EXPECT_TRUE(world.IsAlive(x));
  top.Run();
  top.Run();
  // The Hit on x is added ahead of the removal and is gone by "late". The one on y is added behind
  // it, so it lasts into the second Run, where "early" still sees it before the removal comes
  // round.
  EXPECT_EQ(log, (std::vector<std::string>{"early x:hit y:-", "late x:- y:-", "last x:- y:hit",  // first Run
                                           "early x:- y:hit", "late x:- y:-", "last x:- y:-",    // y's lives on
                                           "early x:- y:-", "late x:- y:-", "last x:- y:-"}));
  EXPECT_EQ(world.GetPool<Hit>().Count(), 0u);
  EXPECT_EQ(world.EntityCount(), 2u);
  journal = nullptr;
}

// Takes its partner along when it goes.
struct Bond {
  // AutoReset is static and gets just the component, so the world has to be reachable from here. A
  // test must set it before a Bond with a partner is reset.
  static inline World* world = nullptr;
  Entity partner;
  static void AutoReset(Bond& c) {
    // The partner is copied out and the field cleared first: DelEntity may remove another Bond
    // from the same pool, so c is not touched after it.
    const Entity partner = c.partner;
    c.partner = Entity::Null();
    // A Bond starts without a partner, and a partner may already be gone; neither case may reach
    // DelEntity.
    if (!partner.IsNull() && world->IsAlive(partner)) world->DelEntity(partner);
  }
};

TEST(EcsSystems, DelHereSkipsHoldersThatAHookAlreadyDestroyed) {
  World world;
  Bond::world = &world;
  std::vector<Entity> bonded;
  for (int i = 0; i < 4; ++i) {
    bonded.push_back(world.NewEntity());
    world.Add<Bond>(bonded.back());
  }
  // Removing the Bond of bonded[0] destroys bonded[3], which was among the holders when the
  // removal began. Its turn must then be skipped, as it is no longer alive.
  world.Get<Bond>(bonded[0]).partner = bonded[3];  // removed first, takes a later one along
  const Entity keeper = world.NewEntity();
  world.Add<Bond>(keeper);
  // A second component keeps this entity alive when its Bond is taken.
  world.Add<Health>(keeper);
  SystemCollection top(world, "top");
  top.DelHere<Bond>();
  top.Init();
  EXPECT_NO_THROW(top.Run());
  for (Entity e : bonded) EXPECT_FALSE(world.IsAlive(e));
  EXPECT_TRUE(world.IsAlive(keeper));
  EXPECT_FALSE(world.Has<Bond>(keeper));
  // The four bonded entities are gone, one through its partner and three by losing their last
  // component.
  EXPECT_EQ(world.EntityCount(), 1u);
  // No Bond is left at this point, so no hook can still need the world.
  Bond::world = nullptr;
}

}  // namespace murk_test
