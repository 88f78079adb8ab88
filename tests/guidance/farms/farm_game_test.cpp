// A farm's levels in the game's frame: opening, buying with money, the team each level sends, the
// panel, and a level load that sends the whole team again.
#include <gtest/gtest.h>

#include "economy/save_load/idle_game_save_loader.h"
#include "economy/upgrades/upgrade_completed_signal.h"
#include "economy/upgrades/upgrades_data.h"
#include "frame/states/level_components.h"
#include "guidance/farms/farm_systems.h"
#include "npc/carriers/carrier_world.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/scene/scene_object.h"

namespace mh::carriers_test {
namespace {

// Adds one farm with building id 0, a three-level table and a hand-wired panel to the carrier
// world. Open and Buy each act and then run a frame, so a test can check the result straight after
// them.
class FarmWorld : public CarrierWorld {
 protected:
  explicit FarmWorld(const std::string& upgrades = "[]")
      : CarrierWorld(upgrades), camps(engine.Assets().Load<CampsConfig>("config/camps_config.json")) {
    // Each row is a level's price and its number of workers. The farm opens at level 0 with one
    // worker, level 1 costs 50 and brings the team to two, and level 2 costs 120 and adds nobody.
    camps.FarmLevelsParameters = {{0, 1}, {50, 2}, {120, 2}};
    farm = Storage<EmployeesCanPutTag, ResourceStorageForPlayerTag>("farm", {kIron, kGold, 2});
    world.Add<BuildingId>(farm.entity).Id = 0;
    auto& button = engine.CreateObject("button").AddComponent<engine::ui::Button>();
    // The panel's button, price text and two icons are set before EntityInit, so it meets its
    // entity fully wired.
    panel = &farm.object->AddComponent<FarmVisualComponent>();
    panel->_upgradeButton = &button;
    panel->_upgradeCost = &engine.CreateObject("cost").AddComponent<engine::ui::Text>();
    for (int i = 0; i < 2; ++i) panel->_carrierIcons.emplace_back(&engine.CreateObject("icon").AddComponent<engine::ui::Image>());
    panel->EntityInit(farm.entity, world, true);
    (void)world.Add<FarmTag>(farm.entity);
  }
  // camps refers to the loaded config itself, so the test's table is taken out again for whoever
  // uses that asset next.
  ~FarmWorld() override { camps.FarmLevelsParameters = saved; }

  // Counts only carriers whose parent storage is this farm.
  [[nodiscard]] int Carriers() {
    int count = 0;
    for (Entity e : world.Filter<CarrierTag, CarrierParentStorage>().End())
      count += world.Get<CarrierParentStorage>(e).StorageEntity == farm.entity ? 1 : 0;
    return count;
  }
  // Reads the saved progress for id 0, the farm's BuildingId; -1 means the farm is still closed.
  [[nodiscard]] int Level() { return PlayerProgress::PlayerData.FarmsLevels.GetLevel(0); }
  void Open() {
    world.Add<InSafeZoneTag>(farm.entity);
    world.Add<InSafeZoneUpdatedSignal>(farm.entity);
    Frame();
  }
  // Calls the click handler directly, even when the button is hidden or disabled, so a refusal has
  // to come from the logic behind the button.
  void Buy() {
    panel->OnClick();
    Frame();
  }

