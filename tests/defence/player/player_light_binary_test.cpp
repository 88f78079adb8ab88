// The dark as a player meets it, through the game binary: walked west out of the camp and kept
// out, the player's light shrinks, it dies after the grace countdown at the minimum, and after the
// respawn delay it is back at the camp's safe zone, its light growing back to full.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/analytics.h"
#include "support/shell.h"
#include "support/temp_assets.h"

namespace {

// Tap to start, hold the joystick left for five seconds, let go out in the dark.
constexpr const char* kWalkOutWest = R"({"t":2,"type":"down","x":270,"y":480}
{"t":2.1,"type":"up","x":270,"y":480}
{"t":3,"type":"down","x":270,"y":800}
{"t":3.05,"type":"move","x":170,"y":800}
{"t":8,"type":"up","x":170,"y":800}
)";

class PlayerLightBinary : public ::testing::Test {
 protected:
  // The snapshot `seconds` into a fresh game walked out west (coarse frames: it is a long walk).
  nlohmann::json At(double seconds) {
    files.Write("walk.jsonl", kWalkOutWest);
    const auto state = files.Root() / "s.json";
    std::filesystem::remove(state);
    std::filesystem::remove_all(files.Root() / "save");
    const testsupport::ShellResult r = testsupport::RunGame(
        "--headless --fixed-dt 0.05 --seconds " + std::to_string(seconds) + " --input " +
        (files.Root() / "walk.jsonl").string() + " --save-dir " + (files.Root() / "save").string() +
        " --state-out " + state.string());
    EXPECT_EQ(r.status, 0) << r.output;
    std::ifstream in(state);
    return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
  }
  testsupport::TempAssets files;
};

TEST_F(PlayerLightBinary, KeptInTheDarkThePlayerDiesAndReappearsInTheCampWithItsLight) {
  // The light (full 10, minimum 2) shrinks for 45 s after the player leaves the camp's zone
  // (about 6 s in), the grace is 5 s, the respawn delay 3 s and the regrowth 3 s.
  const nlohmann::json out = At(30);
  ASSERT_TRUE(out["player"].contains("light")) << out.dump();
  const double light = out["player"]["light"].get<double>();
  EXPECT_LT(light, 10.0) << "the light shrinks outside";
  EXPECT_GT(light, 2.0);
  EXPECT_EQ(out["player"]["alive"], true);
  EXPECT_LT(out["player"]["position"][0].get<double>(), -14.0) << "outside the camp's zone: " << out.dump();

  const nlohmann::json grace = At(53);
  EXPECT_EQ(grace["player"]["light"], 2.0) << "at its minimum";
  EXPECT_EQ(grace["player"]["alive"], true) << "the grace countdown runs";

  const nlohmann::json dead = At(57.5);
  EXPECT_EQ(dead["player"]["alive"], false) << dead.dump();
  const auto deaths = testsupport::AnalyticsEvents(files.Root() / "save", "playerDeath");
  ASSERT_EQ(deaths.size(), 1u) << "the death is reported once";
  EXPECT_EQ(deaths[0]["data"].dump(), "{}");

  const nlohmann::json back = At(65);
  EXPECT_EQ(back["player"]["alive"], true);
  EXPECT_EQ(back["player"]["light"], 10.0) << "full again";
  const double x = back["player"]["position"][0].get<double>(), z = back["player"]["position"][2].get<double>();
  EXPECT_LT(std::hypot(x - 0.0, z + 26.0), 14.0) << "inside the camp's safe zone: " << back.dump();
}

}  // namespace
