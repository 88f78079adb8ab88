// The economy's save and load systems in a small world over a real store: inventories saved and
// restored across a relaunch with their visible units, generated ids, the first-launch gift, and
// merged save requests.
#include "economy/save_load/save_load_systems.h"

#include <gtest/gtest.h>

#include <memory>

#include "economy/resources/interactor_tags.h"
#include "economy/resources/inventory.h"
#include "economy/resources/resources_config.h"
#include "economy/resources/role_components.h"
#include "economy/save_load/idle_game_save_loader.h"
#include "economy/progress/save_idle_game_tag.h"
#include "economy/transfer/transfer_components.h"
#include "economy/unlocking/unlockables_config.h"
#include "economy/upgrades/upgrades_config.h"
#include "economy/upgrades/upgrades_data.h"
#include "platform/ecs/collection.h"
#include "platform/ecs/world.h"
#include "platform/prefs/memory_store.h"
#include "platform/prefs/sqlite_store.h"
#include "platform/scene/engine.h"
#include "services/currency/wallet.h"
#include "support/temp_assets.h"

namespace mh {
namespace {

using engine::ecs::Entity;

// These ids are what the saved texts contain: a list [1,0] means Gold first, then Iron.
constexpr int kIron = 0, kGold = 1;

// One run of the game: a world with the save systems in their order, and its inventories.
struct GameRun {
  // The order matters. The holder is loaded before inventories read from it, units are requested
  // after their inventory was filled, and SaveIdleGame comes last so that the gift and inventory
  // changes of a frame reach the store in that same frame.
  GameRun(const UnlockablesConfig& unlockables, const UpgradesConfig& upgrades, const ResourcesConfig& resources,
      WalletsFacade& wallets)
      : systems(world, "ArcadeIdleMechanicSystems") {
    // Done before Init, so that the systems have the wallets from their first frame. Without them
    // the first-launch gift is held back.
    systems.Inject<WalletsFacade>(&wallets);
    systems.Add<LoadAndInitIdleGame>(unlockables, upgrades, resources);
    systems.Add<LoadInventories>();
    systems.Add<RespawnLoadedResourcesInInventories>(resources);
    systems.Add<FirstStartGiveResources>(resources);
    systems.Add<SaveResources>(resources);
    systems.Add<SaveIdleGame>();
    systems.Init();
  }
  ~GameRun() { systems.Destroy(); }

  // One frame, with the end-of-frame removal of the inventory signal.
  void Frame() {
    // The signal is still there right after Run and gone after Frame. Tests that check for it, or
    // look at an inventory's first frame, call systems.Run directly.
    systems.Run();
    for (Entity e : world.Filter<InventoryUpdateSignal>().End()) world.Del<InventoryUpdateSignal>(e);
  }

  // Declared before systems, which is built on it. Members are destroyed in reverse order, so the
  // world is still alive when the collection goes.
  engine::ecs::World world;
  engine::ecs::SystemCollection systems;
};

// A test calls Start, runs one frame to load the holder, and then creates its inventories.
// Relaunch repeats the start on the same save folder, after which the test runs that first frame
// again.
class SaveLoadSystemsTest : public ::testing::Test {
 protected:
  SaveLoadSystemsTest() {
    IdleGameSaveLoader::Forget();
    Open();
    resources.isResourceSaveLoadEnabled = true;
    resources.firstLaunchPlayerMoney = 25;
    // An Iron unit stands for 1 and a Gold unit for 2, so the number of visible units can differ
    // from the counter. The single upgrade below has one price, which makes 1 its highest level.
    resources.resourceParameters = {{kIron, "Iron", 1, false, {}, ""}, {kGold, "Gold", 2, false, {}, ""}};
    unlockables.unlockableParameters = {{0, 100, 3}};
    upgrades.upgrades = {{0, "", "", 1.f, {10}}};
  }
  ~SaveLoadSystemsTest() override {
    // The run ends first, while the engine, the wallets and the holder it used still exist. Forget
    // follows, so nothing the run left in the static holder reaches the next test.
    run.reset();
    IdleGameSaveLoader::Forget();
  }

