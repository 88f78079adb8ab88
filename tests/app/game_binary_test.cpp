// Runs the game binary as a player or a script would, and checks what it prints and writes.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/shell.h"
#include "support/temp_assets.h"

namespace {

using testsupport::ReadFile;
using testsupport::RunGame;
using Result = testsupport::ShellResult;

// The time stamp ("[   0.933] ...") of the first log line containing `fragment`, or -1.
double LoggedAt(const std::string& log, const std::string& fragment) {
  std::istringstream lines(log);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.find(fragment) == std::string::npos || line.empty() || line[0] != '[') continue;
    std::size_t close = line.find(']');
    if (close != std::string::npos) return std::stod(line.substr(1, close - 1));
  }
  return -1;
}

class GameBinary : public ::testing::Test {
 protected:
  testsupport::TempAssets save;  // an empty folder for saved progress and outputs
  std::string SaveDir() const { return "--save-dir " + save.Root().string(); }
};

TEST_F(GameBinary, HeadlessRunReachesTheGameSceneAndWritesItsSnapshot) {
  std::filesystem::path state = save.Root() / "s.json";
  Result r = RunGame("--headless --seconds 2 --state-out " + state.string() + " " + SaveDir());
  ASSERT_EQ(r.status, 0) << r.output;
  nlohmann::json s = nlohmann::json::parse(ReadFile(state));
  EXPECT_EQ(s["scene"], 1);
  EXPECT_NEAR(s["time"].get<double>(), 2.0, 0.02);
  EXPECT_EQ(s["frame"], 120);
  EXPECT_EQ(s["state"], "NextLevel");
  EXPECT_TRUE(s["entities"].is_number_integer());

  double finished = LoggedAt(r.output, "start-up finished");
  double loaded = LoggedAt(r.output, "Scene 1 \"game\" loaded");
  ASSERT_GE(finished, 0) << r.output;
  ASSERT_GE(loaded, 0) << r.output;
  EXPECT_NEAR(loaded - finished, 0.89, 0.035);
  EXPECT_TRUE(std::filesystem::exists(save.Root() / "prefs.sqlite"));
}

TEST_F(GameBinary, TheStoredLevelNumberPicksTheLevelThatSpawns) {
  std::filesystem::path state = save.Root() / "s.json";
  Result first = RunGame("--headless --seconds 3 --state-out " + state.string() + " " + SaveDir());
  ASSERT_EQ(first.status, 0) << first.output;
  nlohmann::json s = nlohmann::json::parse(ReadFile(state));
  EXPECT_EQ(s["level"], 0);
  EXPECT_EQ(s["levelAddress"], "levels/level_01.json");
  EXPECT_GT(s["entities"].get<int>(), 20) << "the level's entities";
  double requested = LoggedAt(first.output, "Scene 1 \"game\" loaded");
  double spawned = LoggedAt(first.output, "spawned levels/level_01.json");
  ASSERT_GE(spawned, 0) << first.output;
  EXPECT_GE(spawned - requested, 0.3);

  std::string setLevel = "sqlite3 " + (save.Root() / "prefs.sqlite").string() +
                         " \"insert or replace into prefs values('ls_current_level', 1)\"";
  ASSERT_EQ(std::system(setLevel.c_str()), 0);
  ASSERT_EQ(RunGame("--headless --seconds 3 --state-out " + state.string() + " " + SaveDir()).status, 0);
  s = nlohmann::json::parse(ReadFile(state));
  EXPECT_EQ(s["level"], 1);
  EXPECT_EQ(s["levelAddress"], "levels/level_02.json");
}

