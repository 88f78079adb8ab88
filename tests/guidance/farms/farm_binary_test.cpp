// The farm as a player meets it, through the game binary: walking into the farm's closed safe zone
// opens the farm, its carrier walks out to the nearest deposit, mines it, carries the units home
// and the farm's stock rises; standing on the farm's pad the player takes that stock; a bought
// level sends the next carrier; a restart finds the level, the team and every carrier's cargo.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/scripts.h"
#include "support/shell.h"
#include "support/temp_assets.h"

namespace {

using testsupport::kWalkToTheFarmZone;

// The walk to the farm's zone, then a short pull down (south) onto the farm's pad, where the player stands.
constexpr const char* kOntoTheFarmsPad = R"({"t":8,"type":"down","x":270,"y":800}
{"t":8.05,"type":"move","x":270,"y":900}
{"t":8.7,"type":"up","x":270,"y":900}
)";

int Sum(const nlohmann::json& counters) {
  int sum = 0;
  for (const auto& [type, amount] : counters.items()) sum += amount.get<int>();
  return sum;
}

// Every carrier's cargo, without its empty counters, in a stable order.
std::vector<std::map<std::string, int>> Cargo(const nlohmann::json& state) {
  std::vector<std::map<std::string, int>> cargo;
  for (const nlohmann::json& carrier : state["carriers"]) {
    std::map<std::string, int> held;
    for (const auto& [type, amount] : carrier["inventory"].items())
      if (amount.get<int>() > 0) held[type] = amount.get<int>();
    cargo.push_back(held);
  }
  std::sort(cargo.begin(), cargo.end());
  return cargo;
}

class FarmBinary : public ::testing::Test {
 protected:
  nlohmann::json Play(const std::string& args, const std::filesystem::path& save) {
    const auto state = files.Root() / "s.json";
    std::filesystem::remove(state);
    const testsupport::ShellResult r = testsupport::RunGame("--headless " + args + " --save-dir " + save.string() +
                                                            " --state-out " + state.string());
    EXPECT_EQ(r.status, 0) << r.output;
    std::ifstream in(state);
    return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
  }
  std::string Script(const std::string& name, const std::string& lines) {
    files.Write(name, lines);
    return " --input " + (files.Root() / name).string();
  }
  // Sets the player's money in the saved progress, as another program would.
  void StoreMoney(int amount) {
    const std::string script = "import sqlite3,sys; db=sqlite3.connect(sys.argv[1]); "
                               "db.execute('UPDATE prefs SET value=? WHERE key=?', (int(sys.argv[2]), 'c_wallet_0')); "
                               "db.commit()";
    const testsupport::ShellResult r = testsupport::Shell("python3 -c \"" + script + "\" " +
                                                          (Save() / "prefs.sqlite").string() + " " + std::to_string(amount));
    ASSERT_EQ(r.status, 0) << r.output;
  }
  std::filesystem::path Save() { return files.Root() / "save"; }
  testsupport::TempAssets files;
};

