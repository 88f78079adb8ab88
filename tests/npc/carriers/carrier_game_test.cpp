// The carriers' task cycle in the game's frame: which type a carrier gathers, when it stores and
// where, when it dumps, and how the farm's deposit search aims a team.
#include <gtest/gtest.h>

#include <ostream>

#include "npc/carriers/carrier_world.h"

namespace mh::carriers_test {
namespace {

// --- The rarest type ----------------------------------------------------------------------------

struct RarestCase {
  // Also becomes the test's name suffix, so it must be unique and hold only letters and digits.
  const char* name;
  // The order of this list matters, because it settles ties.
  std::vector<int> firstTypes;
  // -1 makes the storage unlimited.
  int firstCapacity;
  std::vector<std::pair<int, int>> firstHolds;
  std::vector<int> secondTypes;
  int secondCapacity;
  std::vector<std::pair<int, int>> secondHolds;
  bool secondLocked;
  // -1 when the carrier is to get no type at all.
  int expected;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const RarestCase& c, std::ostream* os) { *os << c.name; }

// CarrierWorld is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class RarestType : public CarrierWorld, public ::testing::WithParamInterface<RarestCase> {};

// A type's fill is its amount divided by the storage's capacity, and the lowest fill wins. Both
// storages are filled and, where asked, locked before the single frame, so the carrier chooses
// once from a finished scene.
TEST_P(RarestType, IsTheClientStoragesLeastFilledTypeTheCarrierCanCarry) {
  const RarestCase& c = GetParam();
  Holder first = Storage<ResourceStorageForClientsTag>("first", c.firstTypes, c.firstCapacity);
  for (auto [type, amount] : c.firstHolds) first.inventory->AddResource(type, amount);
  Holder second = Storage<ResourceStorageForClientsTag>("second", c.secondTypes, c.secondCapacity);
  for (auto [type, amount] : c.secondHolds) second.inventory->AddResource(type, amount);
  if (c.secondLocked) world.Add<LockedTag>(second.entity);
  Holder carrier = Carrier("carrier", 4);
  Frame();
  EXPECT_EQ(GatherType(carrier), c.expected);
}

// In the first case gold stands at 0.2 in one storage and 0.4 in the other, so its lowest fill
// only ties with iron's 0.2 and does not beat it. In TheLeastFilled gold's 1 of 10 is 0.1 against
// iron's 0.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, RarestType,
    ::testing::Values(
        // 2 of 10 each: the first type met (first storage, its list's order) is kept.
        RarestCase{"EqualRatiosTheFirstSeen", {kIron, kGold}, 10, {{kIron, 2}, {kGold, 2}}, {kGold}, 10, {{kGold, 4}},
                   false, kIron},
        RarestCase{"EqualRatiosInTheOtherListOrder", {kGold, kIron}, 10, {{kIron, 2}, {kGold, 2}}, {}, 10, {}, false,
                   kGold},
        // Gold only a locked storage takes: no candidate, though it is empty.
        RarestCase{"OnlyALockedStorageTakesIt", {kIron}, 10, {{kIron, 5}}, {kGold}, 10, {}, true, kIron},
        RarestCase{"TheLeastFilled", {kIron}, 10, {{kIron, 5}}, {kGold}, 10, {{kGold, 1}}, false, kGold},
        // 100 of an unlimited storage count against 9999: 0.01 beats 1 of 10.
        RarestCase{"AnUnlimitedStorageCountsAs9999", {kIron}, -1, {{kIron, 100}}, {kGold}, 10, {{kGold, 1}}, false,
                   kIron},
        RarestCase{"MoneyIsNeverGathered", {kMoney, kIron}, 10, {{kIron, 5}}, {}, 10, {}, false, kIron},
        RarestCase{"NoClientStorageNoType", {}, 10, {}, {}, 10, {}, true, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarrierWorld, AGarbageTypeOfAnEmployeesStorageComesBeforeTheRarest) {
  // The shelf offers both types. The counter is empty, so iron, first in its list at fill 0, would
  // be the rarest choice; getting stone instead shows that garbage is looked at first.
  Holder shelf = Storage<ResourceStorageForEmployeesTag>("shelf", {kIron, kStone});
  shelf.inventory->AddResource(kIron, 1);
  shelf.inventory->AddResource(kStone, 1);
  (void)Storage<ResourceStorageForClientsTag>("counter", {kIron, kGold});
  Holder carrier = Carrier("carrier", 4);
  Frame();
  EXPECT_EQ(GatherType(carrier), kStone) << "no client storage takes stone";
}

// --- Storing and dumping ------------------------------------------------------------------------

TEST_F(CarrierWorld, AFullCarrierUnloadsOneTypeIntoItsFarmThenGathersAgainWithTheRestAboard) {
  // The 2 belongs to the list of stored types and is not a capacity, which would be a separate
  // argument.
  Holder farm = Storage<EmployeesCanPutTag>("farm", {kIron, kGold, 2});
  // With room for 2, one iron and one gold fill it, and a full carrier is what starts storing.
  Holder carrier = Carrier("carrier", 2, farm.entity);
  carrier.inventory->AddResource(kIron, 1);
  carrier.inventory->AddResource(kGold, 1);
  Frame();
  EXPECT_FALSE(world.Has<CarrierHasGarbageDumpingTask>(carrier.entity)) << "the farm stores all it carries";
  ASSERT_TRUE(world.Has<CarrierHasStoringTask>(carrier.entity));
  // Either carried type may be picked, so the test reads the choice and later unloads that same
  // type.
  const int stored = world.Get<CarrierHasStoringTask>(carrier.entity).ResourceTypeId;
  EXPECT_TRUE(stored == kIron || stored == kGold);
  // The task comes in one frame and its target in the next, so each step gets a frame of its own.
  Frame();
  EXPECT_EQ(TargetOf(carrier), farm.entity) << "asked for its parent storage";

  // Placed only now, so that no deposit could draw the carrier while it was still storing.
  const Entity deposit = Deposit({3, 0, 0}, ResourcesType::Gold);
  carrier.inventory->AddResource(stored, -1);  // the farm's zone took it
  // This frame only ends the storing task, since the stored type is no longer aboard; the
  // gathering target is checked after one more.
  Frame();
  EXPECT_FALSE(world.Has<CarrierHasStoringTask>(carrier.entity));
  Frame();
  EXPECT_EQ(GatherType(carrier), kGold) << "the nearest deposit's type";
  EXPECT_EQ(TargetOf(carrier), deposit);
  EXPECT_EQ(carrier.inventory->ResourcesAmount(), 1) << "the other type still aboard";
}

TEST_F(CarrierWorld, ATypeNothingStoresIsDumpedAndDumpingEndsOnlyWhenEmpty) {
  Holder farm = Storage<EmployeesCanPutTag>("farm", {kIron});
  Holder bin = Storage<GarbageCollectorTag>("bin", {kIron, kGold, kStone});
  Holder second = Storage<GarbageCollectorTag>("second bin", {kIron, kGold, kStone});
  bin.object->GetTransform().SetPosition({9, 0, 0});
  second.object->GetTransform().SetPosition({1, 0, 0});  // nearer the carrier at the origin
  Holder carrier = Carrier("carrier", 4, farm.entity);
  // One type the farm takes and one it does not: a single unstorable type is enough to choose
  // dumping over storing.
  carrier.inventory->AddResource(kIron, 1);
  carrier.inventory->AddResource(kStone, 1);
  Frame();
  ASSERT_TRUE(world.Has<CarrierHasGarbageDumpingTask>(carrier.entity)) << "stone, though iron is storable";
  Frame();
  EXPECT_EQ(TargetOf(carrier), bin.entity) << "the first garbage collector, not the nearest";
  // What is left could go to the farm, yet the carrier must not switch back halfway. The task ends
  // only when the inventory reaches zero.
  carrier.inventory->AddResource(kStone, -1);
  Frame();
  EXPECT_TRUE(world.Has<CarrierHasGarbageDumpingTask>(carrier.entity)) << "iron is still aboard";
  carrier.inventory->AddResource(kIron, -1);
  Frame();
  EXPECT_FALSE(world.Has<CarrierHasGarbageDumpingTask>(carrier.entity));
}

TEST_F(CarrierWorld, ADumpingCarrierWithoutACollectorKeepsItsTaskAndAsksEveryFrame) {
  Holder farm = Storage<EmployeesCanPutTag>("farm", {kIron});
  // This collector would take the stone, so its lock is the one thing that keeps the carrier from
  // having a target.
  Holder bin = Storage<GarbageCollectorTag>("bin", {kStone});
  world.Add<LockedTag>(bin.entity);
  Holder carrier = Carrier("carrier", 4, farm.entity);
  carrier.inventory->AddResource(kStone, 2);
  int asked = 0;
  // The signal is looked for through the frame's callback and counted at most once a frame, so 3
  // means no frame went by without a request.
  for (int i = 0; i < 3; ++i)
    Frame([&] { asked += world.Has<CarrierSearchForGarbageDumpingTargetSignal>(carrier.entity) ? 1 : 0; });
  EXPECT_EQ(asked, 3) << "in every frame, from the one its task came in";
  EXPECT_TRUE(world.Has<CarrierHasGarbageDumpingTask>(carrier.entity));
  EXPECT_TRUE(TargetOf(carrier).IsNull()) << "a locked collector is none";
}

// --- Targets that become unusable --------------------------------------------------------------

TEST_F(CarrierWorld, ALockedTargetIsForgottenAndTheTaskAsksForAnotherEveryFrame) {
  Holder farm = Storage<EmployeesCanPutTag>("farm", {kIron});
  Holder carrier = Carrier("carrier", 1, farm.entity);
  carrier.inventory->AddResource(kIron, 1);
  // Two frames again: the first gives the storing task, the second the target that the test then
  // locks.
  Frame();
  Frame();
  ASSERT_EQ(TargetOf(carrier), farm.entity);
  world.Add<LockedTag>(farm.entity);
  bool asked = false;
  // The target ends up as the farm again, so the final value alone cannot show that it was
  // dropped. The request seen during the frame is what shows it.
  Frame([&] { asked = world.Has<CarrierSearchForStorageTargetSignal>(carrier.entity); });
  EXPECT_TRUE(world.Has<CarrierHasStoringTask>(carrier.entity)) << "the task stays";
  EXPECT_TRUE(asked);
  EXPECT_EQ(TargetOf(carrier), farm.entity) << "its parent storage is asked for again, locked or not";
}

// Tasks and targets are put on by hand, so both carriers are already under way and the first frame
// tests only whether their targets still serve.
TEST_F(CarrierWorld, AnEmptiedSourceOrAFilledStorageStartsANewSearch) {
  Holder shelf = Storage<ResourceStorageForEmployeesTag>("shelf", {kIron});
  shelf.inventory->AddResource(kIron, 1);
  // Room for one unit, so the single iron added later fills it.
  Holder counter = Storage<ResourceStorageForClientsTag>("counter", {kIron}, 1);
  Holder gatherer = Carrier("gatherer", 4);
  world.Add<CarrierHasGatherTask>(gatherer.entity).ResourceTypeId = kIron;
  world.Add<MovementTarget>(gatherer.entity).TargetEntity = shelf.entity;
  Holder storer = Carrier("storer", 1, counter.entity);
  storer.inventory->AddResource(kIron, 1);
  world.Add<CarrierHasStoringTask>(storer.entity).ResourceTypeId = kIron;
  world.Add<MovementTarget>(storer.entity).TargetEntity = counter.entity;
  // Both start as true so that the first checks fail if the callback does not run. That frame
  // leaves them false, which makes the second round's true values a real change too.
  bool gatherAsked = true, storeAsked = true;
  Frame([&] {
    gatherAsked = world.Has<CarrierSearchForGatherTargetSignal>(gatherer.entity);
    storeAsked = world.Has<CarrierSearchForStorageTargetSignal>(storer.entity);
  });
  EXPECT_FALSE(gatherAsked) << "the source still holds a unit";
  EXPECT_FALSE(storeAsked) << "the storage still has room";
  // The carriers stay as they are and only their targets change: the shelf goes from 1 to 0 and
  // the counter from 0 to 1 of 1.
  shelf.inventory->AddResource(kIron, -1);
  counter.inventory->AddResource(kIron, 1);
  Frame([&] {
    gatherAsked = world.Has<CarrierSearchForGatherTargetSignal>(gatherer.entity);
    storeAsked = world.Has<CarrierSearchForStorageTargetSignal>(storer.entity);
  });
  EXPECT_TRUE(gatherAsked) << "its source ran dry";
  EXPECT_TRUE(storeAsked) << "its storage is full";
}

// --- The farm's deposit search ------------------------------------------------------------------

TEST_F(CarrierWorld, OfTwoDepositsAtEqualDistanceTheLaterInFilterOrderIsChosen) {
  // The deposits lie 3 to either side of the carrier at the origin. An equal distance replaces the
  // earlier find, unlike equal fill in the rarest type, where the first one seen is kept.
  Holder carrier = Carrier("carrier", 4);
  (void)Deposit({3, 0, 0});
  const Entity later = Deposit({-3, 0, 0}, ResourcesType::Gold);
  Frame();
  EXPECT_EQ(TargetOf(carrier), later);
  // The gather type follows the chosen deposit, so gold confirms that target and task changed
  // together.
  EXPECT_EQ(GatherType(carrier), kGold);
}

TEST_F(CarrierWorld, AMinedOutDepositStopsAttractingCarriersAtOnce) {
  Holder carrier = Carrier("carrier", 4);
  const Entity near = Deposit({1, 0, 0});
  const Entity far = Deposit({5, 0, 0});
  Frame();
  ASSERT_EQ(TargetOf(carrier), near);
  // The carrier already has this deposit as its target, so the next frame must both skip it in the
  // search and re-aim a carrier that is under way.
  world.Add<MineableRespawnTag>(near);
  Frame();
  EXPECT_EQ(TargetOf(carrier), far);
}

// A full carrier without a storing task holds back those after it for one frame; one that stays
// so (dumping with nowhere to dump) is passed over from the next frame on.
TEST_F(CarrierWorld, AFullCarrierThatCannotStoreHoldsTheTeamBackForOneFrameOnly) {
  // The carriers are created in the order in which the search meets them, which is why their names
  // tell their place around the stuck one. The farm takes only iron.
  Holder farm = Storage<EmployeesCanPutTag>("farm", {kIron});
  Holder before = Carrier("before", 4, farm.entity);
  Holder stuck = Carrier("stuck", 1, farm.entity);
  // One stone fills this carrier, and neither the farm nor any collector takes it. It therefore
  // gets a dumping task instead of a storing one and stays full through both frames.
  stuck.inventory->AddResource(kStone, 1);
  Holder after = Carrier("after", 4, farm.entity);
  Holder last = Carrier("last", 4, farm.entity);
  const Entity deposit = Deposit({2, 0, 0});
  Frame();
  EXPECT_TRUE(world.Has<CarrierHasGarbageDumpingTask>(stuck.entity));
  EXPECT_EQ(TargetOf(before), deposit) << "before the full one: re-aimed";
  EXPECT_TRUE(TargetOf(after).IsNull()) << "after it: not in this frame";
  EXPECT_TRUE(TargetOf(last).IsNull());
  // Nothing in the scene changes between the two frames, so the difference for the last two
  // carriers comes only from the stuck one already having its dumping task.
  Frame();
  EXPECT_EQ(TargetOf(after), deposit) << "the next frame it holds nobody back";
  EXPECT_EQ(TargetOf(last), deposit);
  EXPECT_TRUE(TargetOf(stuck).IsNull());
}

}  // namespace
}  // namespace mh::carriers_test
