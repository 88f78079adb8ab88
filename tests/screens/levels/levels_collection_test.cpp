// Which level file a level number plays, for each overfill strategy, and the faults of a list:
// an empty list plays nothing (and says so), an empty entry is refused at load.
#include <gtest/gtest.h>

#include <ostream>
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "level_list_fixture.h"
#include "platform/content/content_error.h"
#include "platform/log/log.h"
#include "screens/levels/levels_collection.h"

namespace mh {
namespace {

using leveltest::LevelListWorld;

// The tests also look for this path in the log text and in the error's file name.
constexpr const char* kPath = "levels/collection.json";

// Writes the JSON of a level list. The strategy is a plain int so that a test can pass a value
// outside the enum, such as 3. Entries are quoted without escaping, so they may not contain quotes
// or backslashes; no entries give an empty array.
std::string Collection(int strategy, int shuffleStart, const std::vector<std::string>& levels) {
  std::string list;
  for (const auto& l : levels) list += (list.empty() ? "\"" : ", \"") + l + "\"";
  return R"({"type": "LevelsCollection", "_overfillStrategy": )" + std::to_string(strategy) +
         R"(, "_shuffleStartId": )" + std::to_string(shuffleStart) + R"(, "Levels": [)" + list + "]}";
}

// With a shuffle start of 2, numbers 0 to 4 play this list in order and later numbers play cycles
// of the three entries l2, l3 and l4.
const std::vector<std::string> kFive = {"levels/l0.json", "levels/l1.json", "levels/l2.json", "levels/l3.json",
                                        "levels/l4.json"};
constexpr int kShuffled = static_cast<int>(OverfillStrategy::Shuffled);

std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

TEST(LevelsCollectionTest, ShuffledPlaysTheListThenCyclesOfTheEntriesFromTheStart) {
  // The names ascend, so this slice is already in sorted order and can be compared with a sorted
  // cycle.
  const std::vector<std::string> shuffledPart(kFive.begin() + 2, kFive.end());
  // Many seeds and cycles are needed because a repeat at the seam is a matter of chance: an
  // independent shuffle of three entries would start with the previous last one about once in
  // three cycles.
  for (unsigned long long seed = 1; seed <= 24; ++seed) {
    LevelListWorld world(seed * 7919);
    auto& levels = world.Load<LevelsCollection>(kPath, Collection(kShuffled, 2, kFive));
    levels.Init();
    for (int id = 0; id < 5; ++id) ASSERT_EQ(levels.Get(id), kFive[static_cast<std::size_t>(id)]) << "level " << id;

    // The ordered pass ends with l4, so the first shuffled cycle is held to the same rule as the
    // later ones.
    std::string previousLast = kFive.back();
    std::set<std::vector<std::string>> orders;
    for (int cycle = 0; cycle < 150; ++cycle) {
      std::vector<std::string> played;
      // Cycle c covers the numbers 5 + 3c to 7 + 3c; cycle 2, for example, is 11, 12 and 13.
      for (int i = 0; i < 3; ++i) played.push_back(levels.Get(5 + cycle * 3 + i));
      ASSERT_EQ(Sorted(played), shuffledPart) << "seed " << seed << " cycle " << cycle;
      ASSERT_NE(played.front(), previousLast)
          << "seed " << seed << ": cycle " << cycle << " starts with the level that ended the one before";
      previousLast = played.back();
      orders.insert(played);
    }
    // Three entries have 6 orders, of which 4 are open to a cycle once its first entry is
    // restricted, so more than 2 over 150 cycles is a mild demand.
    EXPECT_GT(orders.size(), 2u) << "the cycles are shuffled, seed " << seed;
  }
}

TEST(LevelsCollectionTest, GetMakesTheShuffleWhenInitWasNotCalled) {
  LevelListWorld world(6);
  auto& levels = world.Load<LevelsCollection>(kPath, Collection(kShuffled, 2, kFive));
  // Loading alone makes no shuffle; the Get below asks for a number past the five entries, which
  // needs one and creates it.
  EXPECT_EQ(levels.RandomShuffle(), nullptr);
  const std::string entry = levels.Get(9);
  ASSERT_NE(levels.RandomShuffle(), nullptr);
  EXPECT_EQ(levels.RandomShuffle()->SaveKey(), "levels_collection_a");
  // Five entries less the two before the shuffle start.
  EXPECT_EQ(levels.RandomShuffle()->Count(), 3);
  EXPECT_NE(std::find(kFive.begin() + 2, kFive.end(), entry), kFive.end()) << entry;
}

TEST(LevelsCollectionTest, ARestartInTheMiddleOfAShuffledCycleReplaysTheSameLevel) {
  for (unsigned long long seed : {1ull, 5ull, 77ull}) {
    // The cycles are 5 to 7, 8 to 10, 11 to 13 and 14 to 16, so these stops cover the first,
    // middle and last place of a cycle, the last one in the fourth.
    for (int stop : {5, 6, 7, 10, 16}) {
      LevelListWorld world(seed);
      auto& before = world.Load<LevelsCollection>(kPath, Collection(kShuffled, 2, kFive));
      before.Init();
      std::string played;
      for (int id = 0; id <= stop; ++id) played = before.Get(id);

      // A different seed follows the restart, so the same level must come from the stored state
      // and not from an equal run of random numbers.
      world.Restart(seed + 1000);
      auto& after = world.Load<LevelsCollection>(kPath);
      // A fresh asset (its address may be the old one's, reused): no shuffle until it is initialised.
      ASSERT_EQ(after.RandomShuffle(), nullptr) << "a new run reads the asset anew";
      after.Init();
      EXPECT_EQ(after.Get(stop), played) << "seed " << seed << ", stopped at level " << stop;
    }
  }
}

TEST(LevelsCollectionTest, AShuffleStartAtOrPastTheEndShufflesTheWholeList) {
  // 5 is the first start that leaves nothing to shuffle. Start() then gives 0 instead of the
  // number in the file, and the cycle has all five entries.
  for (int start : {5, 6, 40}) {
    LevelListWorld world(11);
    auto& levels = world.Load<LevelsCollection>(kPath, Collection(kShuffled, start, kFive));
    levels.Init();
    ASSERT_NE(levels.RandomShuffle(), nullptr);
    EXPECT_EQ(levels.Overfill().Start(), 0) << "start " << start;
    EXPECT_EQ(levels.RandomShuffle()->Count(), 5) << "start " << start;
    for (int id = 0; id < 5; ++id) EXPECT_EQ(levels.Get(id), kFive[static_cast<std::size_t>(id)]);
    std::set<std::string> seen;
    for (int id = 5; id < 10; ++id) seen.insert(levels.Get(id));
    EXPECT_EQ(seen.size(), 5u) << "a cycle over every entry, start " << start;
  }
}

TEST(LevelsCollectionTest, LoopWrapsAroundTheList) {
  LevelListWorld world;
  auto& levels = world.Load<LevelsCollection>(kPath, Collection(static_cast<int>(OverfillStrategy::Loop), 2, kFive));
  levels.Init();
  // The number wraps by the list size: 7 mod 5 is 2, 13 mod 5 is 3, 100 mod 5 is 0. The shuffle
  // start of 2 in the content plays no part here, since 5 gives entry 0.
  const std::map<int, std::string> cases = {{0, kFive[0]}, {4, kFive[4]},  {5, kFive[0]},
                                            {7, kFive[2]}, {13, kFive[3]}, {100, kFive[0]}};
  for (const auto& [id, expected] : cases) EXPECT_EQ(levels.Get(id), expected) << "level " << id;
}

TEST(LevelsCollectionTest, PureRandomPlaysTheListThenDrawsAnyEntryEachTime) {
  LevelListWorld world(21);
  auto& levels =
      world.Load<LevelsCollection>(kPath, Collection(static_cast<int>(OverfillStrategy::PureRandom), 0, kFive));
  levels.Init();
  for (int id = 0; id < 5; ++id) EXPECT_EQ(levels.Get(id), kFive[static_cast<std::size_t>(id)]);
  std::map<std::string, int> draws;
  // 500 draws over five entries average 100 each with a standard deviation of about 9, so a
  // uniform draw stays well above the limit of 50.
  for (int i = 0; i < 500; ++i) ++draws[levels.Get(8)];
  EXPECT_EQ(draws.size(), kFive.size()) << "the same level number draws every entry over time";
  for (const auto& [entry, count] : draws) {
    EXPECT_NE(std::find(kFive.begin(), kFive.end(), entry), kFive.end()) << entry;
    EXPECT_GT(count, 50) << entry << " drawn about uniformly";
  }
}

TEST(LevelsCollectionTest, GetRandomDrawsEveryEntry) {
  LevelListWorld world(9);
  auto& levels = world.Load<LevelsCollection>(kPath, Collection(0, 0, kFive));
  std::set<std::string> seen;
  // With 200 uniform draws over five entries, the chance of leaving one out is negligible.
  for (int i = 0; i < 200; ++i) seen.insert(levels.GetRandom());
  EXPECT_EQ(seen, std::set<std::string>(kFive.begin(), kFive.end()));
}

TEST(LevelsCollectionTest, AnEmptyListLogsAndPlaysNothing) {
  // Covers the strategies 0 to 2; a value of 3 is refused at load, as the bad list rows below
  // show.
  for (int strategy = 0; strategy < 3; ++strategy) {
    LevelListWorld world;
    auto& levels = world.Load<LevelsCollection>(kPath, Collection(strategy, 0, {}));
    engine::log::ScopedLogCapture capture;
    levels.Init();
    EXPECT_EQ(capture.Count("<color=darkblue>LevelSpawner:</color> levels/collection.json"), 1);
    EXPECT_EQ(levels.Get(0), "");
    EXPECT_EQ(levels.Get(12), "");
    EXPECT_EQ(levels.GetRandom(), "");
    // One error comes from Init and three from the calls after it, so a list with no entries is
    // reported on use as well as on start.
    EXPECT_EQ(capture.Count("<color=darkblue>LevelSpawner:</color>"), 4) << "strategy " << strategy;
    for (const auto& m : capture.Messages()) EXPECT_EQ(m.level, engine::log::Level::Error) << m.text;
    EXPECT_EQ(levels.RandomShuffle(), nullptr);
  }
}

TEST(LevelsCollectionTest, ANegativeLevelNumberIsLoggedAndPlaysTheFirstLevel) {
  LevelListWorld world;
  auto& levels = world.Load<LevelsCollection>(kPath, Collection(kShuffled, 2, kFive));
  engine::log::ScopedLogCapture capture;
  // Asked without Init, so the fallback to the first entry does not depend on a shuffle having
  // been made.
  EXPECT_EQ(levels.Get(-4), kFive[0]);
  EXPECT_TRUE(capture.Contains("negative level number -4", engine::log::Level::Error));
}

// One faulty list: its JSON text, the JSON path the error must report and a piece of its message.
// The name becomes part of the test's name, so GoogleTest needs it unique and made of letters,
// digits or underscores.
struct BadList {
  const char* name;
  std::string text;
  std::string path;
  std::string fragment;
};
// Test names show the case, not its bytes (stable from build to build).
void PrintTo(const BadList& c, std::ostream* out) { *out << c.name; }

class BadLevelsCollectionTest : public ::testing::TestWithParam<BadList> {};

TEST_P(BadLevelsCollectionTest, FailsAtLoadNamingFileAndPath) {
  LevelListWorld world;
  // Caught by hand instead of with EXPECT_THROW, because the file, path and message of the error
  // are checked too.
  try {
    (void)world.Load<LevelsCollection>(kPath, GetParam().text);
    FAIL() << "loaded";
  } catch (const engine::content::ContentError& error) {
    EXPECT_EQ(error.File(), kPath);
    EXPECT_EQ(error.JsonPath(), GetParam().path);
    EXPECT_NE(std::string(error.what()).find(GetParam().fragment), std::string::npos) << error.what();
  }
}

// Each row has a single fault, so the reported path can point to one place only. Array positions
// count from 0, which makes the empty second entry /Levels/1.
INSTANTIATE_TEST_SUITE_P(Rows, BadLevelsCollectionTest,
                         ::testing::Values(BadList{"EmptyEntry",
                                                   Collection(0, 0, {"levels/a.json", "", "levels/c.json"}),
                                                   "/Levels/1", "may not be empty"},
                                           BadList{"NegativeShuffleStart", Collection(kShuffled, -1, {"levels/a.json"}),
                                                   "/_shuffleStartId", ">= 0"},
                                           BadList{"UnknownStrategy", Collection(3, 0, {"levels/a.json"}),
                                                   "/_overfillStrategy", "out of range"}),
                         [](const ::testing::TestParamInfo<BadList>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mh
