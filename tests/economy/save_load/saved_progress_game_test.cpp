// The economy's saved progress in the real game: a store written by another program is read back
// in the stored formats; damaged values never stop the game; inventories survive quitting and
// starting again with the same save folder, units and all.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "economy/resources/interactor_tags.h"
#include "economy/resources/inventory.h"
#include "economy/resources/resource_unit.h"
#include "economy/resources/resources_config.h"
#include "economy/save_load/idle_game_save_loader.h"
#include "economy/unlocking/unlockables_config.h"
#include "economy/upgrades/upgrades_config.h"
#include "economy/upgrades/upgrades_data.h"
#include "platform/log/log.h"
#include "platform/prefs/sqlite_store.h"
#include "services/currency/wallet.h"
#include "support/game_scene.h"
#include "support/shell.h"
#include "support/temp_assets.h"

namespace mh {
namespace {

// Returns the command's exit status and copies its output only when the caller passes a place for
// it.
int RunCommand(const std::string& command, std::string* output = nullptr) {
  testsupport::ShellResult result = testsupport::Shell(command);
  if (output) *output = result.output;
  return result.status;
}

// Writes prefs.sqlite with Python's own sqlite3, base64 and struct modules: an encoder that shares
// no code with the game's. `rows` is a Python list of (key, value) pairs.
void WriteStoreWithPython(const std::filesystem::path& folder, const std::string& rows) {
  const std::filesystem::path script = folder / "write_prefs.py";
  // The ints helper packs one byte of value 1, then each number as four little-endian bytes, and
  // encodes the whole in Base64: ints(40, 0) is the nine bytes 01 28 00 00 00 00 00 00 00. The
  // stream is a temporary, so the script is flushed and closed before Python runs it.
  std::ofstream(script) << "import base64, sqlite3, struct, sys\n"
                           "def ints(*values):\n"
                           "    return base64.b64encode(bytes([1]) + b''.join(struct.pack('<i', v) for v in values)).decode()\n"
                           "db = sqlite3.connect(sys.argv[1])\n"
                           "db.execute('CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)')\n"
                           "db.executemany('INSERT INTO prefs VALUES (?, ?)', "
                        << rows
                        << ")\n"
                           "db.commit()\n";
  std::string output;
  // A failed ASSERT returns from this helper only; the calling test goes on without a usable
  // store.
  ASSERT_EQ(RunCommand("python3 " + script.string() + " " + (folder / "prefs.sqlite").string(), &output), 0) << output;
}

// The real game with its save folder, as one launch of the binary.
class Launch {
 public:
  // The game member already exists when this body runs, and the store is handed over before the
  // test calls Run, so the start reads this folder's values.
  explicit Launch(const std::filesystem::path& folder) {
    game.engine.SetPrefs(engine::prefs::SqliteStore::Open(folder));
  }
  testsupport::GameScene game;
};

class SavedProgressGame : public ::testing::Test {
 protected:
  // The loader is reached through static calls, so its state is not tied to any one Launch.
  // Forgetting it here keeps one test's progress out of the next.
  ~SavedProgressGame() override { IdleGameSaveLoader::Forget(); }
  testsupport::TempAssets save;
};

TEST_F(SavedProgressGame, AStoreWrittenByAnotherProgramIsReadInTheStoredFormats) {
  WriteStoreWithPython(save.Root(), R"([
      ('arcade_idle_mechanic:is_first_launch', 0),
      ('arcade_idle_mechanic:unlockables_remaining_costs', ints(40, 0)),
      ('arcade_idle_mechanic:current_upgrade_levels', ints(2, 0, 0, 0, 0, 0, 0, 1)),
      ('arcade_idle_mechanic:occupied_inventory_ids:',
       '{"items":[{"inventoryIdKey":"arcade_idle_mechanic:inventory_id:carrier_","maxOccupiedId":4}]}'),
      ('arcade_idle_mechanic:inventories:',
       '{"items":[{"inventoryId":"turret_inventory_0","inventoryResourcesIds":[1,0],"resourceCountersInInventory":[12,3]}]}'),
      ('c_wallet_0', 75)])");
  Launch launch(save.Root());
  ASSERT_TRUE(launch.game.Run());
  launch.game.Frames(1);
  ASSERT_TRUE(IdleGameSaveLoader::IsLoaded());
  EXPECT_FALSE(IdleGameSaveLoader::IsFirstLaunch());
  // The position in the stored array is the unlockable's id. A stored 0 means nothing is left to
  // pay and must stay apart from -1, which stands for no saved cost.
  EXPECT_EQ(IdleGameSaveLoader::GetRemainingCost(0), 40);
  EXPECT_EQ(IdleGameSaveLoader::GetRemainingCost(1), 0);
  EXPECT_EQ(IdleGameSaveLoader::GetRemainingCost(2), -1) << "configured after that save: full price";
  // Levels are also stored by position: the 2 is at index 0 and the 1 at index 7, with zeros
  // between them.
  EXPECT_EQ(UpgradesData::GetCurrentLevel(UpgradesData::PlayerCapacityUpgradeId), 2);
  EXPECT_EQ(UpgradesData::GetCurrentLevel(7), 1);
  // The highest occupied number is 4, so the next free one is 5. The stored key carries the full
  // "arcade_idle_mechanic:inventory_id:" prefix, while the caller passes only "carrier_".
  EXPECT_EQ(IdleGameSaveLoader::GetFreeInventoryIdByPrefix("carrier_"), 5);
  const ResourceCounters turret = IdleGameSaveLoader::GetInventory("turret_inventory_0");
  // The size is asserted first because the next check dereferences begin().
  ASSERT_EQ(turret.Size(), 2u);
  EXPECT_EQ(turret.begin()->first, 1) << "Gold first, as stored";
  EXPECT_EQ(turret.Get(1), 12);
  EXPECT_EQ(turret.Get(0), 3);
}

TEST_F(SavedProgressGame, DamagedValuesUnderEveryKeyNeverStopTheGame) {
  // The values fail in different ways. The upgrade levels are valid Base64 and start with the
  // expected byte 1, but only two bytes follow, too few for one four-byte number. The bytes
  // literal is stored as a blob and 2.5 as a real, so the column types are wrong too.
  WriteStoreWithPython(save.Root(), R"([
      ('arcade_idle_mechanic:is_first_launch', 'one'),
      ('arcade_idle_mechanic:unlockables_remaining_costs', '@@not base64@@'),
      ('arcade_idle_mechanic:current_upgrade_levels', base64.b64encode(b'\x01\x02\x00').decode()),
      ('arcade_idle_mechanic:occupied_inventory_ids:', b'\x00\xff binary'),
      ('arcade_idle_mechanic:inventories:', '{"items":[{"inventoryId":'),
      ('c_wallet_0', 'lots'),
      ('ls_current_level', 2.5)])");
  // The capture must begin before the launch, since the complaints about unreadable values come
  // while the game loads them.
  engine::log::ScopedLogCapture log;
  Launch launch(save.Root());
  ASSERT_TRUE(launch.game.Run());
  launch.game.Frames(30);
  ASSERT_TRUE(IdleGameSaveLoader::IsLoaded());
  // The damaged array counts as absent: -1 is the same answer as for an unlockable the save never
  // held.
  EXPECT_EQ(IdleGameSaveLoader::GetRemainingCost(0), -1);
  EXPECT_EQ(UpgradesData::GetCurrentLevel(0), 0);
  EXPECT_TRUE(IdleGameSaveLoader::OccupiedIds().items.empty());
  for (const SavedInventory& saved : IdleGameSaveLoader::Inventories().items)
    EXPECT_TRUE(saved.inventoryResourcesIds.empty()) << saved.inventoryId << ": only what this run saved";
  EXPECT_TRUE(log.Contains("Corrupt preference file for arcade_idle_mechanic:unlockables_remaining_costs"));
  EXPECT_TRUE(log.Contains("Corrupt preference file for arcade_idle_mechanic:current_upgrade_levels"));
  EXPECT_TRUE(log.Contains("arcade_idle_mechanic:inventories:\" cannot be read"));
  EXPECT_TRUE(log.Contains("arcade_idle_mechanic:is_first_launch\" is not an integer"));
}

