// Entities, generations, pools and reset hooks.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ecs/world.h"

namespace engine::ecs {
namespace {

// There are no member initialisers here, unlike Velocity, so the zero that a later test expects
// from a default Position has to come from the pool rather than from this type.
struct Position {
  float x;
  float y;
};
struct Velocity {
  float dx = 0;
  float dy = 0;
};
// An empty type, which the pool treats as a tag: Pool<Frozen>::kTag is true, and its entities are
// counted without taking slots.
struct Frozen {};

// A handle is an index plus a generation. Deleting an entity frees the index, and the next
// NewEntity takes it with the generation raised by one, so the old handle shares the index but
// compares unequal and stays dead.
TEST(EcsEntities, FreedIdsComeBackWithANewGeneration) {
  World world;
  const Entity a = world.NewEntity();
  const Entity b = world.NewEntity();
  EXPECT_NE(a, b);
  EXPECT_EQ(world.EntityCount(), 2u);

  world.DelEntity(a);
  EXPECT_FALSE(world.IsAlive(a));
  EXPECT_TRUE(world.IsAlive(b));
  EXPECT_EQ(world.EntityCount(), 1u);

  const Entity c = world.NewEntity();
  EXPECT_EQ(c.index, a.index);
  EXPECT_EQ(c.gen, a.gen + 1);
  EXPECT_NE(c, a);
  EXPECT_TRUE(world.IsAlive(c));
  EXPECT_FALSE(world.IsAlive(a));

  EXPECT_TRUE(Entity::Null().IsNull());
  EXPECT_FALSE(a.IsNull());
  EXPECT_FALSE(world.IsAlive(Entity::Null()));
}

TEST(EcsEntities, StaleHandlesThrowAndNeverReachTheNewOwner) {
  struct Case {
    const char* op;
    std::function<void(World&, Entity)> call;
  };
  // Each operation gets its own World and a handle whose index already belongs to another entity,
  // so one that looked at the index alone would land on the new owner.
  const std::vector<Case> cases = {
      {"Add", [](World& w, Entity e) { w.Add<Position>(e); }},
      {"Get", [](World& w, Entity e) { (void)w.Get<Position>(e); }},
      {"GetOrAdd", [](World& w, Entity e) { w.GetOrAdd<Position>(e); }},
      {"Del", [](World& w, Entity e) { w.Del<Position>(e); }},
      {"DelEntity", [](World& w, Entity e) { w.DelEntity(e); }},
      {"ComponentCount", [](World& w, Entity e) { (void)w.ComponentCount(e); }},
      {"Pool::Get", [](World& w, Entity e) { (void)w.GetPool<Position>().Get(e); }},
      {"tag Add", [](World& w, Entity e) { w.Add<Frozen>(e); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    World world;
    const Entity stale = world.NewEntity();
    world.Add<Position>(stale) = {1, 2};
    world.DelEntity(stale);
    const Entity owner = world.NewEntity();  // takes the stale id
    ASSERT_EQ(owner.index, stale.index);
    // The owner holds the very component that the cases ask for. By index alone, Get would return
    // {5, 6} instead of throwing, and Del would take the owner's only component and so destroy it.
    // The checks after the throw show that neither happened.
    world.Add<Position>(owner) = {5, 6};

    EXPECT_FALSE(world.Has<Position>(stale));  // asking is fine, and the answer is about the handle
    EXPECT_THROW(c.call(world, stale), std::logic_error);
    EXPECT_TRUE(world.IsAlive(owner));
    EXPECT_EQ(world.ComponentCount(owner), 1u);
    EXPECT_FLOAT_EQ(world.Get<Position>(owner).x, 5);
  }
}

TEST(EcsEntities, StaleHandleErrorSaysWhatHappened) {
  World world;
  const Entity e = world.NewEntity();
  world.DelEntity(e);
  try {
    world.Add<Velocity>(e);
    // Reached only if Add accepted the dead handle; FAIL also returns from the test at once.
    FAIL() << "no throw";
  } catch (const std::logic_error& error) {
    const std::string text = error.what();
    EXPECT_NE(text.find("dead entity"), std::string::npos) << text;
    // The message has to name the component type as well as the dead entity, so a failing call can
    // be traced to its pool.
    EXPECT_NE(text.find("Velocity"), std::string::npos) << text;
  }
}

// An entity dies when its component count falls from one to zero, not merely because it is zero.
// Here e goes 3, 2, 1, 0 and dies at the last step, while bare sits at zero from the start and
// survives.
TEST(EcsEntities, LosingTheLastComponentDestroysTheEntity) {
  World world;
  const Entity bare = world.NewEntity();
  const Entity e = world.NewEntity();
  world.Add<Position>(e);
  world.Add<Velocity>(e);
  world.Add<Frozen>(e);
  EXPECT_EQ(world.ComponentCount(e), 3u);

  world.Del<Velocity>(e);
  world.Del<Velocity>(e);  // absent: nothing happens
  EXPECT_TRUE(world.IsAlive(e));
  EXPECT_EQ(world.ComponentCount(e), 2u);
  world.Del<Position>(e);
  EXPECT_TRUE(world.IsAlive(e));
  world.Del<Frozen>(e);  // a tag counts like any component
  EXPECT_FALSE(world.IsAlive(e));

  EXPECT_TRUE(world.IsAlive(bare));  // never had a component: lives until DelEntity
  EXPECT_EQ(world.EntityCount(), 1u);
  EXPECT_EQ(world.NewEntity().index, e.index);  // the id is free again
}

TEST(EcsPools, AddGetDelFollowTheirContract) {
  World world;
  // This reference is kept while world.Add<Velocity> brings another pool into use, so a pool must
  // stay at its address for the life of the World.
  Pool<Position>& pool = world.GetPool<Position>();
  EXPECT_EQ(&pool, &world.GetPool<Position>());

  const Entity a = world.NewEntity();
  const Entity b = world.NewEntity();
  const Entity c = world.NewEntity();
  pool.Add(a) = {1, 1};
  pool.Add(b) = {2, 2};
  pool.Add(c) = {3, 3};
  world.Add<Velocity>(c);
  // A second Add is an error rather than an overwrite, and Get of a missing component throws as
  // well; GetOrAdd and TryGet are the calls that accept either state.
  EXPECT_THROW(pool.Add(a), std::logic_error);
  EXPECT_THROW((void)world.Get<Velocity>(a), std::logic_error);
  EXPECT_TRUE(pool.Has(a));
  EXPECT_FALSE(world.Has<Velocity>(a));
  EXPECT_EQ(pool.Count(), 3u);

  // Removing never moves the others: references taken before stay good.
  Position& cRef = pool.Get(c);
  // Position is the only component of a and of b, so these removals also destroy both entities.
  // Their two slots go back to the pool while c keeps its own.
  pool.Del(a);
  pool.Del(b);
  EXPECT_EQ(&cRef, &pool.Get(c));
  EXPECT_FLOAT_EQ(cRef.x, 3);

  // GetOrAdd keeps an existing value and adds a fresh one otherwise.
  EXPECT_FLOAT_EQ(world.GetOrAdd<Position>(c).y, 3);
  const Entity d = world.NewEntity();
  world.Add<Velocity>(d) = {4, 4};
  // The pool has by now been given back slots that held 1 and 2, so reading 0 shows that d doesn't
  // inherit an earlier owner's value.
  EXPECT_FLOAT_EQ(world.GetOrAdd<Position>(d).x, 0);
  EXPECT_TRUE(world.Has<Position>(d));
  EXPECT_FLOAT_EQ(world.Get<Velocity>(d).dx, 4);
}

// TryGet is "has, then get" in one lookup: the component itself, or null for a missing component, a
// dead entity (never a throw), or a stale handle whose slot has a new owner.
TEST(EcsPools, TryGetGivesTheComponentOrNull) {
  World world;
  const Entity e = world.NewEntity();
  world.Add<Position>(e) = {5, 6};
  world.Add<Frozen>(e);
  ASSERT_NE(world.TryGet<Position>(e), nullptr);
  EXPECT_EQ(world.TryGet<Position>(e), &world.Get<Position>(e));
  EXPECT_NE(world.TryGet<Frozen>(e), nullptr) << "a tag is found too";
  EXPECT_EQ(world.TryGet<Velocity>(e), nullptr);

  world.DelEntity(e);
  EXPECT_EQ(world.TryGet<Position>(e), nullptr);
  const Entity reused = world.NewEntity();
  // The new owner gets a Position too, so a lookup that ignored the generation would find {7, 8}
  // through the old handle instead of null.
  world.Add<Position>(reused) = {7, 8};
  ASSERT_EQ(reused.index, e.index) << "the slot went to a new entity";
  EXPECT_EQ(world.TryGet<Position>(e), nullptr) << "the stale handle reaches nothing";
  EXPECT_FLOAT_EQ(world.TryGet<Position>(reused)->x, 7);
}

TEST(EcsPools, GivenBackSlotsAreResetToDefaultAndReused) {
  World world;
  Pool<Velocity>& pool = world.GetPool<Velocity>();
  const Entity a = world.NewEntity();
  // Position keeps a alive when its Velocity is removed. The id is therefore not freed, and b is a
  // different entity that shares only the pool slot.
  world.Add<Position>(a);
  pool.Add(a) = {7, 8};
  pool.Del(a);
  const Entity b = world.NewEntity();
  const Velocity& v = pool.Add(b);  // the slot a gave back
  // Two entities have held a Velocity, one after the other, yet only one slot was ever made. The 7
  // and 8 written by a must be gone, because Add hands out a given-back slot as a default value.
  EXPECT_EQ(pool.SlotCount(), 1u);
  EXPECT_FLOAT_EQ(v.dx, 0);
  EXPECT_FLOAT_EQ(v.dy, 0);
}

TEST(EcsPools, TagsKeepNoPerEntityStorage) {
  World world;
  Pool<Frozen>& tags = world.GetPool<Frozen>();
  static_assert(Pool<Frozen>::kTag);
  static_assert(!Pool<Position>::kTag);
  std::vector<Entity> entities;
  for (int i = 0; i < 100; ++i) {
    entities.push_back(world.NewEntity());
    tags.Add(entities.back());
  }
  EXPECT_EQ(tags.Count(), 100u);
  // Membership is still tracked in full: Count says 100, a duplicate Add throws and Has answers
  // for each entity. Only the component slots are missing.
  EXPECT_EQ(tags.SlotCount(), 0u);
  EXPECT_THROW(tags.Add(entities[0]), std::logic_error);
  tags.Del(entities[3]);
  EXPECT_FALSE(world.IsAlive(entities[3]));
  EXPECT_TRUE(tags.Has(entities[4]));
  // The tag was the only component of entities[3], so removing it destroyed that entity and 100 -
  // 1 = 99 remain. The filter is requested after the entities were made, so it has to pick up
  // those already there.
  EXPECT_EQ(world.Filter<Frozen>().End().Count(), 99u);
}

// Counts its hook calls; the hook marks the slot so a test can see it ran.
struct Tracked {
  // Shared by all instances and tests, so a test sets it to zero first and then compares
  // differences.
  static inline int resets = 0;
  // The hook overwrites this default with -1, so reading 5 would reveal a slot on which the hook
  // never ran.
  int value = 5;
  static void AutoReset(Tracked& c) {
    ++resets;
    c.value = -1;
  }
};

TEST(EcsAutoReset, RunsOnFreshSlotsRemovalAndDestruction) {
  Tracked::resets = 0;
  World world;
  std::vector<Entity> e;
  for (int i = 0; i < 5; ++i) {
    e.push_back(world.NewEntity());
    // With a Position on each entity, removing Tracked alone doesn't destroy it, and e[0] can be
    // given a Tracked again later.
    world.Add<Position>(e.back());
  }
  struct Step {
    const char* what;
    std::function<void()> run;
    int resets;  // calls expected for this step
  };
  // The steps share one World and must run in this order, as each depends on the slots given back
  // before it. e[0] and e[1] make two slots; the removal frees one, which e[2] takes. Destroying
  // e[1] and stripping e[2] free both, then e[3] and e[0] use them up, so e[4] needs a third,
  // fresh slot. The hook runs when a slot is made or given back, not when a given-back one is
  // taken again.
  const std::vector<Step> steps = {
      {"fresh slot", [&] { EXPECT_EQ(world.Add<Tracked>(e[0]).value, -1); }, 1},
      {"second fresh slot", [&] { world.Add<Tracked>(e[1]).value = 10; }, 1},
      {"removal", [&] { world.Del<Tracked>(e[0]); }, 1},
      {"absent removal", [&] { world.Del<Tracked>(e[0]); }, 0},
      {"reused slot was reset at removal", [&] { EXPECT_EQ(world.Add<Tracked>(e[2]).value, -1); }, 0},
      {"entity destroyed", [&] { world.DelEntity(e[1]); }, 1},
      {"last component removed", [&] { world.Del<Position>(e[2]), world.Del<Tracked>(e[2]); }, 1},
      {"GetOrAdd takes a given-back slot", [&] { world.GetOrAdd<Tracked>(e[3]); }, 0},
      {"GetOrAdd of a present one", [&] { world.GetOrAdd<Tracked>(e[3]); }, 0},
      {"last given-back slot", [&] { world.Add<Tracked>(e[0]); }, 0},
      {"none left: a fresh slot", [&] { world.GetOrAdd<Tracked>(e[4]); }, 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const int before = Tracked::resets;
    step.run();
    EXPECT_EQ(Tracked::resets - before, step.resets);
  }
  EXPECT_FALSE(world.IsAlive(e[1]));
  EXPECT_FALSE(world.IsAlive(e[2]));
}

// Owns another entity, as a view owns its scene object: going away takes the other one along.
struct Owner {
  // The hook receives only the component, so it reaches the World through this pointer, which must
  // be set before a component that owns something is reset.
  static inline World* world = nullptr;
  static inline int resets = 0;
  Entity owned;
  static void AutoReset(Owner& c) {
    ++resets;
    // The handle is copied and the field cleared before the nested DelEntity, which can enter this
    // hook again for another Owner. The slot thus already holds null when it is given back and
    // passes no ownership on to its next user.
    const Entity owned = c.owned;
    c.owned = Entity::Null();
    // DelEntity throws on a dead handle, so an owned entity that has already gone must be filtered
    // out here.
    if (!owned.IsNull() && world->IsAlive(owned)) world->DelEntity(owned);
  }
};

TEST(EcsAutoReset, HookThatDestroysOtherEntitiesKeepsThePoolSound) {
  World world;
  Owner::world = &world;
  Owner::resets = 0;
  // a owns b, b owns c; b and c also hold other components.
  const Entity c = world.NewEntity();
  world.Add<Owner>(c);
  world.Add<Velocity>(c) = {3, 3};
  const Entity b = world.NewEntity();
  world.Add<Position>(b);
  world.Add<Owner>(b).owned = c;
  const Entity a = world.NewEntity();
  world.Add<Owner>(a).owned = b;
  const Entity bystander = world.NewEntity();
  world.Add<Owner>(bystander);
  world.Add<Velocity>(bystander) = {9, 9};
  Filter& owners = world.Filter<Owner>().End();
  ASSERT_EQ(owners.Count(), 4u);
  // Making fresh slots ran the hook as well, so those calls are taken as the baseline.
  const int freshResets = Owner::resets;

  // The deletions nest: the hook for a deletes b, whose hook deletes c, so the Owner pool is
  // entered again while the removal for a is still under way. That makes three resets, one for
  // each link.
  world.DelEntity(a);
  EXPECT_EQ(Owner::resets - freshResets, 3);
  EXPECT_FALSE(world.IsAlive(a));
  EXPECT_FALSE(world.IsAlive(b));
  EXPECT_FALSE(world.IsAlive(c));
  EXPECT_TRUE(world.IsAlive(bystander));
  EXPECT_EQ(world.EntityCount(), 1u);
  EXPECT_EQ(world.GetPool<Owner>().Count(), 1u);
  // Both c and bystander held a Velocity; only the one belonging to c may go.
  EXPECT_EQ(world.GetPool<Velocity>().Count(), 1u);
  ASSERT_EQ(owners.Count(), 1u);
  EXPECT_EQ(owners.First(), bystander);
  EXPECT_FLOAT_EQ(world.Get<Velocity>(bystander).dx, 9);

  // Every given-back slot is handed out once: three new owners get three distinct slots.
  std::vector<Owner*> slots;
  for (int i = 0; i < 3; ++i) {
    const Entity n = world.NewEntity();
    slots.push_back(&world.Add<Owner>(n));
  }
  // The bystander's slot and the three given back make four, so the new owners need no fresh one.
  // A slot given back twice during the nested removals would show up below as two equal pointers.
  EXPECT_EQ(world.GetPool<Owner>().SlotCount(), 4u);
  for (std::size_t i = 0; i < slots.size(); ++i) {
    EXPECT_NE(slots[i], &world.Get<Owner>(bystander));
    for (std::size_t j = i + 1; j < slots.size(); ++j) EXPECT_NE(slots[i], slots[j]);
  }
  // The static would otherwise keep pointing at a local World that is about to end.
  Owner::world = nullptr;
}

// On removal, leaves a marker entity behind: a hook that creates entities and components.
struct Leaves {
  static inline World* world = nullptr;
  static inline std::vector<Entity> left;
  // False by default, so the reset of a fresh slot creates no marker; only a component armed by
  // the test leaves one.
  bool armed = false;
  static void AutoReset(Leaves& c) {
    if (c.armed) {
      const Entity marker = world->NewEntity();
      world->Add<Frozen>(marker);
      left.push_back(marker);
    }
    // The component is written after the hook has created an entity and a tag, so its reference
    // must stay good through both. Disarming it also keeps the slot's next user from leaving a
    // marker unasked.
    c.armed = false;
  }
};

TEST(EcsAutoReset, HookMayCreateEntitiesWhileItsOwnIsDestroyed) {
  World world;
  Leaves::world = &world;
  Leaves::left.clear();
  const Entity e = world.NewEntity();
  world.Add<Leaves>(e).armed = true;
  world.Add<Position>(e);
  world.DelEntity(e);
  EXPECT_FALSE(world.IsAlive(e));
  ASSERT_EQ(Leaves::left.size(), 1u);
  const Entity marker = Leaves::left[0];
  EXPECT_TRUE(world.IsAlive(marker));
  EXPECT_TRUE(world.Has<Frozen>(marker));
  // Only the marker remains: the entity made inside the hook must not be swept away with e.
  EXPECT_EQ(world.EntityCount(), 1u);

  // Same when removing the last component frees the id first and the hook reuses it.
  const Entity f = world.NewEntity();
  world.Add<Leaves>(f).armed = true;
  world.Del<Leaves>(f);
  ASSERT_EQ(Leaves::left.size(), 2u);
  EXPECT_FALSE(world.IsAlive(f));
  EXPECT_EQ(Leaves::left[1].index, f.index);
  EXPECT_TRUE(world.Has<Frozen>(Leaves::left[1]));

  // And when DelEntity's first removal frees the id and the hook's entity takes it, holding a
  // component of a later pool: DelEntity must stop there and leave the newcomer alone.
  const Entity g = world.NewEntity();
  world.Add<Leaves>(g).armed = true;
  world.DelEntity(g);
  ASSERT_EQ(Leaves::left.size(), 3u);
  EXPECT_EQ(Leaves::left[2].index, g.index);
  EXPECT_TRUE(world.Has<Frozen>(Leaves::left[2]));
  // One marker is left from each of e, f and g, while all three originals are gone.
  EXPECT_EQ(world.EntityCount(), 3u);
  Leaves::world = nullptr;
}

TEST(EcsWorld, DelAllEntitiesRunsEveryHook) {
  Tracked::resets = 0;
  World world;
  for (int i = 0; i < 5; ++i) world.Add<Tracked>(world.NewEntity());
  (void)world.NewEntity();
  // Five fresh slots have already called the hook; the sixth entity has no component, so it must
  // vanish without adding a call.
  const int fresh = Tracked::resets;
  world.DelAllEntities();
  EXPECT_EQ(world.EntityCount(), 0u);
  EXPECT_EQ(Tracked::resets - fresh, 5);
  EXPECT_EQ(world.GetPool<Tracked>().Count(), 0u);
}

// The configured sizes are starting capacities, not limits: 50 entities go into room for 4, and 50
// components into room for 2. Reading the values back after the loop shows that growth lost none,
// and Config still reports the 4 that was asked for.
TEST(EcsWorld, ConfiguredCapacitiesAreReservedAndGrowable) {
  WorldConfig config;
  config.entities = 4;
  config.componentsPerPool = 2;
  World world(config);
  std::vector<Entity> entities;
  for (int i = 0; i < 50; ++i) {
    entities.push_back(world.NewEntity());
    world.Add<Position>(entities.back()) = {static_cast<float>(i), 0};
  }
  for (int i = 0; i < 50; ++i) EXPECT_FLOAT_EQ(world.Get<Position>(entities[i]).x, static_cast<float>(i));
  EXPECT_EQ(world.Config().entities, 4u);
}

}  // namespace
}  // namespace engine::ecs
