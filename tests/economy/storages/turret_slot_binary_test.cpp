// Paying the stack into a turret slot, as a player does it through the game binary: mine the
// nearest iron, walk back past the gate's end onto the right-hand slot's pad and stand there. The
// slot's counters rise one unit at a time while the player's fall by the same; walking off the pad
// stops the payment with the rest still carried.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/scripts.h"
#include "support/shell.h"
#include "support/temp_assets.h"

namespace {

// After the mining walk (six iron on the back by 16 s): right past the gate's end, then down onto
// the pad of the slot at x = 7 ...
constexpr const char* kOntoTheRightSlot = R"({"t":16,"type":"down","x":270,"y":800}
{"t":16.05,"type":"move","x":370,"y":800}
{"t":17.15,"type":"move","x":270,"y":928}
)";
// ... and let go there: the slot starts taking the stack once the player has stood on it for its
// activation delay (about 20 s into the run).
constexpr const char* kAndStand = R"({"t":18.8,"type":"up","x":270,"y":928}
)";
const std::string kToTheRightSlot = std::string(kOntoTheRightSlot) + kAndStand;
// Then, as soon as the payment has begun, walk back up off the pad.
constexpr const char* kAndOffAgain = R"({"t":20,"type":"down","x":270,"y":800}
{"t":20.05,"type":"move","x":270,"y":700}
{"t":20.9,"type":"up","x":270,"y":700}
)";

constexpr const char* kRightSlot = "TurretSlot3";  // the four slots are named from left to right

class TurretSlotBinary : public ::testing::Test {
 protected:
  // A fresh save folder each time: every run plays the script from the start.
  nlohmann::json Play(const std::string& script, double seconds) {
    const auto save = files.Root() / "save";
    const auto state = files.Root() / "s.json";
    std::filesystem::remove_all(save);
    std::filesystem::remove(state);
    files.Write("walk.jsonl", std::string(testsupport::kWalkToTheNearestIron) + script);
    const testsupport::ShellResult r = testsupport::RunGame(
        "--headless --seconds " + std::to_string(seconds) + " --input " + (files.Root() / "walk.jsonl").string() +
        " --save-dir " + save.string() + " --state-out " + state.string());
    EXPECT_EQ(r.status, 0) << r.output;
    std::ifstream in(state);
    return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
  }
  static int Iron(const nlohmann::json& counters) { return counters.value("0", 0); }
  static int Carried(const nlohmann::json& s) { return Iron(s["player"]["inventory"]); }
  static nlohmann::json RightSlot(const nlohmann::json& s) {
    for (const nlohmann::json& storage : s["storages"])
      if (storage["name"] == kRightSlot) return storage;
    return nlohmann::json();
  }
  static int InSlot(const nlohmann::json& s) { return Iron(RightSlot(s)["counters"]); }

  testsupport::TempAssets files;
};

TEST_F(TurretSlotBinary, StandingOnTheSlotsPadPaysTheStackInOneUnitAtATime) {
  const nlohmann::json mined = Play(kToTheRightSlot, 16);
  ASSERT_TRUE(mined.contains("storages")) << mined.dump();
  int slots = 0;
  for (const nlohmann::json& storage : mined["storages"])
    slots += storage["name"].get<std::string>().rfind("TurretSlot", 0) == 0 ? 1 : 0;
  ASSERT_EQ(slots, 4) << "every turret slot is a storage";
  ASSERT_TRUE(RightSlot(mined).is_object()) << mined.dump();
  EXPECT_EQ(RightSlot(mined)["position"], nlohmann::json::parse("[7.0, 0.0, -18.0]"));
  const int total = Carried(mined);
  ASSERT_GE(total, 4) << "the walk mines iron: " << mined.dump();
  EXPECT_EQ(InSlot(mined), 0);

  int last = 0;
  for (int tenth = 185; tenth <= 220; ++tenth) {
    const nlohmann::json s = Play(kToTheRightSlot, tenth / 10.0);
    const int paid = InSlot(s);
    EXPECT_EQ(paid + Carried(s), total) << "what the slot gains the player loses, at " << tenth / 10.0 << " s";
    EXPECT_EQ(s["player"]["stack"].get<int>(), Carried(s)) << "the units go with the counters";
    EXPECT_GE(paid, last);
    EXPECT_LE(paid - last, 1) << "one unit per tenth of a second at most, at " << tenth / 10.0 << " s";
    last = paid;
  }
  EXPECT_EQ(last, total) << "standing long enough, the whole stack is paid in";
}

TEST_F(TurretSlotBinary, WalkingOffThePadStopsThePaymentWithTheRestStillCarried) {
  // Less than a second after turning back, the player has just left the pad (its collider clear
  // of it).
  const nlohmann::json leaving = Play(kToTheRightSlot + kAndOffAgain, 20.7);
  const int paidBeforeLeaving = InSlot(leaving);
  ASSERT_GT(paidBeforeLeaving, 0) << leaving.dump();
  ASSERT_GT(Carried(leaving), 0) << "off the pad before all is paid";
  ASSERT_GT(leaving["player"]["position"][2].get<double>(), -16.5 + 0.4) << "clear of the pad";

  const nlohmann::json later = Play(kToTheRightSlot + kAndOffAgain, 24);
  EXPECT_GT(later["player"]["position"][2].get<double>(), -16.0) << "walked up, away from the slot";
  EXPECT_EQ(InSlot(later), paidBeforeLeaving) << "nothing more was paid";
  EXPECT_EQ(Carried(later), Carried(leaving));
}

}  // namespace
