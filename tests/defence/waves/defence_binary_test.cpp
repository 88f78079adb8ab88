// The round's defence as a player meets it, through the game binary: the first wave comes on its
// countdown, walks the path, slows in the camp's light and hurts the gate; a camp without turrets
// falls at the gate and keeps its wave; built turrets (from a saved record) shoot the wave down
// for its rewards, and beating the last wave completes the round.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/analytics.h"
#include "support/saved_progress.h"
#include "support/shell.h"
#include "support/temp_assets.h"

namespace {

constexpr const char* kTap = R"({"t":2,"type":"down","x":270,"y":480}
{"t":2.1,"type":"up","x":270,"y":480}
)";

// The first launch's money and the first wave's: five simple enemies worth 2 each, 10 for the wave.
constexpr int kStartMoney = 20;
constexpr int kFirstWaveKills = 5 * 2;
constexpr int kFirstWaveReward = 10;

class DefenceBinary : public ::testing::Test {
 protected:
  nlohmann::json Play(const std::string& args) {
    const auto state = files.Root() / "s.json";
    std::filesystem::remove(state);
    files.Write("tap.jsonl", kTap);
    const testsupport::ShellResult r =
        testsupport::RunGame("--headless " + args + " --input " + (files.Root() / "tap.jsonl").string() +
                             " --save-dir " + Save().string() + " --state-out " + state.string());
    EXPECT_EQ(r.status, 0) << r.output;
    std::ifstream in(state);
    return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
  }
  nlohmann::json Fresh(const std::string& args) {
    std::filesystem::remove_all(Save());
    return Play(args);
  }
  std::filesystem::path Save() { return files.Root() / "save"; }
  // The progress record with these turret levels, written as another program would.
  void StoreTurrets(const std::string& levels) {
    std::filesystem::remove_all(Save());
    const testsupport::ShellResult r =
        testsupport::StoreProgressRecord(Save(), R"({"TurretsLevels":{"Levels":[)" + levels + "]}}");
    ASSERT_EQ(r.status, 0) << r.output;
  }
  testsupport::TempAssets files;
};

TEST_F(DefenceBinary, TheFirstWaveComesOnItsCountdownSlowsInTheCampAndHurtsTheGate) {
  const nlohmann::json waiting = Fresh("--seconds 30");
  ASSERT_TRUE(waiting.contains("waves")) << waiting.dump();
  EXPECT_EQ(waiting["waves"]["current"], 0);
  EXPECT_EQ(waiting["waves"]["count"], 8);
  EXPECT_EQ(waiting["waves"]["enemiesAlive"], 0);
  const double countdown = waiting["waves"]["countdown"].get<double>();
  EXPECT_GT(countdown, 0);
  EXPECT_LT(countdown, 45) << "counting down";

  const nlohmann::json walking = Fresh("--seconds 66");
  EXPECT_EQ(walking["waves"]["enemiesAlive"], 5) << walking.dump();
  EXPECT_EQ(walking["gate"]["health"], 1000.0) << "none has reached the gate yet";
  int inCamp = 0;
  for (const auto& enemy : walking["enemies"]) {
    const double z = enemy["position"][2].get<double>();
    // The camp's lit disc reaches 14 m north of its middle (z = -26): slow inside, fast outside.
    if (z < -12.05) {
      ++inCamp;
      EXPECT_EQ(enemy["speed"], 1.6) << enemy.dump();
    }
    if (z > -11.95) {
      EXPECT_EQ(enemy["speed"], 3.2) << enemy.dump();
    }
  }
  EXPECT_GE(inCamp, 1) << "the first has entered the camp's light";

  const nlohmann::json over = Fresh("--seconds 75");
  EXPECT_EQ(over["gate"]["health"], 500.0) << "each of the five took its damage off the gate";
  EXPECT_EQ(over["waves"]["enemiesAlive"], 0) << "and vanished there";
  EXPECT_EQ(over["waves"]["current"], 1) << "the wave is over";
  EXPECT_EQ(over["wallets"][0], kStartMoney + kFirstWaveReward) << "its reward, and nothing for enemies not shot";
  EXPECT_GT(over["waves"]["countdown"].get<double>(), 0) << "the next countdown runs";
}