  CampsConfig& camps;
  // Initialized before the constructor's body runs, so it holds the table as loaded and not the
  // one the body puts in.
  std::vector<FarmLevelParameters> saved = camps.FarmLevelsParameters;
  Holder farm;
  FarmVisualComponent* panel = nullptr;
};

TEST_F(FarmWorld, OpeningAndEachBoughtLevelSendTheDifferenceAndALoadTheWholeTeam) {
  // The money is traced through the whole test: 200, less 50 for level 1 is 150, less 120 for
  // level 2 is 30.
  wallets.Player().SetAmount(200);
  Buy();
  EXPECT_EQ(Level(), -1) << "a closed farm buys nothing";
  EXPECT_EQ(wallets.Player().Amount(), 200);
  EXPECT_EQ(Carriers(), 0);

  Open();
  EXPECT_EQ(Level(), 0);
  EXPECT_EQ(Carriers(), 1);
  EXPECT_TRUE(panel->ButtonShown());
  EXPECT_EQ(panel->_upgradeCost->text, "50");
  EXPECT_EQ(panel->ActiveIcons(), 1);

  Buy();
  EXPECT_EQ(Level(), 1);
  EXPECT_EQ(wallets.Player().Amount(), 150);
  EXPECT_EQ(Carriers(), 2);
  EXPECT_EQ(panel->_upgradeCost->text, "120");

  Buy();
  EXPECT_EQ(Level(), 2);
  EXPECT_EQ(wallets.Player().Amount(), 30);
  EXPECT_EQ(Carriers(), 2) << "level 2 has no more workers than level 1";
  EXPECT_FALSE(panel->ButtonShown()) << "the last level sells nothing: no price past the table";
  EXPECT_EQ(panel->_upgradeCost->text, "120");

  Buy();
  EXPECT_EQ(Level(), 2);
  EXPECT_EQ(wallets.Player().Amount(), 30) << "pressing at the last level does nothing";

  // The level loads again: its team is gone with it, and the farm sends the whole team anew.
  for (Entity e : world.Filter<CarrierTag>().End()) world.DelEntity(e);
  // Without the tag the farm has to open afresh, while the saved level stays 2. The team must be
  // counted from nothing: two carriers, not the difference of zero between levels 1 and 2.
  world.Del<OpenedBuildingTag>(farm.entity);
  const Entity spawned = world.NewEntity();
  world.Add<LevelSpawnedSignal>(spawned);
  Frame();
  // The signal is removed by hand after one frame, so the load is announced once.
  world.DelEntity(spawned);
  EXPECT_EQ(Carriers(), 2);
  EXPECT_FALSE(panel->ButtonShown());
}

TEST_F(FarmWorld, WithoutEnoughMoneyTheButtonIsShownButDisabledAndBuysNothing) {
  // One short of the 50 that level 1 costs.
  wallets.Player().SetAmount(49);
  Open();
  EXPECT_TRUE(panel->ButtonShown());
  EXPECT_FALSE(panel->ButtonInteractable());
  Buy();
  EXPECT_EQ(Level(), 0);
  EXPECT_EQ(Carriers(), 1);
  wallets.Player().SetAmount(50);
  Frame();
  EXPECT_TRUE(panel->ButtonInteractable()) << "the money's change re-checks it";
}

TEST_F(FarmWorld, MoreWorkersThanIconsLeavesTheIconsAsTheyAre) {
  // Three workers against the panel's two icons.
  camps.FarmLevelsParameters = {{0, 3}};
  Open();
  EXPECT_EQ(Carriers(), 3);
  EXPECT_EQ(panel->ActiveIcons(), 0);
  EXPECT_FALSE(panel->ButtonShown()) << "a table of one level sells none";
}

TEST_F(FarmWorld, EachCarrierOfAFarmSavesItsCargoUnderItsOwnId) {
  Open();
  Buy();  // no money: still one carrier
  wallets.Player().SetAmount(50);
  Buy();
  std::vector<std::string> ids;
  for (Entity e : world.Filter<CarrierTag, ResourceInventory>().End())
    ids.push_back(world.Get<ResourceInventory>(e).InventoryComponent->InventoryId());
  // Numbers follow the order of sending: the opening sent carrier 0 and the paid level sent
  // carrier 1. The checks below index both, so the count must hold first.
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_EQ(ids[0], "arcade_idle_mechanic:inventory_id:farm_0_carrier_0");
  EXPECT_EQ(ids[1], "arcade_idle_mechanic:inventory_id:farm_0_carrier_1");
}

// Ten percent a level of the carriers' speed.
class FarmWithSpeedUpgrade : public FarmWorld {
 protected:
  FarmWithSpeedUpgrade()
      : FarmWorld(R"([{"upgradeId": 5, "description": "Carrier speed", "valueIncreasePerLevel": 10,
                      "pricesByLevel": [5]}])") {}
};

TEST_F(FarmWithSpeedUpgrade, ABoughtSpeedSpeedsUpTheCarriersByItsPercent) {
  Open();
  ASSERT_EQ(Carriers(), 1);
  Entity carrier = Entity::Null();
  for (Entity e : world.Filter<CarrierTag, Navigation>().End()) carrier = e;
  const Navigation& navigation = world.Get<Navigation>(carrier);
  engine::navigation::NavMeshAgent* agent = navigation.Agent.Get();
  ASSERT_TRUE(agent && agent->Agent());
  // No purchase runs here, so the test does both halves itself: it stores the level and raises the
  // signal that announces it.
  ASSERT_TRUE(IdleGameSaveLoader::SetUpgradeLevel(UpgradesData::CarrierSpeedUpgradeId, 1));
  world.Add<UpgradeCompletedSignal>(world.NewEntity()) = {UpgradesData::CarrierSpeedUpgradeId, 1};
  Frame();
  // One level at 10 percent gives 1 + 10 / 100 = 1.1 times the base speed.
  EXPECT_FLOAT_EQ(agent->Agent()->speed, navigation.MaxSpeedWithoutUpgrades * 1.1f);
}

}  // namespace
}  // namespace mh::carriers_test

namespace mh {
namespace {

TEST(CarriersMoveAnimating, TheWalkAnimationFollowsTheSquaredSpeedUpToOne) {
  struct Case {
    engine::Vec3 velocity;
    float ratio;
  };
  for (const Case& c : {Case{{0, 0, 0}, 0.f}, Case{{0.5f, 0, 0}, 0.25f}, Case{{0.3f, 0, 0.4f}, 0.25f},
                        Case{{1, 0, 0}, 1.f}, Case{{0, 0, 2.5f}, 1.f}})
    EXPECT_FLOAT_EQ(CarriersMoveAnimating::MoveRatio(c.velocity), c.ratio)
        << c.velocity.x << ", " << c.velocity.z;
}

}  // namespace
}  // namespace mh
