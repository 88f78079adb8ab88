// The player's character steered through the game binary with scripted touches: a drag up the
// screen walks it forward (+z, away from the camera), a wall in the way stops it, a slanted push
// at the gate slides it along and out of the camp, and releasing the joystick marks it stopped.
// The snapshot's player.position and player.stopped show it.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/shell.h"
#include "support/temp_assets.h"

namespace {

struct GameRun {
  int status = -1;
  std::string output;
  nlohmann::json snapshot;
};

class PlayerWalkBinary : public ::testing::Test {
 protected:
  // Starts the round with a tap, then touches down in the lower half of the screen and drags
  // 100 px up at t = 3 s; `releaseAt` (if any) lets go; `turnDegrees` (if any) swings the drag,
  // still 100 px long, that far to the right at t = 6 s. Runs until `seconds`.
  GameRun Play(double seconds, double releaseAt = -1, double turnDegrees = -1) {
    std::ostringstream input;
    input << R"({"t":2,"type":"down","x":270,"y":480})" << "\n"
          << R"({"t":2.1,"type":"up","x":270,"y":480})" << "\n"
          << R"({"t":3,"type":"down","x":270,"y":800})" << "\n"
          << R"({"t":3.05,"type":"move","x":270,"y":750})" << "\n"
          << R"({"t":3.1,"type":"move","x":270,"y":700})" << "\n";
    if (turnDegrees >= 0) {
      const double rad = turnDegrees * M_PI / 180;
      input << R"({"t":6,"type":"move","x":)" << 270 + 100 * std::sin(rad) << R"(,"y":)" << 800 - 100 * std::cos(rad)
            << "}\n";
    }
    if (releaseAt >= 0) input << R"({"t":)" << releaseAt << R"(,"type":"up","x":270,"y":700})" << "\n";
    files.Write("drag.jsonl", input.str());
    const auto state = files.Root() / "s.json";
    std::filesystem::remove_all(files.Root() / "save");
    testsupport::ShellResult result = testsupport::RunGame(
        "--headless --seconds " + std::to_string(seconds) + " --input " + (files.Root() / "drag.jsonl").string() +
        " --state-out " + state.string() + " --save-dir " + (files.Root() / "save").string());
    GameRun run;
    run.status = result.status;
    run.output = result.output;
    std::ifstream in(state);
    if (in) run.snapshot = nlohmann::json::parse(in, nullptr, false);
    return run;
  }
  static double Z(const GameRun& run) { return run.snapshot["player"]["position"][2].get<double>(); }

  testsupport::TempAssets files;
};

TEST_F(PlayerWalkBinary, DraggingUpWalksThePlayerForwardUntilTheGateAndReleaseStopsIt) {
  GameRun before = Play(2.9);
  ASSERT_EQ(before.status, 0) << before.output;
  ASSERT_TRUE(before.snapshot.contains("player")) << before.snapshot.dump();
  EXPECT_EQ(before.snapshot["state"], "GamePlay");
  EXPECT_TRUE(before.snapshot["player"]["stopped"].get<bool>()) << "no touch yet: standing";
  const double start = Z(before);

  GameRun held = Play(5.1);  // the drag held for 2 s
  ASSERT_EQ(held.status, 0) << held.output;
  EXPECT_FALSE(held.snapshot["player"]["stopped"].get<bool>());
  EXPECT_GT(Z(held) - start, 4.0) << "several metres forward";
  EXPECT_NEAR(held.snapshot["player"]["position"][0].get<double>(), 0.0, 1e-3) << "straight ahead";

  // Held on, the camp's gate (its near face at z = -14.5) stops the player at it.
  GameRun wall = Play(9);
  ASSERT_EQ(wall.status, 0) << wall.output;
  const double front = Z(wall) + 0.4;  // the capsule's front
  EXPECT_LT(front, -14.5);
  EXPECT_GT(front, -14.5 - 0.2);
  EXPECT_FALSE(wall.snapshot["player"]["stopped"].get<bool>());

  GameRun released = Play(6, 5.1);
  ASSERT_EQ(released.status, 0) << released.output;
  EXPECT_TRUE(released.snapshot["player"]["stopped"].get<bool>());
  EXPECT_NEAR(Z(released), Z(held), 0.1) << "it stays where it was let go";
}

TEST_F(PlayerWalkBinary, APushSlantedAtTheGateSlidesAlongItAndOutOfTheCamp) {
  // Stopped at the gate by t = 6 s, then pushed at an angle off its normal for 4 s: the player
  // slides along the gate's face, past the turret row, round its end and out beyond it.
  for (double degrees : {30.0, 45.0, 60.0, 85.0}) {
    SCOPED_TRACE(degrees);
    GameRun run = Play(10, -1, degrees);
    ASSERT_EQ(run.status, 0) << run.output;
    const double x = run.snapshot["player"]["position"][0].get<double>();
    EXPECT_GT(x, 3.0 + 0.4) << "round the gate's end (the gate is 6 m wide)";
    EXPECT_GT(Z(run), -14.5) << "beyond the gate's face, out of the camp";
    EXPECT_FALSE(run.snapshot["player"]["stopped"].get<bool>());
  }
}

}  // namespace