  // The store of the save folder, as a launch opens it.
  void Open() { engine.SetPrefs(engine::prefs::SqliteStore::Open(save.Root())); }
  // Quit (the store commits as it closes) and start again with the same save folder.
  void Relaunch() {
    run.reset();
    // Pushes the SQLite store out of the engine, so that it closes and commits before the file is
    // opened again. Calling Open directly would open the second store while the first was still
    // held, because the argument is evaluated before SetPrefs replaces anything.
    engine.SetPrefs(std::make_unique<engine::prefs::MemoryStore>());
    IdleGameSaveLoader::Forget();
    Open();
    Start();
  }
  void Start() {
    // The run keeps a pointer to this object, so the wallets are created first. On a relaunch the
    // old run must already be gone, since this assignment destroys the wallets it used. The new
    // ones take their amounts from the reopened store.
    wallets = std::make_unique<WalletsFacade>(WalletsFacade::kDefaultWallets);
    run = std::make_unique<GameRun>(unlockables, upgrades, resources, *wallets);
  }

  // An empty id asks for a generated one, built from the prefix "carrier_" and a saved counter.
  // The entity belongs to the current run's world, so a reference from before a Relaunch should
  // not be used for anything that needs its entity.
  InventoryComponent& MakeInventory(const std::string& id, bool save = true) {
    engine::SceneObject& object = engine.CreateObject(id.empty() ? "generated" : id);
    auto& inventory = object.AddComponent<InventoryComponent>();
    inventory.fixedInventoryId = id;
    inventory.useFixedId = !id.empty();
    inventory.idGenerationPrefix = "carrier_";
    inventory.shouldSaveInventory = save;
    inventory.resourcesConfig = &resources;
    inventory.resourceTypeIdsOfWhatInventoryCanStore = {kIron, kGold};
    // Comes after the settings, because the inventory has its id as soon as this returns, and for
    // a generated id the save request has been made too.
    inventory.EntityInit(run->world.NewEntity(), run->world, false);
    return inventory;
  }

  std::vector<SpawnResource> SpawnRequests() {
    std::vector<SpawnResource> requests;
    for (Entity e : run->world.Filter<SpawnResource>().End()) requests.push_back(run->world.Get<SpawnResource>(e));
    return requests;
  }