TEST_F(FarmBinary, OpeningTheFarmsZoneSendsACarrierThatMinesAndBringsTheYieldHome) {
  const std::string walk = Script("walk.jsonl", kWalkToTheFarmZone);
  const nlohmann::json closed = Play("--seconds 5" + walk, Save());
  ASSERT_TRUE(closed.contains("farms")) << closed.dump();
  EXPECT_EQ(closed["farms"], nlohmann::json::parse("[-1]")) << "closed until its safe zone reaches it";
  EXPECT_TRUE(closed["carriers"].empty());
  EXPECT_FALSE(closed["farmPanels"][0]["buttonShown"]) << "a closed farm sells no level";

  std::filesystem::remove_all(Save());
  const nlohmann::json opened = Play("--seconds 12" + walk, Save());
  EXPECT_EQ(opened["farms"], nlohmann::json::parse("[0]"));
  ASSERT_EQ(opened["carriers"].size(), 1u) << "level 0 has one worker";
  const nlohmann::json& walker = opened["carriers"][0];
  EXPECT_EQ(walker["farm"], 0);
  EXPECT_EQ(walker["state"], "Gathering");
  const auto& panel = opened["farmPanels"][0];
  EXPECT_EQ(panel["workers"], 1);
  EXPECT_EQ(panel["cost"], "80");
  EXPECT_FALSE(panel["interactable"]) << "the first launch's 20 money do not buy it";
  // It left the farm's 6 m pad (about (17, -31)) for the deposits; nothing is home yet.
  const double dx = walker["position"][0].get<double>() - 17, dz = walker["position"][2].get<double>() + 31;
  EXPECT_GT(dx * dx + dz * dz, 3.0 * 3.0) << walker.dump();
  EXPECT_EQ(Sum(opened["farmInventories"][0]["counters"]), 0);

  std::filesystem::remove_all(Save());
  const nlohmann::json worked = Play("--seconds 60" + walk, Save());
  ASSERT_EQ(worked["carriers"].size(), 1u);
  EXPECT_GT(Sum(worked["farmInventories"][0]["counters"]), 0) << "the carrier brought its loads home";
  EXPECT_TRUE(worked["player"]["inventory"].empty()) << "the player stood off the pad and took nothing";
  int worn = 0;
  for (const nlohmann::json& deposit : worked["deposits"]) worn += deposit["stage"].get<int>() > 0 ? 1 : 0;
  EXPECT_GE(worn, 1) << "it mined a deposit";

  // A restart: the farm is still open with its carrier, its stock kept; walking onto the pad the
  // player takes it, unit by unit.
  const int stock = Sum(worked["farmInventories"][0]["counters"]);
  const nlohmann::json taken = Play("--seconds 14" + Script("pad.jsonl", std::string(kWalkToTheFarmZone) + kOntoTheFarmsPad),
                                    Save());
  EXPECT_EQ(taken["farms"], nlohmann::json::parse("[0]"));
  EXPECT_EQ(taken["carriers"].size(), 1u);
  EXPECT_EQ(Sum(taken["player"]["inventory"]), stock) << taken.dump();
  EXPECT_EQ(Sum(taken["farmInventories"][0]["counters"]), 0);
}

TEST_F(FarmBinary, ABoughtLevelSendsTheNextCarrierAndARestartKeepsTheLevelTheTeamAndTheCargo) {
  const std::string walk = Script("walk.jsonl", kWalkToTheFarmZone);
  (void)Play("--seconds 60" + walk, Save());
  StoreMoney(300);
  const std::string pad = std::string(kWalkToTheFarmZone) + kOntoTheFarmsPad;
  // Where the panel's button shows once the player stands on the pad, read on a copy of the save.
  const auto probeSave = files.Root() / "probe";
  std::filesystem::copy(Save(), probeSave, std::filesystem::copy_options::recursive);
  const nlohmann::json probe = Play("--seconds 11" + Script("probe.jsonl", pad), probeSave);
  ASSERT_TRUE(probe["farmPanels"][0]["buttonShown"]) << probe.dump();
  EXPECT_TRUE(probe["farmPanels"][0]["interactable"]) << "300 money buy the 80 of level 1";
  const double x = probe["farmPanels"][0]["button"][0], y = probe["farmPanels"][0]["button"][1];
  const std::string tap = "{\"t\":11.5,\"type\":\"down\",\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) +
                          "}\n{\"t\":11.6,\"type\":\"up\",\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) +
                          "}\n";

  const nlohmann::json bought = Play("--seconds 14" + Script("buy.jsonl", pad + tap), Save());
  EXPECT_EQ(bought["farms"], nlohmann::json::parse("[1]"));
  EXPECT_EQ(bought["wallets"][0], 220);
  ASSERT_EQ(bought["carriers"].size(), 2u) << "level 1 has two workers: one more was sent";
  EXPECT_EQ(bought["farmPanels"][0]["workers"], 2);
  EXPECT_EQ(bought["farmPanels"][0]["cost"], "200");

  const nlohmann::json restarted = Play("--seconds 1.9", Save());
  EXPECT_EQ(restarted["state"], "NextLevel");
  EXPECT_EQ(restarted["farms"], bought["farms"]);
  ASSERT_EQ(restarted["carriers"].size(), 2u) << "the whole team comes back, no more";
  EXPECT_EQ(Cargo(restarted), Cargo(bought)) << "each carrier finds its own cargo again";
  EXPECT_EQ(restarted["farmInventories"], bought["farmInventories"]);
  EXPECT_EQ(restarted["player"]["inventory"], bought["player"]["inventory"]);
}

}  // namespace
