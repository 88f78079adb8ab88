// What a player mines survives a restart: the game binary walks to the nearest iron deposit and mines
// it, quits, and starts again on the same save folder; the counters and the visible stack are back.
// Ground pickup happens in the game's rules after the economy's first save of the frame, so this
// only passes when the frame's late save sees that pickup.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/scripts.h"
#include "support/shell.h"
#include "support/temp_assets.h"

namespace {

class MinedStackBinary : public ::testing::Test {
 protected:
  nlohmann::json Play(const std::string& args) {
    const auto state = files.Root() / "s.json";
    std::filesystem::remove(state);
    const testsupport::ShellResult r =
        testsupport::RunGame("--headless " + args + " --save-dir " + (files.Root() / "save").string() +
                             " --state-out " + state.string());
    EXPECT_EQ(r.status, 0) << r.output;
    std::ifstream in(state);
    return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
  }
  testsupport::TempAssets files;
};

TEST_F(MinedStackBinary, TheMinedStackAndItsCountersComeBackAfterARestart) {
  files.Write("walk.jsonl", testsupport::kWalkToTheNearestIron);
  const nlohmann::json mined = Play("--seconds 20 --input " + (files.Root() / "walk.jsonl").string());
  ASSERT_TRUE(mined.contains("player")) << mined.dump();
  const nlohmann::json& carried = mined["player"]["inventory"];
  ASSERT_GT(carried.value("0", 0), 0) << "the walk mines iron: " << mined.dump();
  ASSERT_GT(mined["player"]["stack"].get<int>(), 0);

  const nlohmann::json restarted = Play("--seconds 3");
  ASSERT_TRUE(restarted.contains("player")) << restarted.dump();
  EXPECT_EQ(restarted["player"]["inventory"], carried);
  EXPECT_EQ(restarted["player"]["stack"], mined["player"]["stack"]) << "one visible unit per loaded unit";
}

}  // namespace
