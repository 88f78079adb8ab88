// The inventory's rules: capacity, type limits, the counters and the signals they raise.
#include <gtest/gtest.h>

#include "economy/resources/interactor_tags.h"
#include "economy/resources/inventory.h"
#include "economy/resources/resources_config.h"
#include "platform/ecs/world.h"
#include "economy/save_load/idle_game_save_loader.h"
#include "economy/unlocking/unlockables_config.h"
#include "economy/upgrades/upgrades_config.h"
#include "economy/upgrades/upgrades_data.h"
#include "platform/log/log.h"
#include "platform/scene/engine.h"
#include "support/temp_assets.h"

namespace mh::inventory_test {

// Checks an inventory bound to an ECS entity. The fixture's tests make inventories through Make,
// change amounts with AddResource or ReplaceCounters, then read back the counters, the space left,
// or the signal components that the change put on the bound entity. They share one configuration
// that knows types 0, 1 and 3, so another id stands for a type the configuration lacks. The last
// two tests query the configuration structs directly, with no inventory or world.
constexpr int kIron = 0;
constexpr int kGold = 1;
constexpr int kMoney = 3;

ResourceParameters Type(int id, const char* name, int amount, bool money = false) {
  ResourceParameters p;
  p.resourceId = id;
  p.resourceName = name;
  p.resourceAmountInOneUnit = amount;
  p.isMoney = money;
  return p;
}

class Inventories : public ::testing::Test {
 protected:
  Inventories() {
    config.resourceParameters = {Type(kIron, "Iron", 1), Type(kGold, "Gold", 1), Type(kMoney, "Money", 1, true)};
  }

  // Gives every inventory an entity of its own, so signals raised by one never mix with those of
  // another. The returned reference stays usable for the whole test, even after further calls.
  InventoryComponent& Make(int capacity, std::vector<int> types, bool player = false) {
    // The vector holds pointers, so growing it moves the pointers and not the inventories;
    // references handed out earlier stay valid.
    auto& inventory = *_inventories.emplace_back(std::make_unique<InventoryComponent>());
    inventory.maxInventoryCapacityWithoutUpgrades = capacity;
    inventory.resourceTypeIdsOfWhatInventoryCanStore = std::move(types);
    inventory.resourcesConfig = &config;
    // The size is read after the new element went in, so the first id is "inv1" and each id in a
    // test is distinct.
    inventory.SetInventoryId("inv" + std::to_string(_inventories.size()));
    const engine::ecs::Entity e = world.NewEntity();
    // The tag is on the entity before Bind runs, and it is the only difference between a player's
    // inventory and a crate.
    if (player) world.Add<PlayerInteractorTag>(e);
    inventory.Bind(e, world);
    return inventory;
  }

  ResourcesConfig config;
  engine::ecs::World world;