TEST_F(DefenceBinary, ACampWithoutTurretsFallsAtTheGateAndKeepsItsWave) {
  const nlohmann::json lost = Fresh("--seconds 300 --fixed-dt 0.05");
  EXPECT_EQ(lost["state"], "RoundFailed") << lost.dump();
  EXPECT_EQ(lost["screens"]["0"], 3) << "the failed round's screen";
  const int wave = lost["waves"]["current"].get<int>();
  EXPECT_GT(wave, 0) << "it survived the first waves";
  // Every wave started is reported, each won one as complete, and the one the gate fell in as failed.
  const auto started = testsupport::AnalyticsEvents(Save(), "waveStart");
  const auto ended = testsupport::AnalyticsEvents(Save(), "waveComplete");
  ASSERT_EQ(started.size(), static_cast<std::size_t>(wave + 1));
  ASSERT_EQ(ended.size(), static_cast<std::size_t>(wave + 1));
  for (int w = 0; w <= wave; ++w) {
    SCOPED_TRACE("wave " + std::to_string(w));
    EXPECT_EQ(started[w]["data"]["waveId"], w);
    EXPECT_EQ(ended[w]["data"]["waveId"], w);
    EXPECT_EQ(ended[w]["data"]["isFailed"], w == wave);
  }
  const nlohmann::json again = Play("--seconds 3");
  EXPECT_EQ(again["waves"]["current"], wave) << "a restart goes on from the saved wave";
}

TEST_F(DefenceBinary, BuiltTurretsShootTheWaveDownAndItsKillsPayIntoTheWallet) {
  StoreTurrets("0, 0, 0, 0");
  const nlohmann::json s = Play("--seconds 80 --fixed-dt 0.05");
  EXPECT_EQ(s["turrets"], nlohmann::json::parse("[0, 0, 0, 0]")) << s.dump();
  EXPECT_EQ(s["gate"]["health"], 1000.0) << "no enemy reached the gate";
  EXPECT_EQ(s["waves"]["current"], 1);
  EXPECT_EQ(s["wallets"][0], kStartMoney + kFirstWaveKills + kFirstWaveReward);
}

TEST_F(DefenceBinary, BeatingTheLastWaveCompletesTheRoundAndRaisesTheLevel) {
  StoreTurrets("4, 4, 4, 4");
  // Not coarser than 0.05 s a frame: the level streams in over frames, and at 0.1 s the start
  // screen is not up yet for the tap at 2 s.
  const nlohmann::json s = Play("--seconds 700 --fixed-dt 0.05");
  EXPECT_EQ(s["state"], "RoundCompleted") << s.dump();
  EXPECT_EQ(s["screens"]["0"], 2) << "the completed round's screen";
  EXPECT_EQ(s["level"], 1) << "the next level is stored";
  EXPECT_EQ(s["waves"]["current"], 0) << "the next level starts from its first wave";
  EXPECT_EQ(s["turrets"], nlohmann::json::parse("[-1, -1, -1, -1]")) << "and with its slots empty";
}

TEST_F(DefenceBinary, ARestartedTurretAsksTheNextLevelsPriceAndAtTheTopNothing) {
  StoreTurrets("1, 4, -1, 0");
  const nlohmann::json s = Play("--seconds 3");
  EXPECT_EQ(s["turrets"], nlohmann::json::parse("[1, 4, -1, 0]")) << s.dump();
  // The level table's prices: level 0 20 iron, level 1 40 iron and 10 gold, level 2 60 iron and 25 gold.
  EXPECT_EQ(s["turretPrices"], nlohmann::json::parse(R"([{"0": 60, "1": 25}, {}, {"0": 20}, {"0": 40, "1": 10}])"));
}

}  // namespace
