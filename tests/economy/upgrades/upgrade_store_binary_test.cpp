// Buying an upgrade as a player does, through the game binary: walk onto the store's pad and stand
// there until its screen opens (layer 1), tap the capacity button, and the snapshot shows the new
// level, the wallet lower by the price and the larger capacity; a restart on the same save folder
// keeps all three. The first launch's 20 money pays the first capacity level.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/shell.h"
#include "support/temp_assets.h"

namespace {

// Tap to start; walk left and a little down onto the store's pad and let go; tap the capacity
// row's buy button (the store's first row, at the right); then the close button.
constexpr const char* kToTheStore = R"({"t":2,"type":"down","x":270,"y":480}
{"t":2.1,"type":"up","x":270,"y":480}
{"t":3,"type":"down","x":270,"y":800}
{"t":3.05,"type":"move","x":170,"y":833}
{"t":4.45,"type":"up","x":170,"y":833}
)";
constexpr const char* kBuyCapacity = R"({"t":6,"type":"down","x":438,"y":167}
{"t":6.1,"type":"up","x":438,"y":167}
)";
constexpr const char* kThenClose = R"({"t":7,"type":"down","x":270,"y":873}
{"t":7.1,"type":"up","x":270,"y":873}
)";

class UpgradeStoreBinary : public ::testing::Test {
 protected:
  nlohmann::json Play(const std::string& script, double seconds, const std::string& extra = "") {
    const auto state = files.Root() / "s.json";
    std::filesystem::remove(state);
    std::string input;
    if (!script.empty()) {
      files.Write("walk.jsonl", script);
      input = " --input " + (files.Root() / "walk.jsonl").string();
    }
    const testsupport::ShellResult r =
        testsupport::RunGame("--headless " + extra + " --seconds " + std::to_string(seconds) + input + " --save-dir " +
                             (files.Root() / "save").string() + " --state-out " + state.string());
    EXPECT_EQ(r.status, 0) << r.output;
    std::ifstream in(state);
    return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
  }
  static bool StoreShown(const nlohmann::json& s) { return s["screens"].value("1", -1) == 0; }

  testsupport::TempAssets files;
};

TEST_F(UpgradeStoreBinary, ATapOnTheCapacityButtonBuysALevelThatARestartKeeps) {
  const nlohmann::json before = Play(kToTheStore, 4.4);
  ASSERT_TRUE(before.contains("player")) << before.dump();
  EXPECT_FALSE(StoreShown(before)) << "not yet on the pad";
  const int capacity = before["player"]["capacity"];
  ASSERT_EQ(before["wallets"][0], 20);
  ASSERT_EQ(before["upgrades"]["0"], 0);

  const nlohmann::json open = Play(kToTheStore, 5.5);
  EXPECT_TRUE(StoreShown(open)) << "standing in its zone opens the store: " << open["screens"].dump();
  EXPECT_EQ(open["wallets"][0], 20);

  const nlohmann::json bought = Play(std::string(kToTheStore) + kBuyCapacity, 6.5);
  EXPECT_TRUE(StoreShown(bought));
  EXPECT_EQ(bought["upgrades"]["0"], 1) << "the new level";
  EXPECT_EQ(bought["wallets"][0], 0) << "lower by the first level's price";
  EXPECT_EQ(bought["player"]["capacity"], capacity + 5) << "the player carries more at once";

  const nlohmann::json restarted = Play("", 3);
  EXPECT_FALSE(StoreShown(restarted));
  EXPECT_EQ(restarted["upgrades"]["0"], 1);
  EXPECT_EQ(restarted["wallets"][0], 0);
  EXPECT_EQ(restarted["player"]["capacity"], capacity + 5);
}

TEST_F(UpgradeStoreBinary, TheCloseButtonClosesTheStoreAndItStaysClosedWhileThePlayerStandsThere) {
  const nlohmann::json closed = Play(std::string(kToTheStore) + kThenClose, 10);
  EXPECT_FALSE(StoreShown(closed)) << closed["screens"].dump();
  EXPECT_EQ(closed["upgrades"]["0"], 0) << "nothing bought";
  EXPECT_EQ(closed["wallets"][0], 20);
  EXPECT_EQ(closed["player"]["stopped"], true) << "still standing on the pad";
}

// At 30 frames a second too, standing on the pad (the joystick let go) opens the store, and
// walking across it does not.
TEST_F(UpgradeStoreBinary, AtThirtyFramesASecondStandingOnThePadOpensTheStore) {
  const nlohmann::json walking = Play(kToTheStore, 4.4, "--fixed-dt 0.0333333");
  const double x = walking["player"]["position"][0].get<double>(), z = walking["player"]["position"][2].get<double>();
  ASSERT_TRUE(x > -7.5 && x < -4.5 && z > -27.5 && z < -24.5) << "on the store's pad: " << walking.dump();
  EXPECT_EQ(walking["player"]["stopped"], false);
  EXPECT_FALSE(StoreShown(walking));
  const nlohmann::json stood = Play(kToTheStore, 5.5, "--fixed-dt 0.0333333");
  EXPECT_EQ(stood["player"]["stopped"], true);
  EXPECT_TRUE(StoreShown(stood)) << stood["screens"].dump();
}

}  // namespace