// The player of the spawned level (its inventory), once the level is there.
InventoryComponent* Player(testsupport::GameScene& game) {
  engine::ecs::World& world = *game.Runner()->World();
  // The world is searched before each step, so a player who is already there costs no frame. After
  // 120 frames without one the result is null, which callers must check.
  for (int frame = 0; frame < 120; ++frame) {
    for (engine::ecs::Entity e : world.Filter<PlayerInteractorTag, ResourceInventory>().End())
      if (InventoryComponent* inventory = world.Get<ResourceInventory>(e).InventoryComponent.Get()) return inventory;
    // Frames advance only once the search over the filter has ended, so the world does not change
    // while it is being walked.
    game.Frames(1);
  }
  return nullptr;
}

int UnitsOf(testsupport::GameScene& game, int type) {
  engine::ecs::World& world = *game.Runner()->World();
  int count = 0;
  // Each comparison adds 1 or 0, so only units of the asked type are counted.
  for (engine::ecs::Entity e : world.Filter<ResourceUnit>().End()) count += world.Get<ResourceUnit>(e).ResourceTypeId == type;
  return count;
}

TEST_F(SavedProgressGame, QuittingAndStartingAgainRestoresThePlayersStackAndItsUnits) {
  {
    Launch first(save.Root());
    ASSERT_TRUE(first.game.Run());
    InventoryComponent* player = Player(first.game);
    ASSERT_NE(player, nullptr);
    first.game.Frames(1);  // its (empty) saved contents are loaded
    // The two types get different amounts, so counters restored to the wrong type would show up.
    player->AddResource(1, 4);
    player->AddResource(2, 2);
    // One more frame runs between the change and quitting, giving the game a chance to pick up the
    // new stack.
    first.game.Frames(1);
  }  // quitting closes (and commits) the store
  // Without this the second launch could find the stack in the loader's memory, and the test would
  // pass even if nothing had reached the disk.
  IdleGameSaveLoader::Forget();
  std::string dump;
  // The value is read by a separate program after the first game has closed, so it shows what is
  // really in the file. The command ends its row with a newline, hence the one in the expected
  // text.
  ASSERT_EQ(RunCommand("sqlite3 " + (save.Root() / "prefs.sqlite").string() +
                           " \"select value from prefs where key = 'arcade_idle_mechanic:inventories:'\"",
                       &dump),
            0);
  EXPECT_EQ(dump,
            R"({"items":[{"inventoryId":"farm_0","inventoryResourcesIds":[],"resourceCountersInInventory":[]},)"
            R"({"inventoryId":"player","inventoryResourcesIds":[1,2],"resourceCountersInInventory":[4,2]},)"
            R"({"inventoryId":"turret_inventory_0","inventoryResourcesIds":[],"resourceCountersInInventory":[]},{"inventoryId":"turret_inventory_1","inventoryResourcesIds":[],"resourceCountersInInventory":[]},{"inventoryId":"turret_inventory_2","inventoryResourcesIds":[],"resourceCountersInInventory":[]},{"inventoryId":"turret_inventory_3","inventoryResourcesIds":[],"resourceCountersInInventory":[]}]})"
            "\n")
      << "the level's turret slots and the farm's stock are saved beside the player, empty";

  Launch second(save.Root());
  ASSERT_TRUE(second.game.Run());
  InventoryComponent* player = Player(second.game);
  ASSERT_NE(player, nullptr);
  second.game.Frames(1);
  EXPECT_EQ(player->ResourceAmountOfType(1), 4);
  EXPECT_EQ(player->ResourceAmountOfType(2), 2);
  // The total is 4 + 2, so no other type has slipped into the stack.
  EXPECT_EQ(player->ResourcesAmount(), 6);
  EXPECT_EQ(UnitsOf(second.game, 1), 4) << "the visible stack comes back with the counters";
  EXPECT_EQ(UnitsOf(second.game, 2), 2);
  // More frames give the restored units time to be added to the counters again, which would push
  // the total above 6.
  second.game.Frames(5);
  EXPECT_EQ(player->ResourcesAmount(), 6) << "loaded units are not counted twice";
  EXPECT_EQ(UnitsOf(second.game, 1), 4) << "and they stay in the stack";
}

}  // namespace
}  // namespace mh
