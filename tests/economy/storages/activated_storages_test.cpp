// What one activation of a storage or source moves, through the game's frame: the put priority,
// units still flying to the player, taking by the taker's priorities, and a source that feeds a
// storage. Activations are raised on the zone as the zone systems raise them.
#include <gtest/gtest.h>

#include "economy/economy_world.h"
#include "economy/zones/zone_components.h"

namespace mh::economy_test {
namespace {

using engine::ecs::Entity;

// Plays zone activations through whole frames and compares what the two ends hold afterwards. A
// test builds holders, puts on the tags that permit putting or taking, stocks the counters and
// runs one frame before it activates anything. Activate then leaves a signal on the zone's entity,
// and the next frame carries out the move. Counters are amounts and not units: one unit of gold
// counts two, one of iron counts one.
class ActivatedStorages : public EconomyWorld {
 protected:
  ActivatedStorages() : EconomyWorld(0.25f) {}

  // The zone's countdown for these activators ran out this frame.
  void Activate(const Holder& zone, std::vector<Entity> by) {
    // The list is replaced, not extended: a second call for the same zone before the next frame
    // would drop the first call's activators.
    world.GetOrAdd<ActivateZoneSignal>(zone.entity).ActivatedBy = std::move(by);
  }
  // Tag cannot be deduced from the argument, so callers name it, as in Mark<LockedTag>(locked).
  template <class Tag>
  void Mark(const Holder& h) {
    world.GetOrAdd<Tag>(h.entity);
  }
  int Count(const Holder& h, int type) { return h.inventory->ResourceAmountOfType(type); }
  // A unit picked up from the ground, counted for `collector` and still flying to it.
  Entity FlyingTo(const Holder& collector, int type) {
    // Only the unit is made here. The caller adds its amount to the collector's counter itself,
    // since a unit in flight is already counted.
    const Entity unit = world.NewEntity();
    ResourceUnit& r = world.Add<ResourceUnit>(unit);
    r.ResourceTypeId = type;
    // One is the worth of iron, the only type the callers pass; a gold unit would have to carry
    // two.
    r.ResourceAmount = 1;
    world.Add<BelongsTo>(unit).Entity = collector.entity;
    world.Add<FlyingToDestination>(unit);  // without a scene object its flight never ends by itself
    return unit;
  }
};

// Amounts are in counter terms, so goldCarried 4 means two units. wantedType has to be kIron or
// kGold, because the checks branch on those two.
struct PriorityCase {
  const char* name;
  // The order is the priority: the first entry is tried first.
  std::vector<int> storable;
  int ironCarried;
  int goldCarried;
  int goldLimit;  // -1: none
  int wantedType;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of its raw bytes.
void PrintTo(const PriorityCase& c, std::ostream* out) { *out << c.name; }

class PutPriority : public ActivatedStorages, public ::testing::WithParamInterface<PriorityCase> {};

// In the first case gold is preferred but none is carried, so iron goes: the storage ends with 1
// and the player with 3 - 1 = 2 iron.
TEST_P(PutPriority, TheFirstStorableTypeTheStorageHasRoomForAndThePlayerHoldsIsPut) {
  const PriorityCase& c = GetParam();
  HolderSetup slot = HolderSetup("Slot").Types(c.storable).Capacity(20);
  // Zero is a real limit, hence >= 0: it shuts gold out while the capacity of 20 still has room
  // for iron.
  if (c.goldLimit >= 0) slot.limits = {{kGold, c.goldLimit}};
  Holder storage = MakeHolder(slot);
  Holder player = MakeHolder(HolderSetup("Player").Player().Capacity(20));
  Mark<PlayerCanPutTag>(storage);
  if (c.ironCarried) player.inventory->AddResource(kIron, c.ironCarried);
  if (c.goldCarried) player.inventory->AddResource(kGold, c.goldCarried);
  Frame();

  Activate(storage, {player.entity});
  Frame();
  // The total over all types also catches a unit of the other type slipping in beside the wanted
  // one.
  EXPECT_EQ(storage.inventory->ResourcesAmount(), c.wantedType == kGold ? 2 : 1) << "one unit (gold is two a unit)";
  EXPECT_GT(Count(storage, c.wantedType), 0);
  EXPECT_EQ(Count(player, kIron), c.ironCarried - (c.wantedType == kIron ? 1 : 0));
}

// The lambda makes each name a test suffix, so names must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, PutPriority,
    ::testing::Values(PriorityCase{"GoldFirstButOnlyIronCarried", {kGold, kIron}, 3, 0, -1, kIron},
                      PriorityCase{"BothCarriedWithRoomForBoth", {kGold, kIron}, 3, 4, -1, kGold},
                      PriorityCase{"NoRoomLeftForGold", {kGold, kIron}, 3, 4, 0, kIron},
                      PriorityCase{"IronFirst", {kIron, kGold}, 3, 4, -1, kIron}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActivatedStorages, NothingIsPutWhenNeitherTheRoomNorTheResourceIsThere) {
  Holder storage = MakeHolder(HolderSetup("Slot").Types({kIron}).Capacity(1));
  Holder player = MakeHolder(HolderSetup("Player").Player().Capacity(20));
  Mark<PlayerCanPutTag>(storage);
  player.inventory->AddResource(kGold, 4);  // nothing the storage takes
  Frame();
  Activate(storage, {player.entity});
  Frame();
  EXPECT_EQ(storage.inventory->ResourcesAmount(), 0);

  player.inventory->AddResource(kIron, 3);
  Frame();
  // Three activations meet room for one unit: the first fills the storage, the other two must
  // leave the player's remaining 2 alone.
  for (int i = 0; i < 3; ++i) {
    Activate(storage, {player.entity});
    Frame();
  }
  EXPECT_EQ(Count(storage, kIron), 1) << "full after one";
  EXPECT_EQ(Count(player, kIron), 2);
}

// What can be paid is the counter less the units in flight: 2 - 2 = 0 at first, 2 - 1 = 1 after
// one landing, then 1 - 1 = 0 once that one is paid.
TEST_F(ActivatedStorages, UnitsStillFlyingToThePlayerAreNotPaidOnUntilOneHasLanded) {
  Holder storage = MakeHolder(HolderSetup("Slot").Types({kIron}).Capacity(20));
  Holder player = MakeHolder(HolderSetup("Player").Player().Capacity(20));
  Mark<PlayerCanPutTag>(storage);
  player.inventory->AddResource(kIron, 2);
  const Entity first = FlyingTo(player, kIron);
  FlyingTo(player, kIron);
  Frame();

  Activate(storage, {player.entity});
  Frame();
  EXPECT_EQ(Count(storage, kIron), 0) << "both units are still in the air";

  world.Del<FlyingToDestination>(first);  // landed: the ground pickup lets it go in this frame
  Frame();
  Activate(storage, {player.entity});
  Frame();
  EXPECT_EQ(Count(storage, kIron), 1);
  Activate(storage, {player.entity});
  Frame();
  EXPECT_EQ(Count(storage, kIron), 1) << "the second unit still flies, and the counter is 1";
}

TEST_F(ActivatedStorages, AFlyingUnitOfTheFirstTypeLetsALandedUnitOfTheNextBePut) {
  Holder storage = MakeHolder(HolderSetup("Slot").Types({kIron, kGold}).Capacity(20));
  Holder player = MakeHolder(HolderSetup("Player").Player().Capacity(20));
  Mark<PlayerCanPutTag>(storage);
  player.inventory->AddResource(kIron, 1);
  // The only iron is in flight, so iron has 1 - 1 = 0 to give and the choice falls through to
  // gold.
  FlyingTo(player, kIron);
  player.inventory->AddResource(kGold, 2);  // one unit, landed
  Frame();
  Activate(storage, {player.entity});
  Frame();
  EXPECT_EQ(Count(storage, kIron), 0);
  EXPECT_EQ(Count(storage, kGold), 2);
}

TEST_F(ActivatedStorages, TwoActivationsOfOneFrameEachChooseFromWhatTheOtherLeft) {
  // The player holds one iron and one gold and stands in two storages that take both, iron first.
  Holder a = MakeHolder(HolderSetup("SlotA").Types({kIron, kGold}).Capacity(20));
  Holder b = MakeHolder(HolderSetup("SlotB").Types({kIron, kGold}).Capacity(20));
  Holder player = MakeHolder(HolderSetup("Player").Player().Capacity(20));
  Mark<PlayerCanPutTag>(a);
  Mark<PlayerCanPutTag>(b);
  player.inventory->AddResource(kIron, 1);
  player.inventory->AddResource(kGold, 2);
  Frame();
  Activate(a, {player.entity});
  Activate(b, {player.entity});
  Frame();
  // The sums over both storages hold whichever of the two is served first.
  EXPECT_EQ(Count(a, kIron) + Count(b, kIron), 1);
  EXPECT_EQ(Count(a, kGold) + Count(b, kGold), 2) << "the second took the gold: the iron was promised";
  EXPECT_EQ(player.inventory->ResourcesAmount(), 0);
}

TEST_F(ActivatedStorages, AStorageWithoutThePlayerPutTagOrALockedOneTakesNothing) {
  Holder plain = MakeHolder(HolderSetup("Plain").Types({kIron}).Capacity(20));
  Holder locked = MakeHolder(HolderSetup("Locked").Types({kIron}).Capacity(20));
  Holder player = MakeHolder(HolderSetup("Player").Player().Capacity(20));
  // The locked storage also gets the put tag, so that the lock alone accounts for its refusal.
  Mark<PlayerCanPutTag>(locked);
  Mark<LockedTag>(locked);
  player.inventory->AddResource(kIron, 3);
  Frame();
  Activate(plain, {player.entity});
  Activate(locked, {player.entity});
  Frame();
  EXPECT_EQ(Count(plain, kIron) + Count(locked, kIron), 0);
  EXPECT_EQ(Count(player, kIron), 3);
}

// Iron leads the carrier's list but the shelf has none, so one gold unit moves: 4 - 2 = 2 stay
// behind.
TEST_F(ActivatedStorages, ACarrierTakesTheFirstOfItsOwnTypesThatTheStorageHolds) {
  Holder storage = MakeHolder(HolderSetup("Shelf").Types({kIron, kGold}).Capacity(20));
  Holder carrier = MakeHolder(HolderSetup("Carrier").Types({kIron, kGold}).Capacity(20));
  Mark<ResourceStorageForEmployeesTag>(storage);
  Mark<EmployeeZoneInteractorTag>(carrier);
  storage.inventory->AddResource(kGold, 4);
  Frame();
  Activate(storage, {carrier.entity});
  Frame();
  EXPECT_EQ(Count(carrier, kGold), 2) << "one gold unit";
  EXPECT_EQ(Count(storage, kGold), 2);
}

TEST_F(ActivatedStorages, ThePlayerTakesFromAPlayerStorageUntilItIsFull) {
  Holder storage = MakeHolder(HolderSetup("Shelf").Types({kIron}).Capacity(20));
  Holder player = MakeHolder(HolderSetup("Player").Player().Types({kIron}).Capacity(2));
  Mark<ResourceStorageForPlayerTag>(storage);
  storage.inventory->AddResource(kIron, 5);
  Frame();
  // Four activations against a capacity of 2: two units move, the last two activations do nothing,
  // and 5 - 2 = 3 remain.
  for (int i = 0; i < 4; ++i) {
    Activate(storage, {player.entity});
    Frame();
  }
  EXPECT_EQ(Count(player, kIron), 2);
  EXPECT_EQ(Count(storage, kIron), 3);
}

TEST_F(ActivatedStorages, ASelfActivatedSourceFeedsItsStorageOnlyWhileItHasRoom) {
  Holder storage = MakeHolder(HolderSetup("Shelf").Types({kIron}).Capacity(1));
  // The id has to be set before InventoryId() is read below, as the source finds its storage
  // through it.
  storage.inventory->fixedInventoryId = "Shelf";
  Holder source = MakeHolder(HolderSetup("Source").Types({kIron}));
  Mark<ResourceStorageForEmployeesTag>(storage);
  world.Add<ResourceSource>(source.entity).SpawnedResourceTypeId = kIron;
  world.Add<ReferenceToResourceStorage>(source.entity).StorageId = storage.inventory->InventoryId();
  storage.inventory->AddResource(kIron, 1);  // full
  Frame();
  // The source is both the zone and its own activator; no player or carrier takes part.
  Activate(source, {source.entity});
  Frame();
  EXPECT_EQ(Count(storage, kIron), 1);
  EXPECT_TRUE(Units().empty()) << "nothing spawned for a full storage";

  // A negative amount takes the unit out of the counter again, which makes room for exactly one.
  storage.inventory->AddResource(kIron, -1);
  Frame();
  Activate(source, {source.entity});
  Frame();
  EXPECT_EQ(Count(storage, kIron), 1) << "one unit per activation";
  EXPECT_EQ(Units().size(), 1u);
}

}  // namespace
}  // namespace mh::economy_test
