// A completed round in the real game: the next level number is stored, and the economy starts
// over: the player's stack and the farm's stock are emptied, its money is gone, and the stored upgrades are reset.
#include <gtest/gtest.h>

#include "defence/camp/camp_components.h"
#include "defence/progress/player_data.h"
#include "defence/progress/player_progress.h"

#include "economy/resources/interactor_tags.h"
#include "guidance/farms/farm_components.h"
#include "economy/resources/inventory.h"
#include "economy/resources/resource_storage.h"
#include "economy/resources/resource_unit.h"
#include "economy/save_load/idle_game_save_loader.h"
#include "economy/save_load/save_paths.h"
#include "economy/upgrades/upgrades_data.h"
#include "frame/states/game_states.h"
#include "composition/state_systems.h"
#include "platform/prefs/sqlite_store.h"
#include "screens/levels/progression_info.h"
#include "services/currency/wallet.h"
#include "services/prefs/preference_arrays.h"
#include "support/game_scene.h"
#include "support/temp_assets.h"

namespace mh {
namespace {

class RoundCompletedGame : public ::testing::Test {
 protected:
  // The store is set before a test calls Run, so the game loads from and saves to this test's own
  // folder.
  RoundCompletedGame() { game.engine.SetPrefs(engine::prefs::SqliteStore::Open(save.Root())); }
  // The loader is reached through static calls and would carry its state into the next test. This
  // body runs before the members are destroyed, so the engine still exists when it is forgotten.
  ~RoundCompletedGame() override { IdleGameSaveLoader::Forget(); }

  // Looks before it steps, so it returns in the first frame the player's inventory is there. After
  // 120 frames without one it gives null, which the tests assert against.
  InventoryComponent* Player() {
    engine::ecs::World& world = *game.Runner()->World();
    for (int frame = 0; frame < 120; ++frame) {
      // An entity can match the filter while its inventory reference still yields null; the search
      // then goes on into the next frame.
      for (engine::ecs::Entity e : world.Filter<PlayerInteractorTag, ResourceInventory>().End())
        if (InventoryComponent* inventory = world.Get<ResourceInventory>(e).InventoryComponent.Get()) return inventory;
      game.Frames(1);
    }
    return nullptr;
  }
  WalletsFacade* Wallets() { return game.Runner()->UpdateSystems()->Injections().Find<WalletsFacade>(); }

