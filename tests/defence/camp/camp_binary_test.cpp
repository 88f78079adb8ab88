// The camp as a player meets it, through the game binary: walking into a closed safe zone opens it,
// its disc grows, and after a restart on the same save it is still open at its full size. A
// progress record written by another program is read back; a corrupt one starts from defaults.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/analytics.h"
#include "support/scripts.h"
#include "support/saved_progress.h"
#include "support/shell.h"
#include "support/temp_assets.h"

namespace {

using testsupport::kWalkToTheFarmZone;

class CampBinary : public ::testing::Test {
 protected:
  nlohmann::json Play(const std::string& args, std::string* output = nullptr) {
    const auto state = files.Root() / "s.json";
    std::filesystem::remove(state);
    const testsupport::ShellResult r = testsupport::RunGame("--headless " + args + " --save-dir " + Save().string() +
                                                            " --state-out " + state.string());
    EXPECT_EQ(r.status, 0) << r.output;
    if (output) *output = r.output;
    std::ifstream in(state);
    return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
  }
  std::filesystem::path Save() { return files.Root() / "save"; }
  // Writes the progress record with Python's sqlite3, as another program would.
  void StoreRecord(const std::string& text) {
    const testsupport::ShellResult r = testsupport::StoreProgressRecord(Save(), text);
    ASSERT_EQ(r.status, 0) << r.output;
  }
  testsupport::TempAssets files;
};

TEST_F(CampBinary, WalkingIntoAClosedSafeZoneOpensItAndItStaysOpenAfterARestart) {
  files.Write("walk.jsonl", kWalkToTheFarmZone);
  const std::string walk = " --input " + (files.Root() / "walk.jsonl").string();
  const nlohmann::json before = Play("--seconds 5" + walk);
  ASSERT_TRUE(before.contains("safeZones")) << before.dump();
  EXPECT_EQ(before["safeZones"], nlohmann::json::parse("[0, -1, -1]")) << "the camp's own zone is open from the start";
  EXPECT_EQ(before["safeZoneDiameters"][1], 5.0) << "a closed zone shows its small locked disc";

  std::filesystem::remove_all(Save());
  const nlohmann::json growing = Play("--seconds 7.5" + walk);
  EXPECT_EQ(growing["safeZones"][1], 0) << growing.dump();
  const double diameter = growing["safeZoneDiameters"][1].get<double>();
  EXPECT_GT(diameter, 0.0);
  EXPECT_LT(diameter, 12.0) << "its disc is still growing";

  std::filesystem::remove_all(Save());
  const nlohmann::json grown = Play("--seconds 10" + walk);
  EXPECT_EQ(grown["safeZones"][1], 0);
  EXPECT_EQ(grown["safeZoneDiameters"][1], 12.0);
  EXPECT_EQ(grown["safeZones"][2], -1) << "the zone nobody walked into stays closed";
  // The camp's zone opens at the first launch, the farm's when walked into: each reported once.
  const auto opened = testsupport::AnalyticsEvents(Save(), "zoneUnlock");
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0]["data"].dump(), R"({"zoneId":0})");
  EXPECT_EQ(opened[1]["data"].dump(), R"({"zoneId":1})");

  const nlohmann::json restarted = Play("--seconds 1.5");
  EXPECT_EQ(restarted["safeZones"], grown["safeZones"]);
  EXPECT_EQ(restarted["safeZoneDiameters"][1], 12.0) << "restored at its saved size at once";
  EXPECT_EQ(testsupport::AnalyticsEvents(Save(), "zoneUnlock").size(), 2u) << "zones restored at start are not reported";
}

// With the store moved out of the camp's zone into the farm's, it stays locked while every zone
// that could hold it is closed, and opens for use when the player opens the farm's zone.
TEST_F(CampBinary, AZoneOutsideEveryOpenSafeZoneStaysLockedUntilOneOpensOverIt) {
  const std::filesystem::path content = files.Root() / "assets";
  std::filesystem::copy(MURKHOLD_ASSETS_DIR, content, std::filesystem::copy_options::recursive);
  const std::filesystem::path level = content / "levels/level_01.json";
  nlohmann::json document = nlohmann::json::parse(testsupport::ReadFile(level));
  bool moved = false;
  for (nlohmann::json& object : document["objects"])
    if (object["id"] == "upgrade_store") {
      object["position"] = {19, 0, 2};  // 3.6 m from the farm zone's middle, 19 m from the camp's
      moved = true;
    }
  ASSERT_TRUE(moved);
  std::ofstream(level, std::ios::trunc) << document.dump(1);
  files.Write("walk.jsonl", kWalkToTheFarmZone);
  const std::string walk = " --assets " + content.string() + " --input " + (files.Root() / "walk.jsonl").string();

  const nlohmann::json before = Play("--seconds 5" + walk);
  ASSERT_TRUE(before.contains("lockedZones")) << before.dump();
  EXPECT_EQ(before["lockedZones"], nlohmann::json::parse(R"(["UpgradeStoreZone"])")) << "in the dark: locked";
  std::filesystem::remove_all(Save());
  const nlohmann::json after = Play("--seconds 10" + walk);
  EXPECT_EQ(after["safeZones"][1], 0);
  EXPECT_EQ(after["lockedZones"], nlohmann::json::array()) << "the opened zone holds it";
}

TEST_F(CampBinary, InTheDefaultLevelTheStoreIsUsableInTheCampsZoneFromTheStart) {
  const nlohmann::json s = Play("--seconds 3");
  EXPECT_EQ(s["lockedZones"], nlohmann::json::array()) << s.dump();
}

TEST_F(CampBinary, ARecordWrittenByAnotherProgramIsReadBack) {
  StoreRecord(R"({"LastUpgradeId":9,"LastOpenedTurretId":1,"CurrentWave":2,"SafeZonesLevels":{"Levels":[1,2,0]},)"
              R"("TurretsLevels":{"Levels":[0,1,-1,-1]},"FarmsLevels":{"Levels":[0]}})");
  const nlohmann::json s = Play("--seconds 3");
  EXPECT_EQ(s["safeZones"], nlohmann::json::parse("[1, 2, 0]")) << s.dump();
  EXPECT_EQ(s["safeZoneDiameters"], nlohmann::json::parse("[32.0, 16.0, 12.0]")) << "each at its saved level";
}

TEST_F(CampBinary, ACorruptRecordStartsFromTheDefaults) {
  StoreRecord(R"({"SafeZonesLevels":{"Levels":[2,2,)");
  std::string output;
  const nlohmann::json s = Play("--seconds 3", &output);
  EXPECT_EQ(s["safeZones"], nlohmann::json::parse("[0, -1, -1]")) << s.dump();
  EXPECT_NE(output.find("\"MH.PlayerProgress\" cannot be read"), std::string::npos) << output;
  EXPECT_EQ(s["state"], "NextLevel") << "the game starts and waits for the tap";
}

}  // namespace
