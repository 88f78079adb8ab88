// Building and raising a turret as a player does it, through the game binary: with a full stack the
// player walks from the start onto the pad of the inner right slot and stands there; the slot takes
// the stack unit by unit, builds its first level and asks the next level's price. Each later run
// starts on the same save folder with the player carrying a new load (written into the saved
// stack, as if mined in between): what the slot holds, its level and its price all survive the
// restarts, and the last unit of the price raises it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/analytics.h"
#include "support/shell.h"
#include "support/temp_assets.h"

namespace {

// Tap to start; drag right, then up onto the pad of the slot at (3, -18), and let go on it: the
// slot starts taking the stack after its activation delay, about 6.5 s into the run. At 13 s the
// player walks back down to the start, out of reach of the gate, so what shoots the wave down there
// is the turret alone (the player's crossbow reaches 8 m).
constexpr const char* kOntoTheInnerRightSlot = R"({"t":2,"type":"down","x":270,"y":480}
{"t":2.1,"type":"up","x":270,"y":480}
{"t":3,"type":"down","x":270,"y":800}
{"t":3.05,"type":"move","x":370,"y":800}
{"t":3.7,"type":"move","x":270,"y":700}
{"t":5.0,"type":"up","x":270,"y":700}
{"t":13,"type":"down","x":270,"y":700}
{"t":13.05,"type":"move","x":270,"y":800}
{"t":14.3,"type":"up","x":270,"y":800}
)";

constexpr int kSlot = 2;  // the slots are numbered from left to right
constexpr double kLevel0Reach = 12;  // the first level's AttackDistance
constexpr const char* kSlotName = "TurretSlot2";

// The level table's prices (camps_config.json): level 0 20 iron; level 1 40 iron and 10 gold;
// level 2 60 iron and 25 gold.
const nlohmann::json kLevel0Price = nlohmann::json::parse(R"({"0": 20})");
const nlohmann::json kLevel1Price = nlohmann::json::parse(R"({"0": 40, "1": 10})");
const nlohmann::json kLevel2Price = nlohmann::json::parse(R"({"0": 60, "1": 25})");

// The first launch's money, and the first wave's: five simple enemies worth 2 each, 10 for the wave.
constexpr int kStartMoney = 20;
constexpr int kRewardPerKill = 2;
constexpr int kFirstWaveReward = 10;

class TurretBinary : public ::testing::Test {
 protected:
  void SetUp() override {
    files.Write("walk.jsonl", kOntoTheInnerRightSlot);
    // A first launch writes the save folder the later runs start from.
    const nlohmann::json first = Play(Save(), "--seconds 3");
    ASSERT_EQ(first["turrets"][kSlot], -1) << first.dump();
  }

  nlohmann::json Play(const std::filesystem::path& save, const std::string& args) {
    const auto state = files.Root() / "s.json";
    std::filesystem::remove(state);
    const testsupport::ShellResult r = testsupport::RunGame("--headless " + args + " --input " +
                                                            (files.Root() / "walk.jsonl").string() + " --save-dir " +
                                                            save.string() + " --state-out " + state.string());
    EXPECT_EQ(r.status, 0) << r.output;
    std::ifstream in(state);
    return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
  }
  std::filesystem::path Save() { return files.Root() / "save"; }

  // Puts this load on the player's back in the saved inventories, leaving every other inventory
  // (the slots' payments among them) as the game saved it.
  void Carry(int iron, int gold) {
    const std::string script =
        "import json,sqlite3,sys; db=sqlite3.connect(sys.argv[1]); "
        "key='arcade_idle_mechanic:inventories:'; "
        "doc=json.loads(db.execute('select value from prefs where key=?',(key,)).fetchone()[0]); "
        "player=[i for i in doc['items'] if i['inventoryId']=='player'][0]; "
        "player['inventoryResourcesIds']=[0,1]; player['resourceCountersInInventory']=[int(sys.argv[2]),int(sys.argv[3])]; "
        "db.execute('update prefs set value=? where key=?',(json.dumps(doc),key)); db.commit()";
    const testsupport::ShellResult r = testsupport::Shell("python3 -c \"" + script + "\" " +
                                                          (Save() / "prefs.sqlite").string() + " " +
                                                          std::to_string(iron) + " " + std::to_string(gold));
    ASSERT_EQ(r.status, 0) << r.output;
  }

