// Filters: membership, the documented swap-remove order and deferred changes while iterating.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <stdexcept>
#include <vector>

#include "platform/ecs/world.h"

namespace engine::ecs {
namespace {

// Checks which entities a filter holds, in what order, and when changes made during a loop over it
// take effect. The tests add and remove the small components A, B and C, then copy the filter's
// list out with Order or Ids and compare it. Expected lists are written by hand, kept by a model
// that is updated beside the world, or taken from a second world given the same operations.
// Filters follow the world by themselves, so no test refreshes one.
struct A {
  int v = 0;
};
struct B {
  int v = 0;
};
struct C {};

// Returns a copy, which stays as it was when the filter changes later.
std::vector<Entity> Order(const Filter& f) { return {f.Entities().begin(), f.Entities().end()}; }

// Keeps the index alone, so expected lists can be small numbers: a fresh world gives its first
// entity index 0, the next one 1.
std::vector<uint32_t> Ids(const Filter& f) {
  std::vector<uint32_t> ids;
  for (Entity e : f.Entities()) ids.push_back(e.index);
  return ids;
}

TEST(EcsFilters, SameSetsShareOneCachedFilter) {
  World world;
  Filter& ab = world.Filter<A, B>().End();
  // The order in which the types are named plays no part in finding the cached filter.
  Filter& ba = world.Filter<B, A>().End();
  Filter& abAgain = world.Filter<A, B>().End();
  EXPECT_EQ(&ab, &ba);
  EXPECT_EQ(&ab, &abAgain);
  Filter& notC = world.Filter<A>().Exc<B, C>().End();
  Filter& notCAgain = world.Filter<A>().Exc<C, B>().End();
  EXPECT_EQ(&notC, &notCAgain);
  EXPECT_NE(&notC, &world.Filter<A>().Exc<B>().End());
  EXPECT_NE(&notC, &world.Filter<A>().End());
  // The four are A with B; A without B and C; A without B; and A alone. The last two were made by
  // the two checks just above.
  EXPECT_EQ(world.FilterCount(), 4u);
  // Asking for a type both present and absent is refused, and so is naming a type twice.
  EXPECT_THROW((void)world.Filter<A>().Exc<A>().End(), std::logic_error);
  EXPECT_THROW((void)(world.Filter<A, A>().End()), std::logic_error);
}

// What the filters of the test below should hold, worked out from components alone.
struct FilterCase {
  std::vector<PoolBase*> inc;
  std::vector<PoolBase*> exc;
  // Also asked about an entity just destroyed: it holds nothing, and since each case below
  // includes at least one pool, it matches none.
  bool Matches(Entity e) const {
    for (PoolBase* p : inc) {
      if (!p->Has(e)) return false;
    }
    for (PoolBase* p : exc) {
      if (p->Has(e)) return false;
    }
    return true;
  }
};

TEST(EcsFilters, MembershipAndOrderFollowEveryChange) {
  World world;
  PoolBase* a = &world.GetPool<A>();
  PoolBase* b = &world.GetPool<B>();
  PoolBase* c = &world.GetPool<C>();
  // Made while the world is empty, so filters and model both start from empty lists.
  std::vector<Filter*> filters = {&world.Filter<A>().End(), &world.Filter<A, B>().End(),
                                  &world.Filter<A>().Exc<B>().End(), &world.Filter<A, B>().Exc<C>().End(),
                                  &world.Filter<C>().Exc<A, B>().End()};
  // Entry f describes filter f, so the two lists must stay in the same order.
  const std::vector<FilterCase> cases = {{{a}, {}}, {{a, b}, {}}, {{a}, {b}}, {{a, b}, {c}}, {{c}, {a, b}}};
  // The order model: append on starting to match, swap-remove on stopping.
  std::vector<std::vector<Entity>> model(filters.size());
  std::vector<std::size_t> peak(filters.size(), 0);
  // Works from the change in matching: before[f][i] must be taken ahead of the operation, because
  // afterwards the old state is gone.
  auto update = [&](const std::vector<Entity>& touched, const std::vector<std::vector<bool>>& before) {
    for (std::size_t f = 0; f < filters.size(); ++f) {
      for (std::size_t i = 0; i < touched.size(); ++i) {
        const bool now = cases[f].Matches(touched[i]);
        if (now && !before[f][i]) model[f].push_back(touched[i]);
        if (!now && before[f][i]) {
          // The last entity fills the hole: [0, 1, 2, 3] without 1 becomes [0, 3, 2]. If the
          // removed one is itself last, it is copied onto itself and dropped.
          auto it = std::find(model[f].begin(), model[f].end(), touched[i]);
          *it = model[f].back();
          model[f].pop_back();
        }
      }
    }
  };

  // The fixed seed makes a failure return at the same step.
  std::mt19937 rng(20240611);
  std::vector<Entity> entities;
  for (int step = 0; step < 3000; ++step) {
    const int op = static_cast<int>(rng() % 10);
    if (op == 0 || entities.empty()) {
      entities.push_back(world.NewEntity());
      continue;
    }
    const std::size_t pick = rng() % entities.size();
    const Entity e = entities[pick];
    // Losing its last component also destroys an entity, so a handle may have died without
    // DelEntity. Dead ones are dropped when picked.
    if (!world.IsAlive(e)) {
      entities.erase(entities.begin() + static_cast<std::ptrdiff_t>(pick));
      continue;
    }
    std::vector<std::vector<bool>> before(filters.size());
    for (std::size_t f = 0; f < filters.size(); ++f) before[f] = {cases[f].Matches(e)};
    // 1 to 3 choose A, 4 to 6 choose B, 7 and 8 choose C. A 9 picks C here too, but the next
    // branch destroys the entity instead.
    PoolBase* pool = op <= 3 ? a : op <= 6 ? b : c;
    if (op == 9) {
      world.DelEntity(e);
    } else if (pool->Has(e)) {
      pool->Del(e);
    } else if (pool == a) {
      world.Add<A>(e);
    } else if (pool == b) {
      world.Add<B>(e);
    } else {
      world.Add<C>(e);
    }
    update({e}, before);
    for (std::size_t f = 0; f < filters.size(); ++f) {
      ASSERT_EQ(Order(*filters[f]), model[f]) << "filter " << f << " after step " << step;
      peak[f] = std::max(peak[f], model[f].size());
    }
  }
  // A filter that stayed empty would agree with its model without testing anything.
  for (std::size_t f = 0; f < filters.size(); ++f) EXPECT_GE(peak[f], 3u) << "filter " << f << " barely used";
}

TEST(EcsFilters, OrderIsAppendThenSwapRemove) {
  World world;
  std::vector<Entity> e;
  for (int i = 0; i < 5; ++i) e.push_back(world.NewEntity());
  for (Entity x : e) world.Add<B>(x);  // keeps the entities alive as A comes and goes
  Filter& f = world.Filter<A>().End();
  struct Step {
    bool add;
    int entity;
    std::vector<uint32_t> order;
  };
  // The sixth step takes 1 out of [0, 1, 2, 3, 4], so 4 moves into its place: [0, 4, 2, 3]. Taking
  // out 4 next moves 3 there: [0, 3, 2].
  const std::vector<Step> steps = {
      {true, 0, {0}},          {true, 1, {0, 1}},          {true, 2, {0, 1, 2}},
      {true, 3, {0, 1, 2, 3}}, {true, 4, {0, 1, 2, 3, 4}}, {false, 1, {0, 4, 2, 3}},
      {false, 4, {0, 3, 2}},   {true, 1, {0, 3, 2, 1}},    {false, 1, {0, 3, 2}},
      {false, 0, {2, 3}},      {true, 4, {2, 3, 4}},       {false, 3, {2, 4}},
  };
  for (const Step& s : steps) {
    if (s.add) {
      world.Add<A>(e[s.entity]);
    } else {
      world.Del<A>(e[s.entity]);
    }
    EXPECT_EQ(Ids(f), s.order) << (s.add ? "add " : "del ") << s.entity;
  }
  EXPECT_EQ(f.First(), e[2]);
  EXPECT_EQ(f.Last(), e[4]);
}

TEST(EcsFilters, ALateFilterStartsInIdOrder) {
  World world;
  std::vector<Entity> e;
  for (int i = 0; i < 4; ++i) e.push_back(world.NewEntity());
  Filter& early = world.Filter<A>().End();
  for (int i : {3, 1, 2}) world.Add<A>(e[i]);
  // Excluding C, which no entity has, matches the same entities but is a different set, so this is
  // a new filter and not the cached early one.
  Filter& late = world.Filter<A>().Exc<C>().End();
  EXPECT_EQ(Ids(early), (std::vector<uint32_t>{3, 1, 2}));
  // The new filter finds its members by going through the world by id, so the order of adding, 3,
  // 1, 2, is lost to it.
  EXPECT_EQ(Ids(late), (std::vector<uint32_t>{1, 2, 3}));
}

// Runs the same script twice: inside a loop over the filter, and with no loop at all.
// The loop must see the starting list; afterwards both worlds must agree exactly.
TEST(EcsFilters, ChangesDuringALoopWaitForItsEndAndLandInOrder) {
  auto setup = [](World& w, std::vector<Entity>& e) {
    for (int i = 0; i < 6; ++i) {
      e.push_back(w.NewEntity());
      w.Add<A>(e.back()).v = i;
    }
    // e[2] alone holds both components, so it is the one that outlives the loss of A.
    w.Add<B>(e[2]);
  };
  // Per visited position: remove A from the current entity (destroying it unless it has B),
  // destroy an entity not yet visited, create a brand-new member, give A back to a survivor.
  auto script = [](World& w, std::vector<Entity>& e, int i) {
    // e[0] has nothing but A, so this destroys it.
    if (i == 0) w.Del<A>(e[0]);
    if (i == 1) w.DelEntity(e[4]);
    if (i == 2) w.Del<A>(e[2]);  // e[2] keeps B, so it lives
    if (i == 3) {
      e.push_back(w.NewEntity());
      w.Add<A>(e.back()).v = 30;
    }
    if (i == 4) w.Add<A>(e[2]).v = 20;
    if (i == 5) w.DelEntity(e[5]);
  };

  World looped;
  std::vector<Entity> le;
  setup(looped, le);
  Filter& f = looped.Filter<A>().End();
  Filter& withB = looped.Filter<A, B>().End();
  const std::vector<Entity> start = Order(f);
  std::vector<Entity> seen;
  int i = 0;
  for (Entity e : f) {
    seen.push_back(e);
    // The i++ means that the checks below see i one ahead: i == 3 there is the visit whose script
    // step 2 took A from e[2].
    script(looped, le, i++);
    EXPECT_TRUE(f.Iterating());
    EXPECT_EQ(f.Count(), start.size());
    if (i == 3) {
      EXPECT_EQ(withB.Count(), 0u);  // other filters change at once
    }
  }
  EXPECT_EQ(seen, start);  // including e[4] and e[5], destroyed before their turn
  // e[4] was destroyed on the second visit and still had its turn on the fifth, so a loop body
  // cannot assume that its entity is alive.
  EXPECT_FALSE(looped.IsAlive(seen[4]));
  EXPECT_FALSE(f.Iterating());
  EXPECT_EQ(f.PendingChanges(), 0u);

  World straight;
  std::vector<Entity> se;
  setup(straight, se);
  Filter& g = straight.Filter<A>().End();
  // Six calls, one for each entity the loop visited.
  for (int k = 0; k < 6; ++k) script(straight, se, k);

  // Handles from two worlds can be compared because the same operations hand out the same
  // entities.
  EXPECT_EQ(Order(f), Order(g));
  std::vector<int> values;
  // Before the last removal the list is [5, 1, 3, new, 2]. Taking out 5 brings e[2] to the front,
  // so its 20 leads.
  for (Entity e : f) values.push_back(looped.Get<A>(e).v);
  // [0..5] -0 -> [5,1,2,3,4] -4 -> [5,1,2,3] -2 -> [5,1,3] +new -> [5,1,3,new] +2 -> ... -5
  EXPECT_EQ(values, (std::vector<int>{20, 1, 3, 30}));
}

TEST(EcsFilters, NestedLoopsOfOneFilterApplyChangesAtTheOutermostEnd) {
  World world;
  std::vector<Entity> e;
  for (int i = 0; i < 4; ++i) {
    e.push_back(world.NewEntity());
    world.Add<A>(e.back()).v = i;
  }
  Filter& f = world.Filter<A>().End();
  int visits = 0;
  for (Entity outer : f) {
    for (Entity inner : f) {
      ++visits;
      // The comparison comes first and holds once per outer entity, so Get is not asked for an A
      // that is already gone.
      if (inner == outer && world.Get<A>(inner).v % 2 == 1) {
        // Without B, the next line would take the entity's last component and destroy it.
        world.Add<B>(inner);  // no change to f
        world.Del<A>(inner);  // f loses it, later
      }
    }
    EXPECT_TRUE(f.Iterating());  // the inner loop's end applies nothing
    EXPECT_EQ(f.Count(), 4u);
  }
  EXPECT_EQ(visits, 16);
  // Applied in order: [0, 1, 2, 3] without 1 is [0, 3, 2], and without 3 it is [0, 2].
  EXPECT_EQ(Ids(f), (std::vector<uint32_t>{0, 2}));

  // Copies of an iterator hold the lock too.
  {
    auto it = f.begin();
    auto copy = it;
    // The removal stays pending while either iterator lives; the end of the block releases both,
    // and the list shrinks to [2].
    world.Del<A>(e[0]);
    EXPECT_EQ(f.Count(), 2u);
  }
  EXPECT_EQ(Ids(f), (std::vector<uint32_t>{2}));
}

TEST(EcsFilters, AnExceptionLeavingALoopStillAppliesItsChanges) {
  World world;
  for (int i = 0; i < 3; ++i) world.Add<A>(world.NewEntity());
  Filter& f = world.Filter<A>().End();
  EXPECT_THROW(
      {
        for (Entity e : f) {
          world.DelEntity(e);
          throw std::runtime_error("system failed");
        }
      },
      std::runtime_error);
  // Leaving the loop by an exception destroys its iterators, which unlocks the filter. Left
  // locked, it would go on putting changes off.
  EXPECT_FALSE(f.Iterating());
  EXPECT_EQ(f.Count(), 2u);
  EXPECT_EQ(world.EntityCount(), 2u);
}

TEST(EcsFilters, SameOperationsGiveTheSameOrder) {
  // Each call starts its own generator with the same seed, so both worlds get identical steps.
  auto play = [](World& w) {
    std::mt19937 rng(7);
    std::vector<Entity> live;
    for (int step = 0; step < 500; ++step) {
      if (live.empty() || rng() % 3 == 0) {
        live.push_back(w.NewEntity());
        w.Add<A>(live.back());
      } else {
        const std::size_t k = rng() % live.size();
        if (rng() % 2 == 0) {
          w.GetOrAdd<B>(live[k]);
        } else {
          w.DelEntity(live[k]);
          live.erase(live.begin() + static_cast<std::ptrdiff_t>(k));
        }
      }
    }
    // The filter is first made here, after the last step, so its list starts in id order.
    return Order(w.Filter<A>().Exc<B>().End());
  };
  World first;
  World second;
  const std::vector<Entity> order = play(first);
  // Two empty lists would be equal too, so the result must hold something.
  EXPECT_GT(order.size(), 3u);
  EXPECT_EQ(order, play(second));
}

}  // namespace
}  // namespace engine::ecs