TEST_F(GameBinary, ATapOnTheStartScreenStartsTheRound) {
  std::filesystem::path state = save.Root() / "s.json", tap = save.Root() / "tap.jsonl";
  std::ofstream(tap) << "{\"t\": 2.0, \"type\": \"down\", \"x\": 270, \"y\": 480}\n"
                        "{\"t\": 2.1, \"type\": \"up\", \"x\": 270, \"y\": 480}\n";
  ASSERT_EQ(RunGame("--headless --seconds 1.1 --state-out " + state.string() + " " + SaveDir()).status, 0);
  nlohmann::json s = nlohmann::json::parse(ReadFile(state));
  EXPECT_EQ(s["state"], "NextLevel");
  EXPECT_EQ(s["screens"], nlohmann::json::object()) << "no start screen before the level has spawned";

  ASSERT_EQ(RunGame("--headless --seconds 3 --state-out " + state.string() + " " + SaveDir()).status, 0);
  s = nlohmann::json::parse(ReadFile(state));
  EXPECT_EQ(s["state"], "NextLevel") << "without a tap the round waits";
  EXPECT_EQ(s["screens"], nlohmann::json::parse(R"({"0": 0, "2": 0})"));

  Result r =
      RunGame("--headless --seconds 3 --input " + tap.string() + " --state-out " + state.string() + " " + SaveDir());
  ASSERT_EQ(r.status, 0) << r.output;
  s = nlohmann::json::parse(ReadFile(state));
  EXPECT_EQ(s["state"], "GamePlay");
  EXPECT_EQ(s["screens"], nlohmann::json::parse(R"({"0": 1, "2": 0})"));
}

TEST_F(GameBinary, SameSeedAndSaveGiveTheSameSnapshot) {
  std::filesystem::path a = save.Root() / "a.json", b = save.Root() / "b.json";
  ASSERT_EQ(RunGame("--headless --seconds 1.5 --seed 3 --state-out " + a.string() + " " + SaveDir()).status, 0);
  ASSERT_EQ(RunGame("--headless --seconds 1.5 --seed 3 --state-out " + b.string() + " " + SaveDir()).status, 0);
  EXPECT_EQ(ReadFile(a), ReadFile(b));
}

TEST_F(GameBinary, StartingInTheGameSceneGoesBackThroughTheInitScene) {
  Result r = RunGame("--headless --start-scene 1 --seconds 2 " + SaveDir());
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string warning =
      "warning: <color=darkblue>Corlith:</color> App container not initialized, resolved via init scene load\nLOOK "
      "AT: ";
  EXPECT_NE(r.output.find(warning), std::string::npos) << r.output;
  std::size_t init = r.output.find("Scene 0 \"init\" loaded");
  std::size_t gameAgain = r.output.find("Scene 1 \"game\" loaded", init == std::string::npos ? 0 : init);
  EXPECT_NE(init, std::string::npos);
  EXPECT_NE(gameAgain, std::string::npos) << "the game scene comes back after start-up";
  EXPECT_NE(r.output.find("Haptics: vibrate"), std::string::npos);
}

