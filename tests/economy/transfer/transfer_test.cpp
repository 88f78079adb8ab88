// Transfers and flights through the game's frame, in a small world.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "economy/economy_world.h"
#include "economy/resources/counter_views.h"
#include "frame/states/level_components.h"
#include "platform/ui/text.h"
#include "platform/log/log.h"

namespace mh::economy_test {

using engine::ecs::Entity;
using engine::Vec3;

// Drives transfers frame by frame and checks counters, stack and units apart, because they change
// at different moments. A transfer signal moves the counters and launches a unit in the same
// frame; the unit then follows an arc over several frames, and on landing it is either parented to
// a cell or consumed. Positions are compared with a curve computed here, independently of the
// game's own flight code. Tests that look at a landing depend on the exact number of frames run
// before it.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// A quadratic curve by repeated interpolation. From (0,0,0) to (8,0,0) with height 2 the control
// point is (4,2,0); at t = 0.5 the inner points are (2,1,0) and (6,1,0), which gives (4,1,0).
Vec3 Bezier(Vec3 p0, Vec3 p2, float height, float t) {
  // The control point lies above the curve, not on it: the arc rises only half of height over the
  // middle of the straight line.
  const Vec3 p1 = p0 + (p2 - p0) * 0.5f + Vec3::Up() * height;
  return engine::Lerp(engine::Lerp(p0, p1, t), engine::Lerp(p1, p2, t), t);
}

class Transfers : public EconomyWorld {};

TEST_F(Transfers, AUnitGivenToThePlayerFliesAlongItsArcAndLandsOnTheStack) {
  Holder rock = MakeHolder(HolderSetup("Rock").At({4, 0, 0}));
  Holder player = MakeHolder(HolderSetup("Player").Capacity(10).Player().Stack().Piles(2));
  rock.inventory->AddResource(kIron, 1);
  Frame();

  Transfer(rock, player, kIron);
  Frame();
  // The counters move at once, before the unit has flown.
  EXPECT_EQ(rock.inventory->ResourceAmountOfType(kIron), 0);
  EXPECT_EQ(player.inventory->ResourceAmountOfType(kIron), 1);
  EXPECT_EQ(player.inventory->ResourcesAmount(), 1);
  ASSERT_EQ(Units().size(), 1u);
  const Entity unit = Units().front();
  EXPECT_TRUE(world.Has<FlyingToDestination>(unit));
  // The stack already lists the unit while it is in the air, so its place is taken from the first
  // frame.
  EXPECT_TRUE(player.stack->HasResourceGuid(world.Get<ResourceUnit>(unit).ResourceGUID));
  ExpectNear(PositionOf(unit), {4, 0, 0});  // drawn at its start in the first frame

  // The cell is assigned at launch, which is why the end of the arc can be read before the unit
  // gets there.
  const Vec3 cell = player.piles->GetResourceStorageTransform(world.Get<ResourceUnit>(unit).ResourceGUID)->Position();
  ExpectNear(cell, {0, 1, -0.5f});
  Frame();
  Frame();  // t = 0.5: half way, lifted by the arc above the straight line
  const Vec3 middle = PositionOf(unit);
  ExpectNear(middle, Bezier({4, 0, 0}, cell, 2.f, 0.5f));
  // The straight line passes y = 0.5 here and the arc y = 1.5, so the bound of 1.0 tells the two
  // apart.
  EXPECT_GT(middle.y, (0.f + cell.y) / 2.f + 0.5f);

  Frame();
  Frame();
  // Landed: parented to its cell, in place, no longer travelling.
  EXPECT_FALSE(world.Has<FlyingToDestination>(unit));
  EXPECT_FALSE(world.Has<ResourceTargetReceiver>(unit));
  engine::Transform& own = *world.Get<SceneView>(unit).SceneTransform;
  ASSERT_NE(own.Parent(), nullptr);
  EXPECT_EQ(own.Parent()->Object().Name(), "pileStorageCell0-0");
  ExpectNear(own.Position(), cell);
  EXPECT_EQ(player.inventory->ResourceAmountOfType(kIron), 1);
}

// An eighth has an exact binary form, so four steps add up to exactly 0.5 and the edge of the
// flight time is really met. A step such as 0.1 would leave that to rounding.
TEST_F(Transfers, FlightOfHalfASecondAtAnEighthOfASecondPerFrameLandsInTheFifthFrame) {
  Holder source = MakeHolder(HolderSetup("Source").At({0, 0, 0}));
  Holder target = MakeHolder(HolderSetup("Target").At({8, 0, 0}));
  source.inventory->AddResource(kIron, 1);
  Transfer(source, target, kIron);
  const float expected[] = {0.f, 0.25f, 0.5f, 0.75f, 1.f};
  Entity unit;
  for (int frame = 0; frame < 5; ++frame) {
    Frame(0.125f);
    // The handle is taken in the launch frame, since Units() no longer has the unit after the last
    // one.
    if (frame == 0) unit = Units().front();
    if (frame < 4) {
      ASSERT_TRUE(world.IsAlive(unit)) << "frame " << frame;
      ExpectNear(PositionOf(unit), Bezier({0, 0, 0}, {8, 0, 0}, 2.f, expected[frame]));
      // After four frames the elapsed time is exactly 0.5: not more than the flight time.
      EXPECT_TRUE(world.Has<FlyingToDestination>(unit)) << "frame " << frame;
    }
  }
  // The fifth frame (0.625 s) ends the flight; the unit is snapped and, the target having no
  // stack, consumed in that same frame.
  EXPECT_FALSE(world.IsAlive(unit));
  EXPECT_EQ(target.inventory->ResourceAmountOfType(kIron), 1);
}

// The source has plenty, so only the target's capacity can stop the second transfer: it must see
// the unit the first has just counted in. One moves and 5 - 1 = 4 stay.
TEST_F(Transfers, TwoTransfersOfOneFrameFromAHolderWithoutAStackNeverOverfillTheTarget) {
  Holder source = MakeHolder(HolderSetup("Source"));
  Holder target = MakeHolder(HolderSetup("Target").Capacity(1).Stack());
  source.inventory->AddResource(kIron, 5);
  Transfer(source, target, kIron);
  Transfer(source, target, kIron);
  Frame();
  EXPECT_EQ(target.inventory->ResourceAmountOfType(kIron), 1);
  EXPECT_EQ(target.inventory->ResourcesAmount(), 1);
  EXPECT_EQ(source.inventory->ResourceAmountOfType(kIron), 4);
  EXPECT_EQ(Units().size(), 1u);
  EXPECT_EQ(target.stack->ResourceCount(), 1);
}

// The mirror case: the target has room, but the first transfer takes the only iron. The second
// must find 0 left, neither driving the source to -1 nor making a second unit.
TEST_F(Transfers, TwoTransfersOfOneFrameFromAHolderWithoutAStackEachTakeWhatIsLeft) {
  Holder source = MakeHolder(HolderSetup("Source"));
  Holder target = MakeHolder(HolderSetup("Target").Capacity(10));
  source.inventory->AddResource(kIron, 1);
  Transfer(source, target, kIron);
  Transfer(source, target, kIron);
  Frame();
  EXPECT_EQ(source.inventory->ResourceAmountOfType(kIron), 0);
  EXPECT_EQ(target.inventory->ResourceAmountOfType(kIron), 1);
  EXPECT_EQ(Units().size(), 1u);
}

TEST_F(Transfers, MoneyTheStorageCountsButDoesNotShowGoesToTheWalletAtOnce) {
  Holder storage = MakeHolder(HolderSetup("Cash").Stack().Piles(1));
  Holder player = MakeHolder(HolderSetup("Player").Capacity(10).Player().Stack().Piles(1));
  storage.inventory->AddResource(kMoney, 10);
  // Loading units leaves the counter alone: it stays at 10 with 3 units to show, so 7 have no
  // unit.
  for (int i = 0; i < 3; ++i) SpawnLoaded(storage, kMoney);
  Frame();
  ASSERT_EQ(storage.stack->ResourceCount(), 3);
  ASSERT_EQ(storage.inventory->ResourceAmountOfType(kMoney), 10);
  const int start = wallets.Player().Amount();

  Transfer(storage, player, kMoney);
  Frame();
  // The 7 without a unit are paid now and one shown unit takes off, which leaves 10 - 7 - 1 = 2 in
  // the storage.
  EXPECT_EQ(wallets.Player().Amount(), start + 7);
  EXPECT_EQ(storage.inventory->ResourceAmountOfType(kMoney), 2);
  EXPECT_EQ(player.inventory->ResourceAmountOfType(kMoney), 0);  // money never enters the player's inventory
  // Five frames after the launch frame are enough for the unit to land and pay its 1.
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(wallets.Player().Amount(), start + 8);  // the flown unit pays on arrival
  EXPECT_EQ(storage.stack->ResourceCount(), 2);
  EXPECT_EQ(Units().size(), 2u);  // the flown unit is consumed
}

// The bin's counter stays at 0 in flight and after landing; the arrival shows only as a signal,
// which lives for part of one frame.
TEST_F(Transfers, AGarbageCollectorSignalsWhatArrivesAndKeepsNothing) {
  Holder shelf = MakeHolder(HolderSetup("Shelf").Stack());
  Holder bin = MakeHolder(HolderSetup("Bin").Garbage());
  shelf.inventory->AddResource(kGold, 2);
  SpawnLoaded(shelf, kGold);
  Frame();
  Transfer(shelf, bin, kGold);
  Frame();
  EXPECT_EQ(shelf.inventory->ResourceAmountOfType(kGold), 0);
  EXPECT_EQ(bin.inventory->ResourceAmountOfType(kGold), 0);
  const Entity unit = Units().front();
  // With the transfer's own frame this makes four, so the next frame is the one that lands the
  // unit.
  for (int i = 0; i < 3; ++i) Frame();
  std::vector<CollectedResourceSignal> collected;
  // The signal is copied out from inside the frame, because it is already gone when Frame returns.
  Frame([&] {  // the landing frame, before its signals are removed
    if (world.Has<CollectedResourceSignal>(bin.entity))
      collected.push_back(world.Get<CollectedResourceSignal>(bin.entity));
  });
  EXPECT_FALSE(world.IsAlive(unit));
  ASSERT_EQ(collected.size(), 1u);
  EXPECT_EQ(collected[0].ResourceTypeIds, std::vector<int>{kGold});
  // The amount is the worth, 2 for the one gold unit, and not the number of units.
  EXPECT_EQ(collected[0].ResourceAmounts, std::vector<int>{2});
  EXPECT_EQ(bin.inventory->ResourcesAmount(), 0);
  EXPECT_FALSE(world.Has<CollectedResourceSignal>(bin.entity)) << "removed at the end of the frame";
}

TEST_F(Transfers, AGroundUnitWithoutATargetStaysWhereItWasSpawned) {
  engine::SceneObject& spot = engine.CreateObject("DropSpot");
  spot.GetTransform().SetPosition({3, 0, 7});
  SpawnResource& request = world.Add<SpawnResource>(world.NewEntity());
  request.ResourceTypeId = kIron;
  request.SpawnPosition = &spot.GetTransform();
  request.GroundResource = true;
  // Eight frames outlast a whole flight, so a unit that had set off anywhere would have moved by
  // now.
  for (int i = 0; i < 8; ++i) Frame();
  ASSERT_EQ(Units().size(), 1u);
  const Entity unit = Units().front();
  EXPECT_TRUE(world.Has<OnGroundResourceTag>(unit));
  EXPECT_FALSE(world.Has<ResourceTargetReceiver>(unit));
  ExpectNear(PositionOf(unit), {3, 0, 7});
  // The request is used up; if it stayed, further frames could spawn more units.
  EXPECT_TRUE(world.Filter<SpawnResource>().End().Empty());
}

TEST_F(Transfers, ALoadedUnitIsPlacedInItsCellInTheFrameItIsSpawnedAndNotCountedTwice) {
  Holder player = MakeHolder(HolderSetup("Player").At({1, 0, 1}).Capacity(10).Player().Stack().Piles(1));
  player.inventory->AddResource(kIron, 1);
  // The amount was added on the line above and this only supplies the unit for it, so the counter
  // must still read 1 at the end.
  SpawnLoaded(player, kIron);
  Frame();
  ASSERT_EQ(Units().size(), 1u);
  const Entity unit = Units().front();
  EXPECT_FALSE(world.Has<FlyingToDestination>(unit));
  EXPECT_FALSE(world.Has<ResourceTargetReceiver>(unit));
  engine::Transform& own = *world.Get<SceneView>(unit).SceneTransform;
  ASSERT_NE(own.Parent(), nullptr);
  EXPECT_EQ(own.Parent()->Object().Name(), "pileStorageCell0-0");
  // The holder stands at (1,0,1) and its first cell is offset by (0,1,-0.5).
  ExpectNear(own.Position(), {1, 1, 0.5f});
  EXPECT_EQ(player.inventory->ResourceAmountOfType(kIron), 1);
}

// B's counter reads 1 while its unit is still in the air. The counter alone must not allow a
// transfer, or B would give away something that has not reached it.
TEST_F(Transfers, AStorageWhoseOnlyUnitsAreStillFlyingInHandsNothingOn) {
  Holder a = MakeHolder(HolderSetup("A").At({5, 0, 0}));
  Holder b = MakeHolder(HolderSetup("B").Stack());
  Holder c = MakeHolder(HolderSetup("C").Stack());
  a.inventory->AddResource(kIron, 1);
  Transfer(a, b, kIron);
  Frame();
  ASSERT_EQ(b.inventory->ResourceAmountOfType(kIron), 1);
  Transfer(b, c, kIron);
  Frame();
  EXPECT_EQ(b.inventory->ResourceAmountOfType(kIron), 1);
  EXPECT_EQ(c.inventory->ResourceAmountOfType(kIron), 0);
  EXPECT_EQ(b.stack->ResourceCount(), 1);
  // Once it has landed it can go on.
  for (int i = 0; i < 4; ++i) Frame();
  // The launch frame, the refused one and four more make six, one past the five a flight takes, so
  // the unit now rests in B.
  Transfer(b, c, kIron);
  Frame();
  EXPECT_EQ(b.inventory->ResourceAmountOfType(kIron), 0);
  EXPECT_EQ(c.inventory->ResourceAmountOfType(kIron), 1);
}

TEST_F(Transfers, UnitsTakenFromAPileLeaveNoHolesBehind) {
  Holder shelf = MakeHolder(HolderSetup("Shelf").Stack().Piles(1));
  Holder player = MakeHolder(HolderSetup("Player").At({0, 0, 6}).Capacity(10).Player().Stack().Piles(1));
  // Two iron are two units and two gold are one, matching the three units loaded below.
  shelf.inventory->AddResource(kIron, 2);
  shelf.inventory->AddResource(kGold, 2);
  SpawnLoaded(shelf, kIron);
  SpawnLoaded(shelf, kGold);  // on top of the iron
  SpawnLoaded(shelf, kIron);  // on top of the gold
  Frame();
  ASSERT_EQ(shelf.piles->AllocatedCells().size(), 3u);
  // Heights are iron 0, gold 1, iron 2. Taking height 1 must bring the upper iron down from 2 to
  // 1; a gap would leave {0, 2}.
  Transfer(shelf, player, kGold);  // the middle unit leaves
  Frame();
  // The top iron slid down into the middle cell.
  ASSERT_EQ(shelf.piles->AllocatedCells().size(), 2u);
  std::vector<int> heights;
  for (const PileStorageCell* cell : shelf.piles->AllocatedCells()) heights.push_back(cell->IdxOnPile);
  // Sorted so that the check does not hang on the order in which the cells are listed.
  std::sort(heights.begin(), heights.end());
  EXPECT_EQ(heights, (std::vector<int>{0, 1}));
  EXPECT_EQ(shelf.inventory->ResourceAmountOfType(kGold), 0);
  EXPECT_EQ(player.inventory->ResourceAmountOfType(kGold), 2);
}

TEST_F(Transfers, DeadOrInventorylessEndsAndUnknownTypesMoveNothing) {
  Holder source = MakeHolder(HolderSetup("Source"));
  Holder target = MakeHolder(HolderSetup("Target"));
  source.inventory->AddResource(kIron, 3);
  const Entity bare = world.NewEntity();
  // The tag makes this a live entity with a component but no inventory, unlike the deleted one
  // below.
  world.Add<OnGroundResourceTag>(bare);
  TransferResourceSignal& signal = world.Add<TransferResourceSignal>(world.NewEntity());
  signal.Transfers.emplace_back(source.entity, bare, kIron);
  signal.Transfers.emplace_back(bare, target.entity, kIron);
  Entity dead = world.NewEntity();
  world.Add<OnGroundResourceTag>(dead);
  // Deleted before the frame runs, so the signal carries a handle to an entity that no longer
  // exists.
  world.DelEntity(dead);
  signal.Transfers.emplace_back(source.entity, dead, kIron);
  {
    engine::log::ScopedLogCapture log;
    signal.Transfers.emplace_back(source.entity, target.entity, 42);
    Frame();
    EXPECT_EQ(log.Count("resource type 42"), 1);
  }
  EXPECT_EQ(source.inventory->ResourceAmountOfType(kIron), 3);
  // Stricter than an amount of 0: the target must not even have gained an entry for a type.
  EXPECT_TRUE(target.inventory->GetResources().Empty());
  EXPECT_TRUE(Units().empty());
}

// Four frames with two unknown types make eight requests but only two messages. The one capture
// spans all the frames, so a repeat in a later frame would be counted.
TEST_F(Transfers, AnUnknownTypeAskedAboutEveryFrameIsReportedOncePerType) {
  Holder source = MakeHolder(HolderSetup("Source"));
  Holder target = MakeHolder(HolderSetup("Target"));
  engine::log::ScopedLogCapture log;
  for (int frame = 0; frame < 4; ++frame) {
    Transfer(source, target, 42);
    Transfer(source, target, 43);
    Frame();
  }
  EXPECT_EQ(log.Count("resource type 42"), 1);
  EXPECT_EQ(log.Count("resource type 43"), 1);
  EXPECT_EQ(log.Messages().size(), 2u);
}

// held is both the stock before the transfer and the stock expected after it, since a failed
// transfer has to leave no trace.
struct UnmadeUnitCase {
  const char* name;
  bool infiniteSource;
  int held;  // by the source
  friend void PrintTo(const UnmadeUnitCase& c, std::ostream* out) { *out << c.name; }
};

class UnmadeUnits : public EconomyWorld, public ::testing::WithParamInterface<UnmadeUnitCase> {};

// The amount must be back where it was at both ends: 2 stays 2 for the plain source and 0 stays 0
// for the infinite one, while the target keeps nothing.
TEST_P(UnmadeUnits, ATransferWhoseUnitCannotBeMadeIsUndoneWithOneError) {
  HolderSetup giver = HolderSetup("Quarry").Types({kStone});
  if (GetParam().infiniteSource) giver.Infinite();
  Holder source = MakeHolder(giver);
  Holder target = MakeHolder(HolderSetup("Yard").Types({kStone}).Capacity(5));
  if (GetParam().held > 0) source.inventory->AddResource(kStone, GetParam().held);
  Frame();
  // Opened after the first frame, so that only messages from the transfer's frame are counted.
  engine::log::ScopedLogCapture log;
  Transfer(source, target, kStone);
  Frame();
  EXPECT_EQ(source.inventory->ResourceAmountOfType(kStone), GetParam().held) << GetParam().name;
  EXPECT_EQ(source.inventory->ResourcesAmount(), GetParam().held);
  EXPECT_EQ(target.inventory->ResourceAmountOfType(kStone), 0);
  EXPECT_EQ(target.inventory->ResourcesAmount(), 0);
  EXPECT_TRUE(Units().empty());
  ASSERT_EQ(log.Messages().size(), 1u);
  EXPECT_EQ(log.Messages().front().level, engine::log::Level::Error);
  EXPECT_EQ(log.Count("resource type 4 has no spawnedResourceTemplate"), 1);
  // A spawn request left behind could be tried again in later frames.
  EXPECT_TRUE(world.Filter<SpawnResource>().End().Empty());
}

// The case names contain spaces, which GoogleTest does not accept in a test name, so the suffix
// comes from infiniteSource. A further case would repeat one of the two suffixes and need a new
// rule.
INSTANTIATE_TEST_SUITE_P(Transfers, UnmadeUnits,
                         ::testing::Values(UnmadeUnitCase{"a source that holds what it gives", false, 2},
                                           UnmadeUnitCase{"an infinite source that holds none", true, 0}),
                         [](const auto& info) { return info.param.infiniteSource ? "InfiniteSource" : "Holder"; });

TEST_F(Transfers, EverySpawnedUnitGetsTheNextGuidAndItsTypesWorth) {
  Holder shelf = MakeHolder(HolderSetup("Shelf").Stack());
  SpawnLoaded(shelf, kIron);
  SpawnLoaded(shelf, kGold);
  Frame();
  const std::vector<ResourceInInventory>& stack = shelf.stack->Stack();
  ASSERT_EQ(stack.size(), 2u);
  EXPECT_GE(stack[0].resourceGuid, 1);
  // Only the step of one is fixed, not the starting number.
  EXPECT_EQ(stack[1].resourceGuid, stack[0].resourceGuid + 1);
  EXPECT_EQ(stack[1].resourceAmount, 2);
  const ResourceUnit& gold = world.Get<ResourceUnit>(stack[1].resourceEntity);
  EXPECT_EQ(gold.ResourceTypeId, kGold);
  EXPECT_FALSE(gold.IsMoney);
  EXPECT_TRUE(world.Has<LevelEntityTag>(stack[1].resourceEntity));
}

TEST_F(Transfers, CounterLabelsAreRewrittenOnlyWhenTheirValueChanges) {
  Holder shelf = MakeHolder(HolderSetup("Shelf"));
  shelf.inventory->resourceStorageLimitsByTypes = {{kIron, 8}};
  engine::SceneObject& label = engine.CreateObject("Label");
  auto& current = label.AddComponent<engine::ui::Text>();
  auto& max = label.AddComponent<engine::ui::Text>();
  auto& counter = label.AddComponent<InventoryResourceCounterComponent>();
  counter.attachedInventory = shelf.inventory;
  counter.resourceTypeIdToShow = kIron;
  counter.currentCountText = &current;
  counter.maxCountText = &max;
  counter.EntityInit(world.NewEntity(), world, true);
  // A marker no counter would write: if it survives the frame, the label was not rewritten.
  current.text = "untouched";
  Frame();  // 0 held: the same as last shown, so the label keeps its text
  EXPECT_EQ(current.text, "untouched");
  EXPECT_EQ(max.text, "8");
  shelf.inventory->AddResource(kIron, 3);
  Frame();
  EXPECT_EQ(current.text, "3");
  // With its limit gone the type shows -1 as its maximum, so the label has to follow a removed
  // limit as well as a changed amount.
  shelf.inventory->resourceStorageLimitsByTypes.clear();
  Frame();
  EXPECT_EQ(max.text, "-1");
}

}  // namespace mh::economy_test
