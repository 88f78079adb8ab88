// The shuffle on its own: cycles are permutations, a cycle never starts with the entry that ended
// the one before, asking again for the current position changes nothing, and the position
// survives a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "level_list_fixture.h"
#include "platform/log/log.h"
#include "platform/prefs/store.h"
#include "screens/levels/random_id_shuffle.h"

namespace mh {
namespace {

using leveltest::LevelListWorld;

std::vector<int> Sorted(std::vector<int> v) {
  std::sort(v.begin(), v.end());
  return v;
}

TEST(RandomIDShuffleTest, CyclesArePermutationsThatNeverRepeatAcrossTheirSeam) {
  for (unsigned long long seed : {1ull, 2ull, 7ull, 99ull, 123456789ull}) {
    // A count of 1 cannot keep the seam rule, as its only entry has to follow itself; hence the
    // count > 1 guard. With 2 entries the rule fixes the order for good: after 0, 1 the next cycle
    // must start with 0 again. Varied orders are therefore asked for only from 3 entries on.
    for (int count : {1, 2, 3, 5}) {
      LevelListWorld world(seed);
      RandomIDShuffle shuffle("test", count);
      std::vector<int> all(static_cast<std::size_t>(count));
      for (int i = 0; i < count; ++i) all[static_cast<std::size_t>(i)] = i;
      std::set<std::vector<int>> orders;
      int previousLast = -1;
      for (int cycle = 0; cycle < 200; ++cycle) {
        std::vector<int> played;
        // Positions run on without a break: with 3 entries, cycle 2 asks for 6, 7 and 8.
        for (int i = 0; i < count; ++i) played.push_back(shuffle.Get(cycle * count + i));
        ASSERT_EQ(Sorted(played), all) << "seed " << seed << " count " << count << " cycle " << cycle;
        if (count > 1 && cycle > 0) {
          ASSERT_NE(played.front(), previousLast) << "seed " << seed << " count " << count << " cycle " << cycle;
        }
        previousLast = played.back();
        orders.insert(played);
      }
      if (count >= 3) {
        EXPECT_GT(orders.size(), 2u) << "the cycles are shuffled, seed " << seed;
      }
    }
  }
}

TEST(RandomIDShuffleTest, AskingAgainForTheCurrentPositionKeepsItsEntry) {
  LevelListWorld world(3);
  RandomIDShuffle shuffle("again", 4);
  // With four entries, 0, 4 and 8 each open a cycle, where a repeated call could shuffle again; 9
  // lies inside the third. The jumps also skip positions in between.
  for (int id : {0, 4, 8, 9}) {
    const int first = shuffle.Get(id);
    const std::vector<int> order = shuffle.IDS();
    EXPECT_EQ(shuffle.Get(id), first) << "id " << id;
    EXPECT_EQ(shuffle.IDS(), order) << "no reshuffle at id " << id;
    EXPECT_EQ(shuffle.Current(), id);
  }
}

TEST(RandomIDShuffleTest, EveryGetCommitsThePositionAndItsEntry) {
  LevelListWorld world(5);
  RandomIDShuffle shuffle("keys", 3);
  const int entry = shuffle.Get(7);
  // The values are read from a reopened store, as a later run would find them. The default of -1
  // is no valid entry, so a missing key fails the check.
  auto saved = dynamic_cast<engine::prefs::MemoryStore&>(world.Engine().Prefs()).Reopen();
  EXPECT_EQ(saved->GetInt("M_LS_SHUFFLE_last_id_value_keys", -1), 7);
  EXPECT_EQ(saved->GetInt("M_LS_SHUFFLE_last_value_keys", -1), entry);
}

TEST(RandomIDShuffleTest, ARestartInTheMiddleOfACycleGivesTheSameEntryAgain) {
  for (unsigned long long seed : {1ull, 4ull, 17ull, 2024ull}) {
    // With five entries, 5 opens the second cycle, 6 and 7 lie inside it and 12 lies inside the
    // third.
    for (int stop : {5, 6, 7, 12}) {
      LevelListWorld world(seed);
      int entry = -1;
      {
        RandomIDShuffle shuffle("restart", 5);
        for (int id = 0; id <= stop; ++id) entry = shuffle.Get(id);
      }
      world.Restart(seed * 31 + 1);
      RandomIDShuffle again("restart", 5);
      EXPECT_EQ(again.Current(), stop);
      EXPECT_EQ(again.Get(stop), entry) << "seed " << seed << " stopped at " << stop;
      EXPECT_EQ(Sorted(again.IDS()), (std::vector<int>{0, 1, 2, 3, 4}));
    }
  }
}

TEST(RandomIDShuffleTest, AnInOrderStartPlaysTheFirstCycleInOrder) {
  LevelListWorld world(8);
  RandomIDShuffle shuffle("ordered", 4, RandomIDShuffle::FirstCycle::InOrder);
  for (int id = 0; id < 4; ++id) EXPECT_EQ(shuffle.Get(id), id);
  // 3 ended the ordered cycle, so the seam rule has to hold there too.
  EXPECT_NE(shuffle.Get(4), 3) << "the next cycle does not start with the entry that ended the ordered one";
}

TEST(RandomIDShuffleTest, AnEmptyShuffleLogsAndStoresNothing) {
  LevelListWorld world;
  engine::log::ScopedLogCapture capture;
  RandomIDShuffle shuffle("empty", 0);
  RandomIDShuffle negative("negative", -3);
  // -1 is no valid index, so a caller can tell it from an entry. Zero and negative counts behave
  // alike.
  EXPECT_EQ(shuffle.Get(0), -1);
  EXPECT_EQ(negative.Get(5), -1);
  EXPECT_TRUE(capture.Contains("<color=darkblue>LevelSpawner:</color>", engine::log::Level::Error));
  EXPECT_FALSE(world.Engine().Prefs().HasKey(shuffle.PositionKey()));
  EXPECT_FALSE(world.Engine().Prefs().HasKey(negative.ValueKey()));
}

}  // namespace
}  // namespace mh
