// The game binary and the economy's saved progress: what one run saves, the next run finds; a
// store edited by the sqlite3 command is read in the stored formats; damaged values under every
// key of the economy (and its neighbours') never stop the game from starting.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/shell.h"
#include "support/temp_assets.h"

namespace {

using testsupport::Shell;
using Result = testsupport::ShellResult;

class SavedProgressBinary : public ::testing::Test {
 protected:
  Result Play(double seconds = 2) {
    return Shell(std::string(MURKHOLD_BINARY) + " --headless --seconds " + std::to_string(seconds) + " --save-dir " +
                 save.Root().string() + " --state-out " + State().string());
  }
  std::filesystem::path State() const { return save.Root() / "s.json"; }
  nlohmann::json Snapshot() const {
    std::ifstream in(State());
    return nlohmann::json::parse(in);
  }
  // One SQL statement (or a few) run by the sqlite3 command on the save folder's store.
  Result Sql(const std::string& sql) const {
    const std::filesystem::path script = save.Root() / "edit.sql";
    std::ofstream(script) << sql;
    return Shell("sqlite3 " + (save.Root() / "prefs.sqlite").string() + " < " + script.string());
  }
  std::string Value(const std::string& key) const {
    Result r = Sql("select typeof(value) || ':' || value from prefs where key = '" + key + "';");
    return r.output.empty() ? "" : r.output.substr(0, r.output.size() - 1);
  }