  // Declared before `game` and so destroyed after it: the folder's owner outlives the engine whose
  // store is open inside.
  testsupport::TempAssets save;
  testsupport::GameScene game;
};

TEST_F(RoundCompletedGame, TheEconomyStartsOverAndTheNextLevelIsStored) {
  ASSERT_TRUE(game.Run());
  InventoryComponent* player = Player();
  ASSERT_NE(player, nullptr);
  WalletsFacade* wallets = Wallets();
  ASSERT_NE(wallets, nullptr);
  ASSERT_TRUE(IdleGameSaveLoader::IsLoaded());

  player->AddResource(0, 4);
  player->AddResource(1, 2);
  // Adding the reward to the player's money would leave 50 + 30 = 80; the test expects 0, so the
  // reset has to come after the payout.
  wallets->Player().SetAmount(50);
  wallets->RoundReward().SetAmount(30);
  IdleGameSaveLoader::SetUpgradeLevel(UpgradesData::PlayerCapacityUpgradeId, 2);
  // Copied now because completing the round changes the static CurrentLevel, and the stored number
  // is compared with this one plus one.
  const int level = ProgressionInfo::CurrentLevel;
  game.Frames(2);  // the spawned level's safe zones open
  // Each value differs from what the reset leaves (wave 0, levels -1), so an untouched field would
  // show.
  PlayerProgress::PlayerData.CurrentWave = 3;
  PlayerProgress::PlayerData.TurretsLevels.SetLevel(1, 2);
  PlayerProgress::PlayerData.FarmsLevels.SetLevel(0, 1);
  // The number of zones comes from the spawned level. It is noted before the reset so the saved
  // list can be checked for the same length.
  const std::size_t zones = PlayerProgress::PlayerData.SafeZonesLevels.Levels.size();
  ASSERT_GT(zones, 1u);
  ASSERT_EQ(PlayerProgress::PlayerData.SafeZonesLevels.GetLevel(0), 0) << "the camp's zone is open from the start";
  engine::ecs::World& world = *game.Runner()->World();
  ASSERT_FALSE(world.Filter<OpenedBuildingTag>().End().Empty());
  InventoryComponent* farm = nullptr;
  for (engine::ecs::Entity e : world.Filter<FarmTag, ResourceInventory>().End())
    farm = world.Get<ResourceInventory>(e).InventoryComponent.Get();
  ASSERT_NE(farm, nullptr);
  farm->AddResource(0, 3);

  // Made between frames, so the state's entry is handled in the next frame. The buildings must be
  // closed after that first frame; everything else is read after the second.
  StateFactory::CreateState<RoundCompletedState>(world);
  game.Frames(1);
  EXPECT_TRUE(world.Filter<OpenedBuildingTag>().End().Empty()) << "every building closes";
  game.Frames(1);

  EXPECT_EQ(player->ResourcesAmount(), 0);
  EXPECT_EQ(player->ResourceAmountOfType(0), 0);
  EXPECT_EQ(wallets->Player().Amount(), 0) << "the reward moved in is overwritten in the same frame";
  engine::prefs::Store& store = game.engine.Prefs();
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(store.GetInt("c_wallet_0", -1), 0);
  EXPECT_EQ(store.GetInt(ProgressionInfo::CURRENT_LEVEL_SAVE_KEY, -1), level + 1);
  for (int stored : PreferenceArrays::GetIntArray(store, SavePaths::CurrentUpgradeLevelsKey()))
    EXPECT_EQ(stored, 0) << "the stored upgrades are reset";
  // Parsed back from the store rather than read from PlayerProgress in memory, so it shows that
  // the reset was saved too.
  const std::optional<PlayerData> progress = PlayerDataFromJson(store.GetString(PlayerProgress::PLAYER_DATA_KEY));
  ASSERT_TRUE(progress.has_value());
  EXPECT_EQ(progress->CurrentWave, 0);
  // Level 0 already means open and -1 closed, so even the camp's zone, open from the start, goes
  // from 0 to -1.
  EXPECT_EQ(progress->SafeZonesLevels.Levels, std::vector<int>(zones, -1)) << "reset, lengths kept";
  EXPECT_EQ(progress->TurretsLevels.GetLevel(1), -1);
  EXPECT_EQ(progress->FarmsLevels.GetLevel(0), -1) << "the farm closes";
  EXPECT_EQ(farm->ResourcesAmount(), 0) << "and its stock is gone";
}

// The stack a player sees on the back leaves with the counters: units loaded from the save were made
// by the economy's own transfers, and the reset comes from the game's rules, later in the frame.
TEST_F(RoundCompletedGame, TheVisibleStackLeavesWithTheCounters) {
  // Has to be in the store before Run, which loads it. The two arrays run in parallel: 3 units of
  // resource 0 and 2 of resource 1, so 5 in all.
  game.engine.Prefs().SetString(SavePaths::InventoriesKey(),
                                R"({"items":[{"inventoryId":"player","inventoryResourcesIds":[0,1],)"
                                R"("resourceCountersInInventory":[3,2]}]})");
  ASSERT_TRUE(game.Run());
  InventoryComponent* player = Player();
  ASSERT_NE(player, nullptr);
  engine::ecs::World& world = *game.Runner()->World();
  // The stack is a separate component from the inventory: the inventory counts, the storage holds
  // the units that are seen. The test compares both.
  auto stackOfPlayer = [&]() -> IResourceStorage* {
    for (engine::ecs::Entity e : world.Filter<PlayerInteractorTag, ResourceStorage>().End()) return world.Get<ResourceStorage>(e).Get();
    return nullptr;
  };
  game.Frames(30);  // loaded, and the loaded units spawned onto the back
  IResourceStorage* stack = stackOfPlayer();
  ASSERT_NE(stack, nullptr);
  ASSERT_EQ(player->ResourcesAmount(), 5);
  ASSERT_EQ(stack->ResourceCount(), 5) << "one visible unit per loaded unit";
  // Counts the units of the whole world, not just the player's, so the check after the reset is
  // for a drop of exactly 5 and not for zero.
  const std::size_t units = world.Filter<ResourceUnit>().End().Count();
  ASSERT_GE(units, 5u);

  StateFactory::CreateState<RoundCompletedState>(world);
  // One frame only: counters, stack and unit entities must all be cleared in the frame that enters
  // the state.
  game.Frames(1);

  EXPECT_EQ(player->ResourcesAmount(), 0);
  EXPECT_EQ(stack->ResourceCount(), 0) << "no unit is left on the back";
  EXPECT_EQ(world.Filter<ResourceUnit>().End().Count(), units - 5) << "the units themselves are gone";
}

}  // namespace
}  // namespace mh