  static nlohmann::json SlotCounters(const nlohmann::json& s) {
    for (const nlohmann::json& storage : s["storages"])
      if (storage["name"] == kSlotName) return storage["counters"];
    return nlohmann::json();
  }
  static int Held(const nlohmann::json& counters, const char* type) { return counters.value(type, 0); }

  testsupport::TempAssets files;
};

TEST_F(TurretBinary, ASlotPaidInFullBuildsItsFirstLevelWhichShootsAtTheFirstWave) {
  const std::filesystem::path copy = files.Root() / "copy";
  const auto from = [&](const std::filesystem::path& save, const std::string& args) {
    std::filesystem::remove_all(copy);
    std::filesystem::copy(save, copy, std::filesystem::copy_options::recursive);
    return Play(copy, args);
  };
  const std::filesystem::path emptyHanded = files.Root() / "empty_handed";
  std::filesystem::copy(Save(), emptyHanded, std::filesystem::copy_options::recursive);
  Carry(20, 0);

  const nlohmann::json paying = from(Save(), "--seconds 8");
  ASSERT_TRUE(paying.contains("turretPrices")) << paying.dump();
  const int paid = Held(SlotCounters(paying), "0");
  EXPECT_GT(paid, 0) << "standing on the pad, the player pays";
  EXPECT_LT(paid, 20) << "one unit at a time";
  EXPECT_EQ(paid + Held(paying["player"]["inventory"], "0"), 20);
  EXPECT_EQ(paying["turretPrices"][kSlot], nlohmann::json::parse("{\"0\": " + std::to_string(20 - paid) + "}"))
      << "the price counts down";
  EXPECT_EQ(paying["turrets"][kSlot], -1) << "not built before the price is paid";

  const nlohmann::json built = from(Save(), "--seconds 12");
  EXPECT_EQ(built["turrets"], nlohmann::json::parse("[-1, -1, 0, -1]")) << built.dump();
  EXPECT_EQ(built["turretPrices"][kSlot], kLevel1Price) << "the next level's price";
  EXPECT_EQ(Held(SlotCounters(built), "0"), 0) << "the payment is spent on the level";
  EXPECT_EQ(Held(built["player"]["inventory"], "0"), 0);

  EXPECT_TRUE(built["turretAims"][kSlot].is_number()) << "its gun is up";
  EXPECT_TRUE(built["turretAims"][0].is_null()) << "an empty slot has no gun";

  // During the wave the gun follows the nearest enemy within its reach, and bolts fly: the player
  // has gone back to the start, out of reach of the path.
  int aimed = 0, withBolts = 0, sinking = 0;
  for (double t = 62; t <= 72; t += 0.5) {
    const nlohmann::json s = from(Save(), "--seconds " + std::to_string(t) + " --fixed-dt 0.05");
    const double sx = 3, sz = -18;  // the slot
    double nearest = 1e9, heading = 0;
    for (const nlohmann::json& enemy : s["enemies"]) {
      const double dx = enemy["position"][0].get<double>() - sx, dz = enemy["position"][2].get<double>() - sz;
      if (std::hypot(dx, dz) < nearest) {
        nearest = std::hypot(dx, dz);
        heading = std::atan2(dx, dz) * 180 / M_PI;
      }
    }
    for (const nlohmann::json& body : s["fallen"]) sinking += body[1].get<double>() < -0.1 ? 1 : 0;
    if (nearest > kLevel0Reach - 0.5) continue;
    ++aimed;
    SCOPED_TRACE("at " + std::to_string(t) + " s");
    EXPECT_NEAR(s["turretAims"][kSlot].get<double>(), heading, 4.0) << s.dump();
    withBolts += s["projectiles"].get<int>() > 0 ? 1 : 0;
  }
  EXPECT_GE(aimed, 4) << "enemies came within the turret's reach";
  // A bolt flies half a second at most of each reload's 0.8 s.
  EXPECT_GE(withBolts, aimed / 4) << "its bolts were seen in flight";
  EXPECT_GT(sinking, 0) << "the shot-down lie, then sink into the ground";

  const nlohmann::json defended = from(Save(), "--seconds 80 --fixed-dt 0.05");
  const auto started = testsupport::AnalyticsEvents(copy, "waveStart");
  const auto ended = testsupport::AnalyticsEvents(copy, "waveComplete");
  ASSERT_EQ(started.size(), 1u);
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(started[0]["data"].dump(), R"({"waveId":0})");
  EXPECT_EQ(ended[0]["data"].dump(), R"({"waveId":0,"isFailed":false})");
  EXPECT_LT(defended["player"]["position"][2].get<double>(), -22.0) << defended.dump();
  EXPECT_EQ(defended["waves"]["current"], 1) << "the first wave is over";
  EXPECT_EQ(defended["fallen"].size(), 0u) << "every body has sunk away and gone";
  const int kills = (defended["wallets"][0].get<int>() - kStartMoney - kFirstWaveReward) / kRewardPerKill;
  EXPECT_GE(kills, 1) << "the turret shot enemies down and their rewards were paid";
  EXPECT_LE(kills, 5);
  EXPECT_EQ(defended["gate"]["health"].get<double>() < 1000.0, kills < 5) << "those it missed hurt the gate";

  // The same walk with nothing to pay: no turret, no kill.
  const nlohmann::json undefended = from(emptyHanded, "--seconds 80 --fixed-dt 0.05");
  EXPECT_EQ(undefended["turrets"], nlohmann::json::parse("[-1, -1, -1, -1]")) << undefended.dump();
  EXPECT_EQ(undefended["waves"]["current"], 1);
  EXPECT_EQ(undefended["wallets"][0], kStartMoney + kFirstWaveReward);
}

