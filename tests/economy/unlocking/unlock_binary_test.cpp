// Paying the quarry's unlockable zone as a player does, through the game binary: walk onto its pad
// south of the camp and stand there. The first launch's 20 money pays two slices of the 50; after a
// restart on the same save folder the zone still wants the saved 30 and its fill shows 0.4 at
// once. With money in the wallet (a prepared save), standing there again pays the rest: the fence
// goes, the quarry's lamp is lit, and the player walks in where the fence stood.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/shell.h"
#include "support/temp_assets.h"

namespace {

// Tap to start, walk down (south) onto the pad and stand; at 9 s push on south, into the quarry
// where its fence allows it.
constexpr const char* kToTheQuarryPad = R"({"t":2,"type":"down","x":270,"y":480}
{"t":2.1,"type":"up","x":270,"y":480}
{"t":3,"type":"down","x":270,"y":800}
{"t":3.05,"type":"move","x":270,"y":900}
{"t":4.5,"type":"up","x":270,"y":900}
{"t":9,"type":"down","x":270,"y":800}
{"t":9.05,"type":"move","x":270,"y":900}
{"t":10,"type":"up","x":270,"y":900}
)";
// Onto the pad, then on across it slowly (a quarter of full speed) for 0.8 s before letting go.
constexpr const char* kSlowlyAcrossThePad = R"({"t":2,"type":"down","x":270,"y":480}
{"t":2.1,"type":"up","x":270,"y":480}
{"t":3,"type":"down","x":270,"y":800}
{"t":3.05,"type":"move","x":270,"y":900}
{"t":4.5,"type":"move","x":300,"y":800}
{"t":5.3,"type":"up","x":300,"y":800}
)";

constexpr double kFenceNorth = -32.0;  // the quarry's north fence, just behind the pad

class UnlockBinary : public ::testing::Test {
 protected:
  nlohmann::json Play(const std::string& args) {
    const auto state = files.Root() / "s.json";
    std::filesystem::remove(state);
    const testsupport::ShellResult r = testsupport::RunGame("--headless " + args + " --save-dir " + Save().string() +
                                                            " --state-out " + state.string());
    EXPECT_EQ(r.status, 0) << r.output;
    std::ifstream in(state);
    return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
  }
  std::string Walk(const char* script = kToTheQuarryPad) {
    files.Write("walk.jsonl", script);
    return " --input " + (files.Root() / "walk.jsonl").string();
  }
  std::filesystem::path Save() { return files.Root() / "save"; }
  static const nlohmann::json& Quarry(const nlohmann::json& s) { return s["unlockables"][0]; }

  testsupport::TempAssets files;
};

TEST_F(UnlockBinary, APartPaymentIsKeptAcrossARestartAndPayingTheRestOpensTheQuarry) {
  const nlohmann::json first = Play("--seconds 11" + Walk());
  ASSERT_TRUE(first.contains("unlockables")) << first.dump();
  ASSERT_EQ(first["unlockables"].size(), 1u);
  EXPECT_EQ(Quarry(first)["id"], 0);
  EXPECT_EQ(first["wallets"][0], 0) << "the first launch's 20 money went into the zone";
  EXPECT_EQ(Quarry(first)["remainingCost"], 30);
  EXPECT_EQ(Quarry(first)["price"], "30");
  EXPECT_DOUBLE_EQ(Quarry(first)["fill"].get<double>(), 0.4);
  EXPECT_EQ(Quarry(first)["unlocked"], false);
  EXPECT_EQ(Quarry(first)["revealed"], false);
  EXPECT_GT(first["player"]["position"][2].get<double>(), kFenceNorth) << "the fence stops the push south";

  const nlohmann::json restarted = Play("--seconds 2");
  EXPECT_EQ(Quarry(restarted)["remainingCost"], 30) << "the saved remaining cost";
  EXPECT_EQ(Quarry(restarted)["price"], "30");
  EXPECT_DOUBLE_EQ(Quarry(restarted)["fill"].get<double>(), 0.4) << "shown at once, without animation";
  EXPECT_EQ(Quarry(restarted)["revealed"], false);

  // Money for the rest, as waves and turrets will one day pay it.
  const testsupport::ShellResult given = testsupport::Shell(
      "sqlite3 " + (Save() / "prefs.sqlite").string() + " \"update prefs set value = 100 where key = 'c_wallet_0'\"");
  ASSERT_EQ(given.status, 0) << given.output;
  const nlohmann::json paid = Play("--seconds 11" + Walk());
  EXPECT_EQ(paid["wallets"][0], 70) << "three slices of 10";
  EXPECT_EQ(Quarry(paid)["remainingCost"], 0);
  EXPECT_EQ(Quarry(paid)["unlocked"], true) << "the zone and its fence are gone";
  EXPECT_EQ(Quarry(paid)["revealed"], true) << "the quarry's lamp is lit";
  EXPECT_LT(paid["player"]["position"][2].get<double>(), kFenceNorth - 0.3) << "walked in where the fence stood";

  const nlohmann::json again = Play("--seconds 2");
  EXPECT_EQ(Quarry(again)["unlocked"], true) << "saved as paid, it starts unlocked";
  EXPECT_EQ(Quarry(again)["revealed"], true);
  EXPECT_EQ(again["wallets"][0], 70);
}

// At 30 frames a second a frame holds one or two physics steps: the zone still tells a player
// walking across its pad (nothing paid) from one standing on it (paying).
TEST_F(UnlockBinary, AtThirtyFramesASecondNothingIsPaidWhileWalkingAcrossThePad) {
  const nlohmann::json walking = Play("--fixed-dt 0.0333333 --seconds 5.25" + Walk(kSlowlyAcrossThePad));
  const double x = walking["player"]["position"][0].get<double>(), z = walking["player"]["position"][2].get<double>();
  ASSERT_GT(x, 0.5) << "it has walked across: " << walking.dump();
  ASSERT_TRUE(x < 1.5 && z < -28.8 && z > -31.8) << "and is still on the pad: " << walking.dump();
  EXPECT_EQ(walking["player"]["stopped"], false);
  EXPECT_EQ(walking["wallets"][0], 20) << "nothing paid while walking";
  EXPECT_EQ(Quarry(walking)["remainingCost"], 50);

  std::filesystem::remove_all(Save());
  const nlohmann::json stood = Play("--fixed-dt 0.0333333 --seconds 7" + Walk(kSlowlyAcrossThePad));
  EXPECT_EQ(stood["wallets"][0], 0) << "standing, it pays";
  EXPECT_EQ(Quarry(stood)["remainingCost"], 30);
}

}  // namespace
