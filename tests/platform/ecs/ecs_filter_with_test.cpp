// Filter::With: the same entities, in the same order, with the same components as a plain loop
// reading Pool::Get; only pools the filter includes; once a change is pending during the loop the
// reads are Pool::Get's, throwing where a plain loop would; pools that grow during the loop are
// read where their components are now.
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/ecs/world.h"

namespace engine::ecs {
namespace {

struct A {
  int v = 0;
};
struct B {
  int v = 0;
};
struct Tag {};

// Entities with A, B and Tag in a mix, some of them changed and destroyed, so slots and ids are
// out of step with each other.
void Populate(World& world, std::vector<Entity>& entities) {
  std::mt19937 random(5);
  for (int i = 0; i < 400; ++i) {
    const Entity e = world.NewEntity();
    entities.push_back(e);
    world.Add<A>(e).v = i;
    if (random() % 3 != 0) world.Add<B>(e).v = 1000 + i;
    if (random() % 2 == 0) world.Add<Tag>(e);
  }
  for (int i = 0; i < 120; ++i) {
    const Entity e = entities[random() % entities.size()];
    if (!world.IsAlive(e)) continue;
    switch (random() % 3) {
      case 0: world.DelEntity(e); break;
      case 1: world.Del<B>(e); break;
      default: world.GetOrAdd<B>(e).v = -i; break;
    }
  }
}

TEST(EcsFilterWith, ReadsTheComponentsGetReadsInTheFilterOrder) {
  World world;
  std::vector<Entity> entities;
  Populate(world, entities);
  Filter& filter = world.Filter<A, B, Tag>().End();
  Pool<A>& as = world.GetPool<A>();
  Pool<B>& bs = world.GetPool<B>();
  Pool<Tag>& tags = world.GetPool<Tag>();
  ASSERT_GT(filter.Count(), 50u);

  std::vector<std::pair<Entity, const void*>> plain, with;
  for (Entity e : filter) {
    plain.emplace_back(e, &as.Get(e));
    plain.emplace_back(e, &bs.Get(e));
    plain.emplace_back(e, &tags.Get(e));
  }
  for (auto [e, a, b, tag] : filter.With(as, bs, tags)) {
    with.emplace_back(e, &a);
    with.emplace_back(e, &b);
    with.emplace_back(e, &tag);
    a.v += 7;  // writes land in the pool
  }
  EXPECT_EQ(with, plain);
  for (auto [e, b] : filter.With(bs)) EXPECT_EQ(&b, &bs.Get(e));
  int sum = 0, expected = 0;
  for (Entity e : filter) expected += as.Get(e).v;
  for (auto [e, a] : filter.With(as)) sum += a.v;
  EXPECT_EQ(sum, expected);
  for (Entity e : filter) EXPECT_EQ(as.Get(e).v, static_cast<int>(e.index) + 7);
}

TEST(EcsFilterWith, OnlyPoolsTheFilterIncludesCanBeRead) {
  World world;
  const Entity e = world.NewEntity();
  world.Add<A>(e);
  world.Add<B>(e);
  Filter& onlyA = world.Filter<A>().Exc<Tag>().End();
  EXPECT_THROW((void)onlyA.With(world.GetPool<B>()), std::logic_error);
  EXPECT_THROW((void)onlyA.With(world.GetPool<A>(), world.GetPool<Tag>()), std::logic_error);
  int seen = 0;
  for (auto [entity, a] : onlyA.With(world.GetPool<A>())) seen += entity == e && &a == &world.Get<A>(e);
  EXPECT_EQ(seen, 1);
}

TEST(EcsFilterWith, AfterAChangeDuringTheLoopReadsAreCheckedAsGetIs) {
  World world;
  std::vector<Entity> entities;
  for (int i = 0; i < 6; ++i) {
    entities.push_back(world.NewEntity());
    world.Add<A>(entities.back()).v = i;
    world.Add<B>(entities.back());
  }
  Filter& filter = world.Filter<A, B>().End();
  Pool<A>& as = world.GetPool<A>();
  Pool<B>& bs = world.GetPool<B>();

  // The current entity's own components may go: later entities still read right.
  std::vector<int> read;
  for (auto [e, a, b] : filter.With(as, bs)) {
    read.push_back(a.v);
    if (a.v == 1) bs.Del(e);
  }
  EXPECT_EQ(read, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(filter.Count(), 5u) << "the change waited for the loop's end";

  // A later entity's component removed: reaching it throws, as Pool::Get does in a plain loop.
  auto removeAhead = [&](bool with) {
    int reached = 0;
    auto loop = [&] {
      if (with) {
        for (auto [e, a, b] : filter.With(as, bs)) {
          (void)e;
          (void)b;
          if (reached++ == 0) world.Del<B>(filter.At(3));
          (void)a;
        }
      } else {
        for (Entity e : filter) {
          (void)as.Get(e);
          (void)bs.Get(e);
          if (reached++ == 0) world.Del<B>(filter.At(3));
        }
      }
    };
    EXPECT_THROW(loop(), std::logic_error);
    return reached;
  };
  EXPECT_EQ(removeAhead(true), 3) << "the fourth entity has no B any more";
  EXPECT_EQ(removeAhead(false), 3);
}

TEST(EcsFilterWith, APoolThatGrowsDuringTheLoopIsReadWhereItsComponentsAreNow) {
  WorldConfig small;
  small.componentsPerPool = 4;  // so adding moves the dense array
  World world(small);
  for (int i = 0; i < 8; ++i) {
    const Entity e = world.NewEntity();
    world.Add<A>(e).v = i;
    world.Add<B>(e).v = 10 * i;
  }
  Filter& filter = world.Filter<A, B>().End();
  Pool<A>& as = world.GetPool<A>();
  std::vector<int> read;
  for (auto [e, a, b] : filter.With(as, world.GetPool<B>())) {
    read.push_back(a.v + b.v);
    // New entities with A only: the filter does not change, the pool's storage moves.
    for (int k = 0; k < 40; ++k) world.Add<A>(world.NewEntity()).v = -1;
    (void)e;
  }
  EXPECT_EQ(read, (std::vector<int>{0, 11, 22, 33, 44, 55, 66, 77}));
  EXPECT_FALSE(filter.HasPending());
  EXPECT_EQ(as.Count(), 8u + 8u * 40u);
}

}  // namespace
}  // namespace engine::ecs