TEST_F(TurretBinary, LaterPaymentsRaiseTheSlotAndEachRestartKeepsWhatWasPaid) {
  struct Trip {
    int iron, gold;
    int level;                  // the slot's level after the trip
    nlohmann::json held;        // what the slot holds towards its next level
    nlohmann::json stillAsked;  // what it still asks
  };
  const Trip trips[] = {
      {20, 0, 0, nlohmann::json::object(), kLevel1Price},
      {20, 0, 0, nlohmann::json::parse(R"({"0": 20})"), nlohmann::json::parse(R"({"0": 20, "1": 10})")},
      {20, 0, 0, nlohmann::json::parse(R"({"0": 40})"), nlohmann::json::parse(R"({"1": 10})")},
      {0, 10, 1, nlohmann::json::object(), kLevel2Price},
  };
  int trip = 0;
  for (const Trip& t : trips) {
    SCOPED_TRACE("trip " + std::to_string(++trip));
    Carry(t.iron, t.gold);
    const nlohmann::json s = Play(Save(), "--seconds 14");
    EXPECT_EQ(s["turrets"][kSlot], t.level) << s.dump();
    nlohmann::json held = nlohmann::json::object();
    const nlohmann::json counters = SlotCounters(s);
    for (const auto& [type, amount] : counters.items())
      if (amount.get<int>() > 0) held[type] = amount;
    EXPECT_EQ(held, t.held);
    EXPECT_EQ(s["turretPrices"][kSlot], t.stillAsked);
    EXPECT_EQ(Held(s["player"]["inventory"], "0") + Held(s["player"]["inventory"], "1"), 0) << "all of it paid in";
  }

  // The first level-up of the slot is reported as its unlock, the later one as an upgrade.
  const auto turretEvents = [&] {
    std::vector<nlohmann::ordered_json> events;
    for (const char* name : {"turretUnlock", "turretUpgrade"})
      for (const nlohmann::ordered_json& e : testsupport::AnalyticsEvents(Save(), name)) events.push_back(e);
    return events;
  }();
  ASSERT_EQ(turretEvents.size(), 2u);
  EXPECT_EQ(turretEvents[0]["data"].dump(), R"({"previousOpenedTurretId":-1,"turretId":2})");
  EXPECT_EQ(turretEvents[1]["data"].dump(), R"({"turretId":2,"turretLevel":1})");

  // A run without a load changes nothing.
  const nlohmann::json later = Play(Save(), "--seconds 3");
  EXPECT_EQ(later["turrets"], nlohmann::json::parse("[-1, -1, 1, -1]")) << later.dump();
  EXPECT_EQ(later["turretPrices"][kSlot], kLevel2Price);
  EXPECT_EQ(later["turretPrices"][0], kLevel0Price) << "the other slots still ask their first price";
}

}  // namespace