  testsupport::TempAssets save;
};

// The farm's stock and the four turret slots of the first level keep their (empty) contents too;
// the slots load (and so are written) after the rest, once their prices are known.
const std::string kEmptyFarm = R"({"inventoryId":"farm_0","inventoryResourcesIds":[],"resourceCountersInInventory":[]},)";
const std::string kEmptySlots = R"(,{"inventoryId":"turret_inventory_0","inventoryResourcesIds":[],"resourceCountersInInventory":[]},{"inventoryId":"turret_inventory_1","inventoryResourcesIds":[],"resourceCountersInInventory":[]},{"inventoryId":"turret_inventory_2","inventoryResourcesIds":[],"resourceCountersInInventory":[]},{"inventoryId":"turret_inventory_3","inventoryResourcesIds":[],"resourceCountersInInventory":[]})";

TEST_F(SavedProgressBinary, WhatOneRunSavesTheNextRunFinds) {
  Result first = Play();
  ASSERT_EQ(first.status, 0) << first.output;
  // A first launch, paid and written in its first frame; thirteen upgrade ids (0 to 12), all at 0.
  EXPECT_EQ(Value("arcade_idle_mechanic:is_first_launch"), "integer:0");
  EXPECT_EQ(Value("arcade_idle_mechanic:current_upgrade_levels"),
            "text:AQAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=");
  EXPECT_EQ(Value("arcade_idle_mechanic:unlockables_remaining_costs"), "text:Af////////////////////8=")
      << "four unlockables, nothing paid";
  EXPECT_EQ(Value("arcade_idle_mechanic:inventories:"),
            R"(text:{"items":[)" + kEmptyFarm +
                R"({"inventoryId":"player","inventoryResourcesIds":[],"resourceCountersInInventory":[]})" + kEmptySlots + "]}")
      << "the turret slots, the farm and the player's stack load empty and are written straight back";
  nlohmann::json s = Snapshot();
  ASSERT_TRUE(s.contains("upgrades")) << s.dump();
  EXPECT_EQ(s["upgrades"]["0"], 0);

  const int baseCapacity = s["player"]["capacity"];

  // Another program writes levels 2 and 1 for upgrades 0 and 7, in an array from an older build
  // (eight entries where the configuration now has thirteen), and a stack for the player.
  ASSERT_EQ(Sql("update prefs set value = 'AQIAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAABAAAA' "
                "where key = 'arcade_idle_mechanic:current_upgrade_levels';\n"
                "update prefs set value = '{\"items\":[{\"inventoryId\":\"player\",\"inventoryResourcesIds\":[2,0],"
                "\"resourceCountersInInventory\":[3,5]}]}' where key = 'arcade_idle_mechanic:inventories:';")
                .status,
            0);
  Result second = Play();
  ASSERT_EQ(second.status, 0) << second.output;
  s = Snapshot();
  EXPECT_EQ(s["upgrades"]["0"], 2);
  EXPECT_EQ(s["upgrades"]["7"], 1);
  EXPECT_EQ(s["upgrades"]["12"], 0);
  EXPECT_EQ(s["player"]["inventory"], nlohmann::json::parse(R"({"2":3,"0":5})"));
  EXPECT_EQ(s["player"]["capacity"], baseCapacity + 10) << "two levels of +5 capacity";

  // Written back at the configured length, and found again by a third run.
  Sql("insert or replace into prefs values ('arcade_idle_mechanic:unlockables_remaining_costs', 'AQ==');");
  Result third = Play();
  ASSERT_EQ(third.status, 0) << third.output;
  EXPECT_EQ(Value("arcade_idle_mechanic:current_upgrade_levels"),
            "text:AQIAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAABAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=");
  EXPECT_EQ(Value("arcade_idle_mechanic:unlockables_remaining_costs"), "text:Af////////////////////8=")
      << "an empty saved array grows to the configured unlockables";
  EXPECT_EQ(Snapshot()["upgrades"], s["upgrades"]);
  EXPECT_EQ(Snapshot()["player"]["inventory"], s["player"]["inventory"]) << "the player's stack, as it was";
}

TEST_F(SavedProgressBinary, DamagedValuesNeverStopTheGameFromStarting) {
  ASSERT_EQ(Sql("create table prefs(key text primary key not null, value not null);\n"
                "insert into prefs values ('arcade_idle_mechanic:is_first_launch', 'yes');\n"
                "insert into prefs values ('arcade_idle_mechanic:unlockables_remaining_costs', '!!!!');\n"
                "insert into prefs values ('arcade_idle_mechanic:current_upgrade_levels', 7.5);\n"
                "insert into prefs values ('arcade_idle_mechanic:occupied_inventory_ids:', x'00ff10');\n"
                "insert into prefs values ('arcade_idle_mechanic:inventories:', '{\"items\":[{\"inventoryId\":');\n"
                "insert into prefs values ('c_wallet_0', 'rich');\n"
                "insert into prefs values ('ls_current_level', 'two');\n")
                .status,
            0);
  // A tap on the start screen, to see the round start on top of the damaged save.
  const std::filesystem::path tap = save.Root() / "tap.jsonl";
  std::ofstream(tap) << "{\"t\":2,\"type\":\"down\",\"x\":270,\"y\":480}\n{\"t\":2.1,\"type\":\"up\",\"x\":270,\"y\":480}\n";
  Result r = Shell(std::string(MURKHOLD_BINARY) + " --headless --seconds 3 --save-dir " + save.Root().string() +
                   " --input " + tap.string() + " --state-out " + State().string());
  ASSERT_EQ(r.status, 0) << r.output;
  nlohmann::json s = Snapshot();
  EXPECT_EQ(s["scene"], 1);
  EXPECT_EQ(s["state"], "GamePlay") << r.output;
  EXPECT_EQ(s["upgrades"]["0"], 0);
  EXPECT_NE(r.output.find("Corrupt preference file for arcade_idle_mechanic:unlockables_remaining_costs"),
            std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("arcade_idle_mechanic:inventories:\" cannot be read"), std::string::npos) << r.output;
  for (const char* key : {"\"c_wallet_0\" is not an integer", "\"ls_current_level\" is not an integer"})
    EXPECT_NE(r.output.find(key), std::string::npos) << key << "\n" << r.output;
}

// Values of the right type but out of any range: a stack far beyond the player's capacity (one
// visible unit would be made per unit), resource types nobody knows, an upgrade level past the
// store's last, a negative wallet and level. Each is brought into its range, with one line a key.
TEST_F(SavedProgressBinary, ValuesOutsideTheirRangesAreCorrectedAndReported) {
  ASSERT_EQ(Sql("create table prefs(key text primary key not null, value not null);\n"
                "insert into prefs values ('arcade_idle_mechanic:is_first_launch', 0);\n"
                "insert into prefs values ('arcade_idle_mechanic:inventories:', '{\"items\":[{\"inventoryId\":"
                "\"player\",\"inventoryResourcesIds\":[999,0,-1,1],\"resourceCountersInInventory\":[5,2147483647,3,4]}]}');\n"
                "insert into prefs values ('arcade_idle_mechanic:current_upgrade_levels', "
                "'Af////8AAAAAYwAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=');\n"
                "insert into prefs values ('c_wallet_0', -40);\n"
                "insert into prefs values ('ls_current_level', -3);\n")
                .status,
            0);
  Result r = Play(3);
  ASSERT_EQ(r.status, 0) << r.output;
  nlohmann::json s = Snapshot();
  const int capacity = s["player"]["capacity"];
  EXPECT_EQ(s["upgrades"]["0"], 0) << "a level of -1 is no level";
  EXPECT_LT(s["upgrades"]["2"].get<int>(), 99) << "no store sells 99 levels";
  const nlohmann::json& carried = s["player"]["inventory"];
  EXPECT_EQ(carried.value("0", -1), capacity) << "iron fills the stack: " << carried;
  EXPECT_EQ(carried.value("1", 0), 0) << "no room is left for the gold";
  EXPECT_FALSE(carried.contains("999") || carried.contains("-1")) << "unknown types are dropped: " << carried;
  EXPECT_EQ(s["player"]["stack"], capacity);
  EXPECT_EQ(s["wallets"][0], 0);
  EXPECT_EQ(s["level"], 0);
  for (const char* line : {"\"player\" under \"arcade_idle_mechanic:inventories:\" holds more than it can",
                           "\"arcade_idle_mechanic:current_upgrade_levels\" was out of range",
                           "\"c_wallet_0\" is negative", "\"ls_current_level\" is negative"}) {
    const std::size_t first = r.output.find(line);
    EXPECT_NE(first, std::string::npos) << line << "\n" << r.output;
    EXPECT_EQ(r.output.find(line, first + 1), std::string::npos) << "reported once: " << line;
  }
}

}  // namespace
