// Mining through the game binary with scripted touches: the player walks round the turret slots to
// the nearest iron deposit and stands before it; the snapshot shows the deposit losing health and
// breaking in stages while the iron lands in the player's inventory, then mined out, and (once the
// player has stepped back) whole again after its cooldown.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/scripts.h"
#include "support/temp_assets.h"

namespace {

// Start the round; drag right, up past the gate, left, and up to the deposit; let go before it;
// at 16 s step back out of reach.
const std::string kWalk = std::string(testsupport::kWalkToTheNearestIron) + R"({"t":16,"type":"down","x":270,"y":700}
{"t":16.05,"type":"move","x":270,"y":800}
{"t":17,"type":"up","x":270,"y":800}
)";

class MiningBinary : public ::testing::Test {
 protected:
  nlohmann::json Play(double seconds, const std::string& script = kWalk) {
    files.Write("walk.jsonl", script);
    const auto state = files.Root() / "s.json";
    std::filesystem::remove_all(files.Root() / "save");
    std::filesystem::remove(state);
    std::string command = std::string(MURKHOLD_BINARY) + " --headless --seconds " + std::to_string(seconds) +
                          " --input " + (files.Root() / "walk.jsonl").string() + " --state-out " + state.string() +
                          " --save-dir " + (files.Root() / "save").string() + " > /dev/null 2>&1";
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << command;
    std::ifstream in(state);
    return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
  }

  // The iron deposits that are not whole.
  static std::vector<nlohmann::json> Worn(const nlohmann::json& snapshot) {
    std::vector<nlohmann::json> out;
    for (const auto& d : snapshot["deposits"])
      if (d["type"] == 0 && (d["stage"] != 0 || d["health"].get<double>() < 90)) out.push_back(d);
    return out;
  }

  testsupport::TempAssets files;
};

TEST_F(MiningBinary, ThePlayerMinesTheNearestIronDepositInStagesCarriesTheIronAndItGrowsBack) {
  const nlohmann::json mining = Play(12);
  ASSERT_TRUE(mining.contains("deposits")) << mining.dump();
  ASSERT_EQ(mining["deposits"].size(), 28u) << "twenty in the field, three in the quarry and five by the farm";
  auto worn = Worn(mining);
  ASSERT_EQ(worn.size(), 1u) << "only the deposit before the player";
  EXPECT_EQ(worn[0]["stage"], 2);
  EXPECT_EQ(worn[0]["health"], 30.0);
  EXPECT_EQ(mining["player"]["inventory"]["0"], 4) << "the units of the two stages broken so far";

  const nlohmann::json minedOut = Play(20);
  worn = Worn(minedOut);
  ASSERT_EQ(worn.size(), 1u);
  EXPECT_EQ(worn[0]["stage"], 3);
  EXPECT_EQ(worn[0]["health"], 0.0);
  EXPECT_EQ(minedOut["player"]["inventory"]["0"], 6);

  const nlohmann::json grownBack = Play(36);
  EXPECT_TRUE(Worn(grownBack).empty()) << grownBack["deposits"].dump();
  EXPECT_EQ(grownBack["player"]["inventory"]["0"], 6) << "the iron is kept";
}

// Once the rock is mined out its place is open ground: pushed straight ahead over the rubble, the
// player walks through where it stood, neither stopped by it nor sliding round it.
TEST_F(MiningBinary, ThePlayerWalksStraightThroughAMinedOutDeposit) {
  const nlohmann::json before = Play(20.4, std::string(testsupport::kWalkToTheNearestIron));
  const nlohmann::json after = Play(22.5, std::string(testsupport::kWalkToTheNearestIron) +
                                              R"({"t":20.5,"type":"down","x":270,"y":800}
{"t":20.55,"type":"move","x":270,"y":700}
{"t":22.5,"type":"up","x":270,"y":700}
)");
  auto worn = Worn(before);
  ASSERT_EQ(worn.size(), 1u);
  ASSERT_EQ(worn[0]["stage"], 3) << "mined out before the push";
  const auto& from = before["player"]["position"];
  const auto& to = after["player"]["position"];
  EXPECT_NEAR(to[0].get<double>(), from[0].get<double>(), 0.05) << "no slide round an obstacle";
  EXPECT_GT(to[2].get<double>() - from[2].get<double>(), 5.0) << "two seconds of walking ahead";
}

}  // namespace
