// Levels as additive scenes: the Shuffled rule on scene names, and the list as remote
// configuration text.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "level_list_fixture.h"
#include "platform/content/content_error.h"
#include "platform/log/log.h"
#include "screens/levels/additive_scene_mode_spawn_config.h"

namespace mh {
namespace {

using leveltest::LevelListWorld;

// Relative to the fixture's temporary assets folder. The log and load-error tests expect this same
// text back, so it is part of what they check.
constexpr const char* kPath = "levels/scenes.json";
// A start id of 1 leaves index 0, the tutorial, out of the shuffled cycles, which draw from the
// other three names. SwitchMode 1 loads as SetLevelSceneAsActive.
constexpr const char* kFour = R"({"type": "AdditiveSceneModeSpawnConfig", "SwitchMode": 1, "_shuffleStartId": 1,
  "SceneNames": ["Tutorial", "Forest", "Mines", "Ruins"]})";

// Levels 0 to 3 take the names by index. From level 4 on, the levels fall into cycles of three,
// each a new order of the three names after the tutorial.
TEST(AdditiveSceneModeSpawnConfigTest, PlaysTheNamesInOrderThenShuffledCycles) {
  LevelListWorld world(4);
  auto& config = world.Load<AdditiveSceneModeSpawnConfig>(kPath, kFour);
  EXPECT_EQ(config.SwitchMode, SceneSwitchMode::SetLevelSceneAsActive);
  config.Init();
  ASSERT_NE(config.RandomShuffle(), nullptr);
  EXPECT_EQ(config.RandomShuffle()->SaveKey(), "levels_collection_s");
  for (int level = 0; level < 4; ++level) EXPECT_EQ(config.GetCurrentSceneIndex(level), config.SceneNames[level]);
  // Level 3, the last one played in list order, is "Ruins", so even the first shuffled cycle may
  // not open with it.
  std::string previous = "Ruins";
  for (int cycle = 0; cycle < 50; ++cycle) {
    std::set<std::string> played;
    for (int i = 0; i < 3; ++i) {
      // Level number of step i in a cycle: cycle 2, step 1 is 4 + 2 * 3 + 1 = 11.
      std::string name = config.GetCurrentSceneIndex(4 + cycle * 3 + i);
      if (i == 0) {
        EXPECT_NE(name, previous) << "cycle " << cycle;
      }
      previous = name;
      played.insert(name);
    }
    // Three draws that give a set of three names mean that no name came twice within the cycle.
    EXPECT_EQ(played, (std::set<std::string>{"Forest", "Mines", "Ruins"})) << "the tutorial is not replayed";
  }
}

TEST(AdditiveSceneModeSpawnConfigTest, GetCurrentSceneIndexIsTheShuffledRule) {
  // Two runs with the same seed (one after the other: the engine of a process is the last one made).
  auto play = [](bool current) {
    // The world lives as long as one call, so the first engine is gone before the second run makes
    // its own. Both runs start from seed 13 and must therefore draw the same order.
    LevelListWorld world(13);
    auto& config = world.Load<AdditiveSceneModeSpawnConfig>(kPath, kFour);
    std::vector<std::string> names;
    for (int level = 0; level < 30; ++level)
      names.push_back(current ? config.GetCurrentSceneIndex(level) : config.GetWithShuffle(level));
    return names;
  };
  const std::vector<std::string> current = play(true);
  EXPECT_EQ(current, play(false));
  // The first four entries are the pass in list order, where the tutorial does belong; the check
  // starts after them.
  EXPECT_EQ(std::set<std::string>(current.begin() + 4, current.end()).count("Tutorial"), 0u) << "not replayed";
}

TEST(AdditiveSceneModeSpawnConfigTest, ConfigTextRoundTrips) {
  LevelListWorld world;
  auto& config = world.Load<AdditiveSceneModeSpawnConfig>(kPath, kFour);
  const std::string text = config.ToConfigString();
  EXPECT_EQ(text, "Tutorial;Forest;Mines;Ruins;");
  const std::vector<std::string> names = config.SceneNames;
  // Overwrites the list first, so the comparison below can pass only if the text really brought
  // the names back.
  config.SceneNames = {"Other"};
  config.ApplyConfigFromString(text);
  EXPECT_EQ(config.SceneNames, names);
}

// One row: the configuration text to apply to the list of kFour, and the list expected from it.
struct ApplyCase {
  const char* text;
  std::vector<std::string> names;  // the list afterwards
};
// Test names show the case, not its bytes (stable from build to build).
void PrintTo(const ApplyCase& c, std::ostream* out) { *out << ::testing::PrintToString(std::string(c.text)); }

class ApplyConfigTest : public ::testing::TestWithParam<ApplyCase> {};