TEST_F(GameBinary, PrintSystemsListsTheCollectionsInRunOrderAndExits) {
  Result r = RunGame("--print-systems " + SaveDir());
  ASSERT_EQ(r.status, 0) << r.output;
  // Every system of today's game, in run order; each part of the game adds its rows.
  const std::string listing =
      "UpdateSystems\tUserInput\tTapTrackerSystem\n"
      "UpdateSystems\tJoystickSystems\tJoystickSystem\n"
      "UpdateSystems\tJoystickSystems\tJoysitckPanelDrawer\n"
      "UpdateSystems\tArcadeIdleMechanicSystems\tPlayerJoystickMovement\n"
      "UpdateSystems\tArcadeIdleMechanicSystems\tLoadAndInitIdleGame\n"
      "UpdateSystems\tArcadeIdleMechanicSystems\tLoadInventories\n"
      "UpdateSystems\tArcadeIdleMechanicSystems\tRespawnLoadedResourcesInInventories\n"
      "UpdateSystems\tArcadeIdleMechanicSystems\tFirstStartGiveResources\n"
      "UpdateSystems\tArcadeIdleMechanicSystems\tZoneInteraction\n"
      "UpdateSystems\tArcadeIdleMechanicSystems\tStartInteraction\n"
      "UpdateSystems\tArcadeIdleMechanicSystems\tSelfInteractionStarter\n"
      "UpdateSystems\tArcadeIdleMechanicSystems\tCheckInteractionStartConditions\n"
      "UpdateSystems\tArcadeIdleMechanicSystems\tEndInteraction\n"
      "UpdateSystems\tArcadeIdleMechanicSystems\tInteractionTimerProcessing\n"
      "UpdateSystems\tArcadeIdleMechanicSystems\tLockInactiveZones\n"
      "UpdateSystems\tArcadeIdleMechanicSystems\tTransferResource\n"
      "UpdateSystems\tArcadeIdleMechanicSystems\tSpawnResourceAndSendToDestination\n"
      "UpdateSystems\tArcadeIdleMechanicSystems\tSendResourceToInventory\n"
      "UpdateSystems\tArcadeIdleMechanicSystems\tAnimateFlight\n"
      "UpdateSystems\tArcadeIdleMechanicSystems\tFinishFlight\n"
      "UpdateSystems\tArcadeIdleMechanicSystems\tSnapResourceToDestination\n"
      "UpdateSystems\tArcadeIdleMechanicSystems\tCollectResource\n"
      "UpdateSystems\tArcadeIdleMechanicSystems\tUpdateStorageVisualizationOnResourceLoss\n"
      "UpdateSystems\tArcadeIdleMechanicSystems\tUpdateResourcesViews\n"
      "UpdateSystems\tArcadeIdleMechanicSystems\tSaveResources\n"
      "UpdateSystems\tArcadeIdleMechanicSystems\tSetMovementTarget\n"
      "UpdateSystems\tArcadeIdleMechanicSystems\tSaveIdleGame\n"
      "UpdateSystems\tMHGame\tGameInit\n"
      "UpdateSystems\tMHGame\tPlayerLoadProcessing\n"
      "UpdateSystems\tMHGame\tLoadMineables\n"
      "UpdateSystems\tMHGame\tMiningTimersProcessing\n"
      "UpdateSystems\tMHGame\tFindClosestMineableResource\n"
      "UpdateSystems\tMHGame\tCanselMiningTargetProcessing\n"
      "UpdateSystems\tMHGame\tMiningProcessing\n"
      "UpdateSystems\tMHGame\tUpdateMineable\n"
      "UpdateSystems\tMHGame\tMineablesRespawning\n"
      "UpdateSystems\tMHGame\tCollectResourceFromGround\n"
      "UpdateSystems\tMHGame\tHealthChangeProcessing\n"
      "UpdateSystems\tMHGame\tHealthRestoreLockProcessing\n"
      "UpdateSystems\tMHGame\tHealthTimeRestoring\n"
      "UpdateSystems\tMHGame\tStateCleanupSystem\n"
      "UpdateSystems\tMHGame\tOnRestartRoundEnter\n"
      "UpdateSystems\tMHGame\tOnNextLevelEnter\n"
      "UpdateSystems\tMHGame\tOnGamePlayStateEnter\n"
      "UpdateSystems\tMHGame\tOnRoundCompletedEnter\n"
      "UpdateSystems\tMHGame\tOnRoundFailedEnter\n"
      "UpdateSystems\tMHGame\tTimedDestructorSystem\n"
      "UpdateSystems\tMHGame\tPlayerInventoryUIUpdating\n"
      "UpdateSystems\tLevelSpawner\tremove:LevelSpawnedSignal\n"
      "UpdateSystems\tLevelSpawner\tStreamedLevelSpawner\n"
      "UpdateSystems\tLevelSpawner\tremove:SpawnLevelSignal\n"
      "UpdateSystems\tLevelSpawner\tSpawnedLevelCleanupSystem\n"
      "UpdateSystems\tUICore\tremove:ScreenUpdateTag\n"
      "UpdateSystems\tUICore\tScreenSwitchSystem\n"
      "UpdateSystems\tcurrency\tWalletUISystem\n"
      "UpdateSystems\tCameraUtils\tCamerasInitSystem\n"
      "UpdateSystems\tCameraUtils\tCameraSwitchSystem\n"
      "UpdateSystems\tObjectsLifetimeService\tTimedDestruction\n"
      "UpdateSystems\tObjectsLifetimeService\tTimedDestructorSystem\n"
      "UpdateSystems\tUpdateSystemsEndFrame\tremove:PointerDown\n"
      "UpdateSystems\tUpdateSystemsEndFrame\tremove:PointerClick\n"
      "UpdateSystems\tUpdateSystemsEndFrame\tremove:PointerUp\n"
      "UpdateSystems\tUpdateSystemsEndFrame\tremove:TriggerExit\n"
      "UpdateSystems\tUpdateSystemsEndFrame\tremove:StartInteractionSignal\n"
      "UpdateSystems\tUpdateSystemsEndFrame\tremove:EndInteractionSignal\n"
      "UpdateSystems\tUpdateSystemsEndFrame\tremove:ActivateZoneSignal\n"
      "UpdateSystems\tUpdateSystemsEndFrame\tremove:ZoneConditionsNotMetSignal\n"
      "UpdateSystems\tUpdateSystemsEndFrame\tremove:UnlockedSignal\n"
      "UpdateSystems\tUpdateSystemsEndFrame\tremove:CollectedResourceSignal\n"
      "UpdateSystems\tUpdateSystemsEndFrame\tremove:LostResourceSignal\n"
      "UpdateSystems\tUpdateSystemsEndFrame\tremove:InventoryUpdateSignal\n"
      "UpdateSystems\tUpdateSystemsEndFrame\tremove:TransferResourceSignal\n"
      "UpdateSystems\tUpdateSystemsEndFrame\tremove:SetMovementTargetSignal\n"
      "UpdateSystems\tUpdateSystemsEndFrame\tremove:UpgradeCompletedSignal\n"
      "UpdateSystems\tUpdateSystemsEndFrame\tremove:StateEnter\n"
      "UpdateSystems\tUpdateSystemsEndFrame\tremove:UpdateMineableSignal\n"
      "UpdateSystems\tUpdateSystemsEndFrame\tremove:MineEventSignal\n"
      "UpdateSystems\tUpdateSystemsEndFrame\tremove:HealthChangedSignal\n"
      "UpdateSystems\tUpdateSystemsEndFrame\tremove:ChangeHealthSignal\n"
      "UpdateSystems\tUpdateSystemsEndFrame\tremove:UIUpdate\n"
      "UpdateSystems\tUpdateSystemsEndFrame\tremove:CurrencyChangedSignal\n"
      "UpdateSystems\tUpdateSystemsEndFrame\tremove:CameraSwitchSignal\n"
      "UpdateSystems\tUpdateSystemsEndFrame\tremove:Collidied\n"
      "UpdateSystems\tUpdateSystemsEndFrame\tremove:Triggered\n"
      "UpdateSystems\t-\tFrameTimeSystem\n"
      "FixedUpdateSystems\t-\tFixedTimeSystem\n"
      "LateUpdateSystems\tLateArcadeIdleMechanicSystems\tToggleJoystickProcessing\n"
      "LateUpdateSystems\tLateArcadeIdleMechanicSystems\tSetMovementTarget\n"
      "LateUpdateSystems\tLateArcadeIdleMechanicSystems\tSaveResources\n"
      "LateUpdateSystems\tLateArcadeIdleMechanicSystems\tSaveIdleGame\n"
      "LateUpdateSystems\tLateUpdateSystemsEndFrame\tremove:ToggleJoystickSignal\n";
  EXPECT_NE(r.output.find(listing), std::string::npos) << r.output;
}