 private:
  // Declared after the configuration and the world, so it is destroyed before them and no
  // inventory outlives what it points to.
  std::vector<std::unique_ptr<InventoryComponent>> _inventories;
};

// Both inventories hold 10 of 10. The exemption needs the player tag and the money type together:
// the crate refuses money, and the full player still refuses iron.
TEST_F(Inventories, AFullInventoryHasNoSpaceButThePlayerAlwaysTakesMoney) {
  InventoryComponent& crate = Make(10, {kIron, kMoney});
  crate.AddResource(kIron, 10);
  EXPECT_FALSE(crate.HasSpaceFor(kIron, 1));
  EXPECT_FALSE(crate.HasSpaceFor(kMoney, 1));
  InventoryComponent& player = Make(10, {kIron, kMoney}, true);
  player.AddResource(kIron, 10);
  EXPECT_FALSE(player.HasSpaceFor(kIron, 1));
  EXPECT_TRUE(player.HasSpaceFor(kMoney, 1));
  EXPECT_FALSE(player.HasSpaceFor(kGold, 1));  // not a type it stores
}

// A capacity of -1 means no total limit, yet iron is full at its own limit of 5 while gold stays
// open.
TEST_F(Inventories, TypeLimitsHoldEvenWithoutATotalCapacity) {
  InventoryComponent& shelf = Make(-1, {kIron, kGold});
  shelf.resourceStorageLimitsByTypes = {{kIron, 5}};
  shelf.AddResource(kIron, 5);
  EXPECT_FALSE(shelf.HasSpaceFor(kIron, 1));
  EXPECT_TRUE(shelf.HasSpaceFor(kGold, 1));
  EXPECT_EQ(shelf.GetTypeLimit(kIron), 5);
  EXPECT_EQ(shelf.GetTypeLimit(kGold), -1);
  // While the total is unlimited this query gives -1 even for iron; the limit of 5 shows up in
  // GetResourcesMaxCapacity instead. Both lists follow the order of the storable types.
  EXPECT_EQ(shelf.GetMaxCapacitiesByTypes(), (std::vector<int>{-1, -1}));
  EXPECT_EQ(shelf.GetResourcesMaxCapacity(), (std::vector<int>{5, -1}));
  // With a total of 3, iron's entry becomes 3, while gold, which has no limit of its own, still
  // reads -1.
  shelf.maxInventoryCapacityWithoutUpgrades = 3;
  EXPECT_EQ(shelf.GetMaxCapacitiesByTypes(), (std::vector<int>{3, -1}));
}

TEST_F(Inventories, ARemovalLargerThanTheCounterRemovesOnlyWhatIsHeld) {
  InventoryComponent& bag = Make(-1, {kIron, kGold});
  bag.AddResource(kGold, 4);
  bag.AddResource(kIron, 2);
  bag.AddResource(kIron, -3);
  EXPECT_EQ(bag.ResourceAmountOfType(kIron), 0);
  EXPECT_EQ(bag.ResourcesAmount(), 4);  // lowered by the 2 really removed, not by 3
  EXPECT_EQ(bag.ResourcesAmount(), bag.GetResources().Sum());
  // The signal's lists run in parallel: type, amount and loser at one index belong together. The
  // amount is negative and already cut to what was held, so asking for -3 with 2 in stock reports
  // -2.
  const LostResourceSignal& lost = world.Get<LostResourceSignal>(bag.Entity());
  EXPECT_EQ(lost.ResourceTypeIds, std::vector<int>{kIron});
  EXPECT_EQ(lost.ResourceAmounts, std::vector<int>{-2});
  EXPECT_EQ(lost.LoserInventoryIds, std::vector<std::string>{bag.InventoryId()});
  EXPECT_TRUE(world.Has<InventoryUpdateSignal>(bag.Entity()));
}

// The counter entry exists afterwards with a value of 0, so Contains is true while Has is false
// and IsEmpty is true. Code that needs to know whether something is held must look at the amount,
// not at the entry.
TEST_F(Inventories, ARemovalOfATypeNeverHeldCreatesAnEmptyCounterAndReportsNothingRemoved) {
  InventoryComponent& bag = Make(-1, {kIron});
  bag.AddResource(kIron, -1);
  EXPECT_TRUE(bag.GetResources().Contains(kIron));
  EXPECT_EQ(bag.ResourceAmountOfType(kIron), 0);
  EXPECT_EQ(bag.ResourcesAmount(), 0);
  // The signal is raised even though nothing left the inventory; its amount is 0.
  EXPECT_EQ(world.Get<LostResourceSignal>(bag.Entity()).ResourceAmounts, std::vector<int>{0});
  EXPECT_FALSE(bag.Has(kIron, 1));
  EXPECT_TRUE(bag.IsEmpty());
}

TEST_F(Inventories, GainsAreSignalledInOrderAndZeroChangesNothing) {
  InventoryComponent& bag = Make(-1, {kIron, kGold});
  bag.AddResource(kIron, 0);
  EXPECT_FALSE(world.Has<InventoryUpdateSignal>(bag.Entity()));
  EXPECT_FALSE(world.Has<CollectedResourceSignal>(bag.Entity()));
  bag.AddResource(kGold, 2);
  bag.AddResource(kIron, 1);
  bag.AddResource(kGold, 3);
  // One component gathers all gains until it is removed. Entries are appended and not merged, so
  // gold appears twice, as 2 and 3, around the iron.
  const CollectedResourceSignal& got = world.Get<CollectedResourceSignal>(bag.Entity());
  EXPECT_EQ(got.ResourceTypeIds, (std::vector<int>{kGold, kIron, kGold}));
  EXPECT_EQ(got.ResourceAmounts, (std::vector<int>{2, 1, 3}));
  EXPECT_TRUE(world.Has<InventoryUpdateSignal>(bag.Entity()));
}

TEST_F(Inventories, CountersKeepTheOrderInWhichTypesWereFirstTouched) {
  InventoryComponent& bag = Make(-1, {kIron, kGold, kMoney});
  bag.AddResource(kGold, 1);
  // A removal counts as a first touch: money gets its place with 0, ahead of iron, which arrives
  // later.
  bag.AddResource(kMoney, -1);
  bag.AddResource(kIron, 2);
  // A later gain updates the entry in place, so gold stays first with 1 + 5 = 6.
  bag.AddResource(kGold, 5);
  std::vector<std::pair<int, int>> seen(bag.GetResources().begin(), bag.GetResources().end());
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{kGold, 6}, {kMoney, 0}, {kIron, 2}}));
}

TEST_F(Inventories, ReplacedCountersKeepTheirOrderAndTheTotalIsTheirSum) {
  InventoryComponent& bag = Make(-1, {kIron, kGold});
  // These 9 must vanish: after the replacement the total is 3 + 4 = 7, not 16.
  bag.AddResource(kIron, 9);
  ResourceCounters loaded;
  loaded.Set(kGold, 3);
  loaded.Set(kIron, 4);
  bag.ReplaceCounters(loaded);
  EXPECT_EQ(bag.GetResources(), loaded);
  EXPECT_EQ(bag.ResourcesAmount(), 7);
}

