// The stack of a storage: order of putting, taking the newest unit at rest, amounts and space.
#include <gtest/gtest.h>

#include "economy/resources/resource_storage.h"
#include "economy/transfer/transfer_components.h"
#include "platform/ecs/world.h"

namespace mh::stack_storage_test {

using engine::ecs::Entity;

// Fills a stack storage through Put and checks which entity comes back and what the counts say.
// Put creates an entity with a ResourceUnit and hands both to the stack, which tells units apart
// by GUID. Flight components on those entities decide whether a unit may be taken, so the stack
// must be bound to the same world before use.
class Stacks : public ::testing::Test {
 protected:
  Stacks() { stack.Bind(world.NewEntity(), world); }
  Entity Put(int type, int guid, int amount = 1) {
    const Entity e = world.NewEntity();
    ResourceUnit& unit = world.Add<ResourceUnit>(e);
    unit.ResourceTypeId = type;
    unit.ResourceGUID = guid;
    unit.ResourceAmount = amount;
    stack.PutResource(unit, e);
    return e;
  }
  engine::ecs::World world;
  StackResourceStorage stack;
};

TEST_F(Stacks, TakingGivesTheNewestUnitOfTheTypeThatIsAtRest) {
  const Entity first = Put(0, 1);
  Put(1, 2);
  const Entity third = Put(0, 3);
  const Entity fourth = Put(0, 4);
  world.Add<FlyingToDestination>(fourth);
  EXPECT_EQ(stack.TakeResourceOfType(0), third);
  // The newest, fourth, is in flight and the third is gone, so the search goes down past the type
  // 1 unit to the first.
  EXPECT_EQ(stack.TakeResourceOfType(0), first);
  EXPECT_TRUE(stack.TakeResourceOfType(0).IsNull());  // only the flying one is left
  EXPECT_EQ(stack.ResourceAmountOfType(0), 1);         // flying units still count
  EXPECT_TRUE(stack.HasResourceGuid(4));
  EXPECT_FALSE(stack.HasResourceGuid(3));
  EXPECT_EQ(stack.ResourceCount(), 2);
}

TEST_F(Stacks, AUnitJustSentOffCannotBeTakenOnInTheSameFrame) {
  const Entity unit = Put(0, 1);
  world.Add<StartResourceFlightToStorage>(unit);
  // The start request alone blocks taking, before any FlyingToDestination exists.
  EXPECT_TRUE(stack.TakeResourceOfType(0).IsNull());
  EXPECT_EQ(stack.ResourceCount(), 1);
}

TEST_F(Stacks, PuttingTheSameUnitTwiceKeepsOneRecordAndAmountsAddUp) {
  Put(2, 7, 5);
  ResourceUnit again;
  again.ResourceTypeId = 2;
  again.ResourceGUID = 7;
  again.ResourceAmount = 5;
  // GUID 7 is already stored, so this put adds nothing although it brings a new entity: the total
  // is 5 + 3 = 8, not 13.
  stack.PutResource(again, world.NewEntity());
  Put(2, 8, 3);
  EXPECT_EQ(stack.ResourceCount(), 2);
  EXPECT_EQ(stack.ResourceAmountOfType(2), 8);
  EXPECT_EQ(stack.ResourceAmountOfType(0), 0);
}

TEST_F(Stacks, SpaceFollowsTheCapacity) {
  EXPECT_TRUE(stack.HasSpace());  // -1: unlimited
  stack.maxStorageCapacity = 2;
  Put(0, 1);
  EXPECT_TRUE(stack.HasSpace());
  Put(0, 2);
  EXPECT_FALSE(stack.HasSpace());
}

}  // namespace mh::stack_storage_test
