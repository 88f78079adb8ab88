// Runs the game binary as a player or a script would, and checks what it prints and writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "support/shell.h"
#include "support/temp_assets.h"

namespace {

using testsupport::ReadFile;
using testsupport::RunGame;
using Result = testsupport::ShellResult;

// The time stamp ("[   0.933] ...") of the first log line containing `fragment`, or -1.
double LoggedAt(const std::string& log, const std::string& fragment) {
  // For "[   0.933] ..." the bracket closes at index 10, so the text handed to stod is "   0.933";
  // stod skips the leading blanks and gives 0.933. Lines that don't start with a bracket are
  // passed over even when they hold the fragment. Callers must check for -1 before doing
  // arithmetic with the result.
  std::istringstream lines(log);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.find(fragment) == std::string::npos || line.empty() || line[0] != '[') continue;
    std::size_t close = line.find(']');
    if (close != std::string::npos) return std::stod(line.substr(1, close - 1));
  }
  return -1;
}

// GoogleTest builds a new fixture for each test, so saved progress never passes from one test to
// another, while the runs inside one test share the folder and see what earlier runs saved.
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
  // 2 s at the default step of 1/60 s is 120 frames. The time above may be off by 0.02 s, a little
  // more than one frame; the frame count must match exactly.
  EXPECT_EQ(s["frame"], 120);
  EXPECT_EQ(s["state"], "NextLevel");
  EXPECT_TRUE(s["entities"].is_number_integer());

  double finished = LoggedAt(r.output, "start-up finished");
  double loaded = LoggedAt(r.output, "Scene 1 \"game\" loaded");
  ASSERT_GE(finished, 0) << r.output;
  ASSERT_GE(loaded, 0) << r.output;
  // The tolerance is just over two frames of 1/60 s (0.033 s) either way.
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

  // The first run has to come before this, because the statement writes into an existing prefs
  // table and does not create one. It needs the sqlite3 command-line tool. The stored number
  // counts from zero, so 1 picks level_02.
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
  // Short enough to end before the level appears: the game scene loads no sooner than 0.855 s
  // after start-up finishes, and the spawn follows at least 0.3 s later, so 1.155 s at the
  // earliest.
  ASSERT_EQ(RunGame("--headless --seconds 1.1 --state-out " + state.string() + " " + SaveDir()).status, 0);
  nlohmann::json s = nlohmann::json::parse(ReadFile(state));
  EXPECT_EQ(s["state"], "NextLevel");
  EXPECT_EQ(s["screens"], nlohmann::json::object()) << "no start screen before the level has spawned";

  // The control for the run below: the same length and save folder but no input script, so the
  // change of state there can only come from the tap.
  ASSERT_EQ(RunGame("--headless --seconds 3 --state-out " + state.string() + " " + SaveDir()).status, 0);
  s = nlohmann::json::parse(ReadFile(state));
  EXPECT_EQ(s["state"], "NextLevel") << "without a tap the round waits";
  EXPECT_EQ(s["screens"], nlohmann::json::parse(R"({"0": 0, "2": 0})"));

  // The tap goes down at 2.0 s, when the start screen is up, and is released at 2.1 s, leaving 0.9
  // s for the round to start before the snapshot.
  Result r =
      RunGame("--headless --seconds 3 --input " + tap.string() + " --state-out " + state.string() + " " + SaveDir());
  ASSERT_EQ(r.status, 0) << r.output;
  s = nlohmann::json::parse(ReadFile(state));
  EXPECT_EQ(s["state"], "GamePlay");
  EXPECT_EQ(s["screens"], nlohmann::json::parse(R"({"0": 1, "2": 0})"));
}

TEST_F(GameBinary, SameSeedAndSaveGiveTheSameSnapshot) {
  std::filesystem::path a = save.Root() / "a.json", b = save.Root() / "b.json";
  // A first launch writes the save the two runs then share (the camp's zone, opened on the first
  // launch, is restored as saved from then on).
  ASSERT_EQ(RunGame("--headless --seconds 1.5 --seed 3 " + SaveDir()).status, 0);
  ASSERT_EQ(RunGame("--headless --seconds 1.5 --seed 3 --state-out " + a.string() + " " + SaveDir()).status, 0);
  ASSERT_EQ(RunGame("--headless --seconds 1.5 --seed 3 --state-out " + b.string() + " " + SaveDir()).status, 0);
  // Compared as raw text, so key order and number formatting count too. The second run starts from
  // the save as the first left it, so the first must not have changed anything there that the
  // snapshot shows.
  EXPECT_EQ(ReadFile(a), ReadFile(b));
}