TEST_P(ApplyConfigTest, PartsAreTrimmedAndEmptyOnesDropped) {
  LevelListWorld world;
  auto& config = world.Load<AdditiveSceneModeSpawnConfig>(kPath, kFour);
  // The config already holds the four authored names here, which is what lets a row tell
  // "replaced" from "left alone".
  config.ApplyConfigFromString(GetParam().text);
  EXPECT_EQ(config.SceneNames, GetParam().names) << '"' << GetParam().text << '"';
}

// Repeats the SceneNames of kFour; the two must change together, or the rows that expect an
// untouched list fail.
const std::vector<std::string> kAuthored = {"Tutorial", "Forest", "Mines", "Ruins"};

// The second row splits at ";" into " A ", " ", a "B" between a tab and a newline, and empty
// parts; trimming and dropping leave A and B. Spaces inside a name stay, as in "Big Cave".
INSTANTIATE_TEST_SUITE_P(Rows, ApplyConfigTest,
                         ::testing::Values(ApplyCase{"A;B", {"A", "B"}}, ApplyCase{" A ; ;\tB\n;;", {"A", "B"}},
                                           ApplyCase{";;Swamp;", {"Swamp"}},
                                           ApplyCase{"Big Cave ; Pit", {"Big Cave", "Pit"}},
                                           // Nothing left: the list stays as authored.
                                           ApplyCase{"", kAuthored}, ApplyCase{" ; ;;", kAuthored}));

// Level 9 lies beyond the four authored names, so the shuffle for the old length has been used
// before the list is replaced. Indices kept from it would not fit a list of two.
TEST(AdditiveSceneModeSpawnConfigTest, AReplacedListOfAnotherLengthGetsItsOwnShuffle) {
  LevelListWorld world(2);
  auto& config = world.Load<AdditiveSceneModeSpawnConfig>(kPath, kFour);
  (void)config.GetCurrentSceneIndex(9);
  config.ApplyConfigFromString("One;Two;");
  std::set<std::string> seen;
  for (int level = 0; level < 20; ++level) seen.insert(config.GetCurrentSceneIndex(level));
  EXPECT_EQ(seen, (std::set<std::string>{"One", "Two"}));
  // Two names less the start index 1 leave one entry to shuffle. "One" is seen at level 0, and the
  // later levels can repeat "Two" although it was also the previous name.
  EXPECT_EQ(config.RandomShuffle()->Count(), 1) << "entries from the start (1) on";
}

TEST(AdditiveSceneModeSpawnConfigTest, NoScenesLogsAndPlaysNothing) {
  LevelListWorld world;
  auto& config =
      world.Load<AdditiveSceneModeSpawnConfig>(kPath, R"({"type": "AdditiveSceneModeSpawnConfig", "SceneNames": []})");
  // Starts after the load, so the count of 2 covers just Init and the lookup below. Both must cope
  // with an empty list, and the lookup answers with an empty name.
  engine::log::ScopedLogCapture capture;
  config.Init();
  EXPECT_EQ(config.GetCurrentSceneIndex(3), "");
  EXPECT_EQ(capture.Count("<color=darkblue>LevelSpawner:</color> levels/scenes.json"), 2);
}

// One list that must be refused: names is pasted unquoted into the JSON, path is the JSON path
// expected in the error, and fragment a piece of its message.
struct BadScenes {
  const char* name;
  const char* names;  // the SceneNames array
  std::string path;
  std::string fragment;
};
void PrintTo(const BadScenes& c, std::ostream* out) { *out << c.name; }

class BadScenesTest : public ::testing::TestWithParam<BadScenes> {};

TEST_P(BadScenesTest, FailsAtLoadNamingFileAndPath) {
  LevelListWorld world;
  // FAIL() returns from the test when the load succeeds. An exception of another type is not
  // caught here and fails the test as well.
  try {
    (void)world.Load<AdditiveSceneModeSpawnConfig>(
        kPath, std::string(R"({"type": "AdditiveSceneModeSpawnConfig", "SceneNames": )") + GetParam().names + "}");
    FAIL() << "loaded";
  } catch (const engine::content::ContentError& error) {
    EXPECT_EQ(error.File(), kPath);
    EXPECT_EQ(error.JsonPath(), GetParam().path);
    EXPECT_NE(std::string(error.what()).find(GetParam().fragment), std::string::npos) << error.what();
  }
}

// The path ends in the index of the offending entry: the empty name is third, hence 2. A name
// holding ";" has to be refused because the configuration text uses it as separator, so "A;B"
// would come back as two scenes.
INSTANTIATE_TEST_SUITE_P(Rows, BadScenesTest,
                         ::testing::Values(BadScenes{"Empty", R"(["A", "B", ""])", "/SceneNames/2", "may not be empty"},
                                           BadScenes{"Separator", R"(["A;B"])", "/SceneNames/0", "\";\""}),
                         [](const ::testing::TestParamInfo<BadScenes>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mh