TEST_F(GameBinary, BadArgumentsAndBadContentExitWithTwo) {
  Result args = RunGame("--seconds nope");
  EXPECT_EQ(args.status, 2);
  EXPECT_NE(args.output.find("--seconds"), std::string::npos);
  Result unbuilt = RunGame("--headless --seconds 1 --autoplay " + SaveDir());
  EXPECT_EQ(unbuilt.status, 2) << "an option this build cannot honour is refused, not ignored";
  EXPECT_NE(unbuilt.output.find("--autoplay is not available"), std::string::npos);

  testsupport::TempAssets content;
  content.Write("build_settings.json", R"({"scenes": ["scenes/init.json"]})");
  content.Write("scenes/init.json",
                R"({"objects": [{"id": "x", "components": [{"type": "FPSLocker", "_targetFPS": "fast"}]}]})");
  Result bad = RunGame("--headless --seconds 1 --assets " + content.Root().string() + " " + SaveDir());
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.output.find("scenes/init.json: /objects/0/components/0/_targetFPS: expected an integer"),
            std::string::npos)
      << bad.output;
}

TEST_F(GameBinary, AnUnknownFieldInAConfigurationStopsTheGameNamingFileAndPath) {
  testsupport::TempAssets content;
  std::filesystem::copy(MURKHOLD_ASSETS_DIR, content.Root(), std::filesystem::copy_options::recursive);
  std::string camps = ReadFile(content.Root() / "config/camps_config.json");
  camps.insert(camps.find('{') + 1, "\"GateArmour\": 3, ");
  content.Write("config/camps_config.json", camps);
  Result r = RunGame("--headless --seconds 2 --assets " + content.Root().string() + " " + SaveDir());
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_NE(r.output.find("config/camps_config.json: /GateArmour: unknown field"), std::string::npos) << r.output;
}

}  // namespace