  // Declared before engine and so destroyed after it: the folder outlives the store that the
  // engine keeps open inside it.
  testsupport::TempAssets save;
  engine::Engine engine{{MURKHOLD_ASSETS_DIR}};
  ResourcesConfig resources;
  UnlockablesConfig unlockables;
  UpgradesConfig upgrades;
  // Declared before run, which points to it, so that it is destroyed later.
  std::unique_ptr<WalletsFacade> wallets;
  std::unique_ptr<GameRun> run;
};

TEST_F(SaveLoadSystemsTest, AnInventoryIsRestoredWithItsUnitsAfterARelaunch) {
  Start();
  run->Frame();  // the holder loads in the first frame, before the level exists
  ASSERT_TRUE(IdleGameSaveLoader::IsLoaded());
  InventoryComponent& slot = MakeInventory("turret_inventory_0");
  run->Frame();
  slot.AddResource(kGold, 7);
  // Adding zero still creates an entry. The saved text has to list Iron with 0, and after the
  // relaunch the inventory must contain Iron while holding none of it.
  slot.AddResource(kIron, 0);
  run->Frame();
  EXPECT_EQ(engine.Prefs().GetString("arcade_idle_mechanic:inventories:"),
            R"({"items":[{"inventoryId":"turret_inventory_0","inventoryResourcesIds":[1,0],"resourceCountersInInventory":[7,0]}]})");

  Relaunch();
  run->Frame();
  InventoryComponent& again = MakeInventory("turret_inventory_0");
  // Kept because the tags and the spawn requests are checked against this entity. Both tags must
  // be gone after one run, or the inventory would load or ask for its units again in the next
  // frame.
  Entity entity = again.Entity();
  run->systems.Run();  // the inventory loads and asks for its units in the same frame
  EXPECT_EQ(again.ResourceAmountOfType(kGold), 7);
  EXPECT_TRUE(again.GetInventory().Contains(kIron));
  EXPECT_EQ(again.ResourceAmountOfType(kIron), 0);
  EXPECT_EQ(again.ResourcesAmount(), 7);
  EXPECT_FALSE(run->world.Has<LoadInventoryTag>(entity));
  EXPECT_FALSE(run->world.Has<RespawnLoadedResourcesTag>(entity));
  const auto requests = SpawnRequests();
  ASSERT_EQ(requests.size(), 3u) << "7 Gold at 2 a unit: 3 units shown, the odd one only counted";
  for (const SpawnResource& r : requests) {
    EXPECT_EQ(r.ResourceTypeId, kGold);
    EXPECT_EQ(r.TargetEntity, entity);
    // Loaded units come from no other inventory, so the source stays null, and they appear at the
    // inventory's own transform.
    EXPECT_TRUE(r.SourceEntity.IsNull());
    EXPECT_TRUE(r.LoadedResource);
    EXPECT_FALSE(r.GroundResource);
    EXPECT_EQ(r.SpawnPosition.Get(), &again.GetTransform());
  }
}

TEST_F(SaveLoadSystemsTest, LoadedContentsAreWrittenBackUnchanged) {
  Start();
  run->Frame();
  MakeInventory("store").AddResource(kIron, 4);
  run->Frame();
  const std::string saved = engine.Prefs().GetString("arcade_idle_mechanic:inventories:");
  Relaunch();
  run->Frame();
  InventoryComponent& store = MakeInventory("store");
  run->systems.Run();
  // Loading raises the same signal as a change in play. The text must still match the one from
  // before the relaunch, so a load followed by a save neither loses nor doubles anything.
  EXPECT_TRUE(run->world.Has<InventoryUpdateSignal>(store.Entity()));
  EXPECT_EQ(engine.Prefs().GetString("arcade_idle_mechanic:inventories:"), saved);
}

TEST_F(SaveLoadSystemsTest, WithSavingSwitchedOffNothingLoadsButTheUpdateIsRaised) {
  Start();
  run->Frame();
  MakeInventory("store").AddResource(kIron, 4);
  run->Frame();
  // Switched off after the 4 Iron were saved, so there is something in the store that could be
  // loaded. The inventory has to stay empty because of the switch, not because of an empty save.
  resources.isResourceSaveLoadEnabled = false;
  Relaunch();
  run->Frame();
  InventoryComponent& store = MakeInventory("store");
  run->systems.Run();
  EXPECT_TRUE(store.IsEmpty());
  EXPECT_TRUE(run->world.Has<InventoryUpdateSignal>(store.Entity()));
  EXPECT_TRUE(SpawnRequests().empty());
}

// Three separate reasons keep an inventory out of the save: its own setting, the client zone tag
// and the garbage collector tag. The last two are created with saving enabled, so the tag alone
// has to exclude them.
TEST_F(SaveLoadSystemsTest, AnInventoryThatDoesNotSaveIsNeverWrittenOrLoaded) {
  Start();
  run->Frame();
  MakeInventory("a", /*save=*/false).AddResource(kIron, 2);
  InventoryComponent& client = MakeInventory("client");
  run->world.Add<ClientZoneInteractorTag>(client.Entity());
  client.AddResource(kIron, 2);
  InventoryComponent& garbage = MakeInventory("garbage");
  run->world.Add<GarbageCollectorTag>(garbage.Entity());
  garbage.AddResource(kIron, 2);
  run->Frame();
  EXPECT_TRUE(IdleGameSaveLoader::Inventories().items.empty());
}

TEST_F(SaveLoadSystemsTest, GeneratedIdsCountUpAndTheirCounterIsSaved) {
  Start();
  run->Frame();
  InventoryComponent& first = MakeInventory("");
  InventoryComponent& second = MakeInventory("");
  EXPECT_EQ(first.InventoryId(), "arcade_idle_mechanic:inventory_id:carrier_0");
  EXPECT_EQ(second.InventoryId(), "arcade_idle_mechanic:inventory_id:carrier_1");
  // One request for each generated id, because the raised counter has to be stored. If it were
  // lost, the next launch would hand out ids 0 and 1 again.
  EXPECT_EQ(run->world.Filter<SaveIdleGameTag>().End().Count(), 2u);
  run->Frame();
  // The counter holds the highest id taken, 1, and not the number of ids, so the next launch
  // continues with 2.
  EXPECT_EQ(engine.Prefs().GetString("arcade_idle_mechanic:occupied_inventory_ids:"),
            R"({"items":[{"inventoryIdKey":"arcade_idle_mechanic:inventory_id:carrier_","maxOccupiedId":1}]})");
  Relaunch();
  run->Frame();
  EXPECT_EQ(MakeInventory("").InventoryId(), "arcade_idle_mechanic:inventory_id:carrier_2")
      << "a generated id is new on every creation";
}

TEST_F(SaveLoadSystemsTest, TheFirstLaunchGiftIsPaidOnce) {
  Start();
  EXPECT_FALSE(engine.Prefs().HasKey("arcade_idle_mechanic:is_first_launch"));
  run->Frame();
  EXPECT_EQ(wallets->Player().Amount(), 25);
  // The flag is stored in the frame that pays. If it came later, quitting in between would pay the
  // gift again.
  EXPECT_EQ(engine.Prefs().GetInt("arcade_idle_mechanic:is_first_launch", -1), 0) << "saved in the same frame";
  run->Frame();
  EXPECT_EQ(wallets->Player().Amount(), 25);
  // The 25 must come back from the store. A second gift would show as 50, and a wallet that was
  // not saved without a gift would show as 0.
  Relaunch();
  run->Frame();
  EXPECT_EQ(wallets->Player().Amount(), 25) << "the wallet's own save, no second gift";
}

TEST_F(SaveLoadSystemsTest, WithoutWalletsTheGiftWaits) {
  // A world of its own, without GameRun, because GameRun injects the wallets. The gift system must
  // leave the first-launch flag alone here, as clearing it would lose the gift without paying it.
  engine::ecs::World world;
  engine::ecs::SystemCollection systems(world, "noWallets");
  systems.Add<LoadAndInitIdleGame>(unlockables, upgrades, resources);
  systems.Add<FirstStartGiveResources>(resources);
  systems.Init();
  systems.Run();
  EXPECT_TRUE(IdleGameSaveLoader::IsFirstLaunch());
  systems.Destroy();
}

TEST_F(SaveLoadSystemsTest, ManyRequestsInAFrameAreOneWrite) {
  auto memory = std::make_unique<engine::prefs::MemoryStore>();
  // Taken before the move. It stays valid because the engine keeps this store for the rest of the
  // test, which does not relaunch.
  engine::prefs::MemoryStore& store = *memory;
  engine.SetPrefs(std::move(memory));
  Start();
  run->Frame();  // loads, pays the gift and saves once
  const int before = store.WrittenBatches();
  for (int i = 0; i < 3; ++i) RequestIdleGameSave(run->world);
  // Gives the save something new to write, so the expected extra batch has real content.
  IdleGameSaveLoader::SetRemainingCost(0, 50);
  run->Frame();
  EXPECT_EQ(store.WrittenBatches(), before + 1);
  EXPECT_EQ(run->world.Filter<SaveIdleGameTag>().End().Count(), 0u);
  EXPECT_EQ(run->world.EntityCount(), 0u) << "the request entities are gone";
  run->Frame();
  EXPECT_EQ(store.WrittenBatches(), before + 1) << "no request, no write";
}

TEST_F(SaveLoadSystemsTest, TheFirstFrameInitialisesTheUpgradeValues) {
  IdleGameSaveLoader::Forget();
  Start();
  run->Frame();
  EXPECT_EQ(UpgradesData::GetMaxLevel(0), 1);
  // The test makes no save request of its own for this level. It has to survive the relaunch
  // through what SetCurrentLevel and the following frame do.
  ASSERT_TRUE(UpgradesData::SetCurrentLevel(0, 1, run->world));
  run->Frame();
  Relaunch();
  run->Frame();
  EXPECT_EQ(UpgradesData::GetCurrentLevel(0), 1);
  EXPECT_EQ(UpgradesData::GetUpgradeValue(0), 1.f);
}

// The round's end, in the order the game runs it: the economy's collection, then the game's
// (whose round-completed handler resets), then the next frame's economy collection reloads.
TEST_F(SaveLoadSystemsTest, TheRoundResetEmptiesInventoriesAndUpgradesForTheNextLevel) {
  Start();
  run->Frame();
  InventoryComponent& store = MakeInventory("store");
  store.AddResource(kIron, 5);
  ASSERT_TRUE(UpgradesData::SetCurrentLevel(0, 1, run->world));
  IdleGameSaveLoader::SetRemainingCost(0, 20);
  // Brings the level, the cost and the 5 Iron through a full frame with its save before the reset,
  // so the reset has stored progress to clear and not just values in memory.
  run->Frame();

  ResetIdleGameForNextRound(run->world);
  run->Frame();
  EXPECT_EQ(UpgradesData::GetCurrentLevel(0), 0);
  EXPECT_EQ(IdleGameSaveLoader::GetRemainingCost(0), 20) << "unlocked zones stay paid";
  Relaunch();
  run->Frame();
  EXPECT_EQ(UpgradesData::GetCurrentLevel(0), 0);
  // Uses the id that held 5 Iron before the reset, so contents left in the store would show up
  // here. The load tag must go even when nothing is saved under the id.
  InventoryComponent& next = MakeInventory("store");
  run->systems.Run();
  EXPECT_FALSE(run->world.Has<LoadInventoryTag>(next.Entity()));
  EXPECT_TRUE(next.IsEmpty());
}

}  // namespace
}  // namespace mh