TEST_F(GameBinary, StartingInTheGameSceneGoesBackThroughTheInitScene) {
  Result r = RunGame("--headless --start-scene 1 --seconds 2 " + SaveDir());
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string warning =
      "warning: Corlith: App container not initialized, resolved via init scene load\nLOOK AT: ";
  EXPECT_NE(r.output.find(warning), std::string::npos) << r.output;
  std::size_t init = r.output.find("Scene 0 \"init\" loaded");
  // Searched from the init scene's load onwards, so that a load of scene 1 before it doesn't count
  // as the return. If init never loaded, the search starts at 0 and the check on init reports the
  // failure.
  std::size_t gameAgain = r.output.find("Scene 1 \"game\" loaded", init == std::string::npos ? 0 : init);
  EXPECT_NE(init, std::string::npos);
  EXPECT_NE(gameAgain, std::string::npos) << "the game scene comes back after start-up";
  EXPECT_NE(r.output.find("Haptics: vibrate"), std::string::npos);
}

TEST_F(GameBinary, PrintSystemsListsTheCollectionsInRunOrderAndExits) {
  Result r = RunGame("--print-systems " + SaveDir());
  ASSERT_EQ(r.status, 0) << r.output;
  // The order itself is the order test's table; here: the listing's format, and the rows whose
  // place the command line is for (the frame's first and last systems, the saves after the rules).
  std::vector<std::string> rows;
  std::istringstream lines(r.output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("[", 0) == 0) continue;  // log lines
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
    // An assertion rather than an expectation, because the lines below index all three cells. An
    // empty cell in the middle is kept by the split and caught by the emptiness check; an empty
    // last cell yields no field, so the count is 2 and fails here.
    ASSERT_EQ(fields.size(), 3u) << "not <top>\t<provider>\t<system>: " << line;
    EXPECT_TRUE(fields[0] == "UpdateSystems" || fields[0] == "FixedUpdateSystems" || fields[0] == "LateUpdateSystems")
        << line;
    EXPECT_FALSE(fields[1].empty() || fields[2].empty()) << line;
    rows.push_back(line);
  }
  // The row's index, or n when the row is absent.
  auto at = [&](const std::string& row) {
    return std::find(rows.begin(), rows.end(), row) - rows.begin();
  };
  const auto n = static_cast<std::ptrdiff_t>(rows.size());
  ASSERT_GT(n, 0);
  EXPECT_EQ(rows.front(), "UpdateSystems\tUserInput\tTapTrackerSystem");
  // The comparisons form a chain, which also proves that the rows exist. A missing row on the
  // right gets index n and would pass its own line, but the next line has it on the left, where n
  // is less than nothing; the last link is compared with n itself.
  EXPECT_LT(at("UpdateSystems\tMHGame\tCollectResourceFromGround"),
            at("UpdateSystems\tLateArcadeIdleMechanicSystems\tSaveResources"));
  EXPECT_LT(at("UpdateSystems\tLateArcadeIdleMechanicSystems\tSaveResources"),
            at("UpdateSystems\tUpdateSystemsEndFrame\tremove:InventoryUpdateSignal"));
  EXPECT_LT(at("UpdateSystems\tUpdateSystemsEndFrame\tremove:InventoryUpdateSignal"), n);
  // Direct neighbours: the per-frame list ends with FrameTimeSystem and the fixed-step list begins
  // on the next row.
  EXPECT_EQ(at("UpdateSystems\t-\tFrameTimeSystem") + 1, at("FixedUpdateSystems\t-\tFixedTimeSystem"));
  // The late list is empty: the economy's late collection reads this frame's signals, so it stands in
  // the per-frame list before their removal.
  EXPECT_EQ(rows.back(), "FixedUpdateSystems\t-\tFixedTimeSystem");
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
  // The scene is valid JSON with a string where an integer belongs, so the failure comes from
  // reading the field. The expected message names the file, then the path to the value: first
  // object, first component, _targetFPS.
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
  // Inserted straight after the opening brace, the field belongs to the root object, hence the
  // path /GateArmour. The trailing comma joins it to the fields already there, keeping the file
  // valid JSON, so only the unknown name can be refused.
  camps.insert(camps.find('{') + 1, "\"GateArmour\": 3, ");
  content.Write("config/camps_config.json", camps);
  Result r = RunGame("--headless --seconds 2 --assets " + content.Root().string() + " " + SaveDir());
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_NE(r.output.find("config/camps_config.json: /GateArmour: unknown field"), std::string::npos) << r.output;
}

}  // namespace