// Types 7 and 8 are in the inventories' own lists, so the refusal comes from the configuration and
// not from the storable types.
TEST_F(Inventories, ATypeTheConfigurationLacksHasNoSpaceAndIsReportedOncePerType) {
  InventoryComponent& bag = Make(-1, {kIron, 7, 8});
  InventoryComponent& crate = Make(-1, {7});
  engine::log::ScopedLogCapture log;
  for (int query = 0; query < 3; ++query) {
    EXPECT_FALSE(bag.HasSpaceFor(7, 1));
    EXPECT_FALSE(crate.HasSpaceFor(7, 1));
  }
  EXPECT_FALSE(bag.HasSpaceFor(8, 1));
  // Six queries from two inventories yield a single message, so the report is limited per type and
  // not per inventory or per call.
  EXPECT_EQ(log.Count("resource type 7"), 1);
  EXPECT_EQ(log.Count("resource type 8"), 1);
  EXPECT_EQ(log.Messages().size(), 2u);
  EXPECT_EQ(log.Messages().front().level, engine::log::Level::Error);
}

// The check ignores types: 2 iron and 2 gold make 4 of 5, so 1 more fits and 2 do not.
TEST_F(Inventories, FreeSpaceCountsTheWholeTotal) {
  InventoryComponent& bag = Make(5, {kIron, kGold});
  bag.AddResource(kIron, 2);
  bag.AddResource(kGold, 2);
  EXPECT_TRUE(bag.HasFreeSpace(1));
  EXPECT_FALSE(bag.HasFreeSpace(2));
  EXPECT_TRUE(Make(-1, {}).HasFreeSpace(1000));
}

TEST_F(Inventories, ThePlayersCapacityGrowsByTheWholePartOfItsUpgrade) {
  testsupport::TempAssets assets;
  engine::Engine engine({assets.Root(), 1});
  // Kept for the whole run: the upgrade values are read through these from now on.
  static UnlockablesConfig unlockables;
  static UpgradesConfig upgrades;
  // The value of 2.9 has a fraction on purpose: at level 1 only its whole part counts, giving 10 +
  // 2 = 12 where rounding would give 13.
  upgrades.upgrades = {UpgradesParameters{UpgradesData::PlayerCapacityUpgradeId, "capacity", "", 2.9f, {5, 5}}};
  IdleGameSaveLoader::Forget();
  IdleGameSaveLoader::Load(unlockables, upgrades);
  UpgradesData::Init(upgrades);
  ASSERT_TRUE(IdleGameSaveLoader::SetUpgradeLevel(UpgradesData::PlayerCapacityUpgradeId, 1));
  EXPECT_EQ(Make(10, {kIron}, true).GetMaxCapacityWithUpgrades(), 12);
  EXPECT_EQ(Make(10, {kIron}).GetMaxCapacityWithUpgrades(), 10);
  // An unlimited capacity stays -1; adding the bonus to it would turn it into a real limit of 1.
  EXPECT_EQ(Make(-1, {kIron}, true).GetMaxCapacityWithUpgrades(), -1);
  // Once the loaded state is dropped, the bonus is gone and the player is back at the plain 10.
  IdleGameSaveLoader::Forget();
  EXPECT_EQ(Make(10, {kIron}, true).GetMaxCapacityWithUpgrades(), 10);
}

TEST(ResourcesConfigQueries, DestructionStagesFollowTheHealthLimits) {
  MineableParameters rock;
  // Each pair is a health limit and a number of dropped units, listed from the highest limit down.
  rock.destructionStages = {{100, 0}, {60, 1}, {30, 2}};
  struct Case {
    float health;
    int stage;
  };
  // The result is the index of the last stage whose limit is at or above the health: 45 is under
  // 100 and 60 but over 30, so stage 1. A health equal to a limit already belongs to that stage.
  // 120 is above every limit and gives 2, the last index.
  for (const Case& c : {Case{70, 0}, Case{45, 1}, Case{30, 2}, Case{120, 2}, Case{100, 0}, Case{60, 1}})
    EXPECT_EQ(rock.GetDestructionStage(c.health), c.stage) << "health " << c.health;
  EXPECT_EQ(MineableParameters{}.GetDestructionStage(5), 0);
}

TEST(ResourcesConfigQueries, LookupsAndTheAggroRange) {
  ResourcesConfig config;
  // Id 3 is listed twice on purpose: the lookup returns the first match, "Money". An id that is
  // not listed gives a null pointer, as the mineable lookup below shows.
  config.resourceParameters = {Type(0, "Iron", 1), Type(3, "Money", 1, true), Type(3, "Second", 5)};
  MineableParameters rock;
  rock.mineableId = 2;
  rock.health = 10;
  config.mineableParameters = {rock};
  EXPECT_TRUE(config.HasResource(3));
  EXPECT_FALSE(config.HasResource(1));
  EXPECT_EQ(config.GetResourceParameters(3)->resourceName, "Money");
  EXPECT_EQ(config.GetMineableParameters(2)->health, 10);
  EXPECT_EQ(config.GetMineableParameters(0), nullptr);
  config.employeeAggroRange = 0.25f;
  EXPECT_FLOAT_EQ(config.SqrEmployeeAggroRange(), 0.5f);
  config.employeeAggroRange = 3.f;
  EXPECT_FLOAT_EQ(config.SqrEmployeeAggroRange(), 9.f);
}

}  // namespace mh::inventory_test
