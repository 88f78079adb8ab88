// Whatever the save folder holds under the keys the game reads, the game starts and plays (a tap on
// the start screen, a walk), says once which keys it ignored or corrected, and nothing it shows is
// out of range: money never negative, upgrade levels within the store's, the stack within capacity.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/shell.h"
#include "support/temp_assets.h"

namespace {

// The keys the game reads at start, and what their values are.
enum class Kind { Int, Array, Json };
struct Key {
  const char* name;
  Kind kind;
};
const std::vector<Key> kKeys = {
    {"arcade_idle_mechanic:is_first_launch", Kind::Int},
    {"arcade_idle_mechanic:unlockables_remaining_costs", Kind::Array},
    {"arcade_idle_mechanic:current_upgrade_levels", Kind::Array},
    {"arcade_idle_mechanic:occupied_inventory_ids:", Kind::Json},
    {"arcade_idle_mechanic:inventories:", Kind::Json},
    {"c_wallet_0", Kind::Int},
    {"ls_current_level", Kind::Int},
};

// One kind of garbage, as an SQL value, and whether a key of each kind must say it ignored it.
struct Garbage {
  const char* name;
  const char* sql;
  bool reportedAsInt, reportedAsArray, reportedAsJson;
};
const std::vector<Garbage> kGarbage = {
    {"text", "'garbage'", true, true, true},
    {"a fraction", "3.5", true, true, true},
    {"an empty text", "''", true, false, false},
    {"a huge number", "2147483647", false, true, true},
    {"a negative number", "-2147483648", false, true, true},
    {"bytes", "x'00ff10'", true, true, true},
    {"Base64 of nothing the game wrote", "'QUJDRA=='", true, true, true},
    {"JSON of another shape", "'{\"items\":5}'", true, true, true},
    {"JSON cut short", "'{\"items\":[{\"inventoryId\":'", true, true, true},
};

// The store's last level of an upgrade: one level per price.
int MaxLevel(int upgradeId) {
  std::ifstream in(std::string(MURKHOLD_ASSETS_DIR) + "/config/upgrades_config.json");
  const nlohmann::json config = nlohmann::json::parse(in);
  for (const auto& upgrade : config.at("upgrades"))
    if (upgrade.at("upgradeId") == upgradeId) return static_cast<int>(upgrade.value("pricesByLevel", nlohmann::json::array()).size());
  return 0;
}

int LinesNaming(const std::string& output, const std::string& key) {
  int count = 0;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);)
    if (line.find(key) != std::string::npos) ++count;
  return count;
}

TEST(SavedGarbageBinary, TheGameStartsAndPlaysOnAnyValueAndSaysOnceWhatItIgnored) {
  for (const Garbage& g : kGarbage) {
    SCOPED_TRACE(g.name);
    testsupport::TempAssets save;
    std::string sql = "create table prefs(key text primary key not null, value not null);\n";
    for (const Key& key : kKeys) sql += std::string("insert into prefs values ('") + key.name + "', " + g.sql + ");\n";
    std::ofstream(save.Root() / "garbage.sql") << sql;
    ASSERT_EQ(testsupport::Shell("sqlite3 " + (save.Root() / "prefs.sqlite").string() + " < " +
                                 (save.Root() / "garbage.sql").string())
                  .status,
              0);
    // Tap to start, then hold the joystick forward for a second.
    std::ofstream(save.Root() / "play.jsonl") << R"({"t":2,"type":"down","x":270,"y":480}
{"t":2.1,"type":"up","x":270,"y":480}
{"t":2.5,"type":"down","x":270,"y":800}
{"t":2.6,"type":"move","x":270,"y":700}
{"t":3.6,"type":"up","x":270,"y":700}
)";
    const auto state = save.Root() / "s.json";
    const testsupport::ShellResult r = testsupport::RunGame(
        "--headless --seconds 4 --save-dir " + save.Root().string() + " --input " + (save.Root() / "play.jsonl").string() +
        " --state-out " + state.string());
    ASSERT_EQ(r.status, 0) << r.output;
    const nlohmann::json s = nlohmann::json::parse(testsupport::ReadFile(state), nullptr, false);
    ASSERT_TRUE(s.is_object()) << r.output;
    EXPECT_EQ(s["state"], "GamePlay") << r.output;
    EXPECT_GT(s["player"]["position"][2].get<double>(), -23.0) << "the player walked";

    for (const Key& key : kKeys) {
      const bool reported = key.kind == Kind::Int ? g.reportedAsInt : key.kind == Kind::Array ? g.reportedAsArray : g.reportedAsJson;
      const int lines = LinesNaming(r.output, key.name);
      if (reported) {
        EXPECT_EQ(lines, 1) << key.name << "\n" << r.output;
      } else {
        EXPECT_LE(lines, 1) << key.name << "\n" << r.output;
      }
    }
    for (const auto& wallet : s["wallets"]) EXPECT_GE(wallet.get<int>(), 0);
    EXPECT_GE(s["level"].get<int>(), 0);
    for (const auto& [id, level] : s["upgrades"].items()) {
      EXPECT_GE(level.get<int>(), 0) << "upgrade " << id;
      EXPECT_LE(level.get<int>(), MaxLevel(std::stoi(id))) << "upgrade " << id;
    }
    int carried = 0;
    for (const auto& [type, amount] : s["player"]["inventory"].items()) carried += amount.get<int>();
    EXPECT_LE(carried, s["player"]["capacity"].get<int>());
  }
}

}  // namespace
