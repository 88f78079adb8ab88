// The shared store logic (typed reads, pending changes, commit batches), through MemoryStore.
#include "platform/prefs/memory_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/log/log.h"

namespace engine::prefs {
namespace {

// Exercises the typed key/value store in memory: setters, getters with defaults, key listing, and
// the pending-change logic behind Commit. Sets and deletes show at once to reads on the same
// store, while Reopen gives a store holding just what successful commits wrote. Reopen is
// therefore the tests' view of the saved data, and WrittenBatches tells how many commits really
// wrote something. The frame test at the end adds BeginFrame and EndFrame, between which Commit
// only leaves a request for EndFrame to carry out.
TEST(PrefsMemoryStore, TypedValuesReadBackAndMissingKeysGiveTheDefault) {
  MemoryStore store;
  store.SetInt("level", 12);
  store.SetFloat("volume", 0.25f);
  store.SetString("name", "Corlith");

  EXPECT_EQ(store.GetInt("level"), 12);
  EXPECT_EQ(store.GetFloat("volume"), 0.25f);
  EXPECT_EQ(store.GetString("name"), "Corlith");
  EXPECT_EQ(store.GetInt("missing", 7), 7);
  EXPECT_EQ(store.GetFloat("missing", 1.5f), 1.5f);
  EXPECT_EQ(store.GetString("missing", "none"), "none");
  EXPECT_EQ(store.GetInt("missing"), 0);
  // Keys come back sorted, not in the order they were set: volume was set before name but is
  // listed after it.
  EXPECT_EQ(store.Keys(), (std::vector<std::string>{"level", "name", "volume"}));
}

TEST(PrefsMemoryStore, ReadingAnotherTypeGivesTheDefaultExceptIntAsFloat) {
  MemoryStore store;
  store.SetInt("i", 3);
  store.SetFloat("f", 2.75f);
  // Digits in a string are not parsed: GetInt on this key still gives -1, not 12.
  store.SetString("s", "12");

  struct Case {
    const char* key;
    int as_int;
    float as_float;
    const char* as_string;
  };
  // Defaults are -1 / -1.5 / "d": any value that is not the default was read across types.
  const Case cases[] = {
      {"i", 3, 3.f, "d"},
      {"f", -1, 2.75f, "d"},
      {"s", -1, -1.5f, "12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(store.GetInt(c.key, -1), c.as_int);
    EXPECT_EQ(store.GetFloat(c.key, -1.5f), c.as_float);
    EXPECT_EQ(store.GetString(c.key, "d"), c.as_string);
  }
}

TEST(PrefsMemoryStore, SettingAnotherTypeReplacesTheValueAndItsType) {
  MemoryStore store;
  store.SetInt("coins", 5);
  store.SetString("coins", "five");
  EXPECT_EQ(store.TypeOfKey("coins"), ValueType::String);
  // The int 5 is gone, not hidden behind the string, so an int read falls back to its default.
  EXPECT_EQ(store.GetInt("coins", -1), -1);
  EXPECT_EQ(store.GetString("coins"), "five");
  EXPECT_EQ(store.TypeOfKey("missing"), std::nullopt);
}

TEST(PrefsMemoryStore, NanIsRefusedWithOneLogLine) {
  MemoryStore store;
  store.SetFloat("speed", 2.f);
  log::ScopedLogCapture capture;
  store.SetFloat("speed", std::numeric_limits<float>::quiet_NaN());
  // A refused write leaves the earlier value in place rather than clearing the key.
  EXPECT_EQ(store.GetFloat("speed"), 2.f);
  EXPECT_EQ(capture.Count("speed"), 1);
}

TEST(PrefsMemoryStore, DeleteKeyAndDeleteAll) {
  MemoryStore store;
  store.SetInt("a", 1);
  store.SetInt("b", 2);
  store.DeleteKey("a");
  // Deleting an unknown key does nothing, and b is still there afterwards.
  store.DeleteKey("never-set");
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_TRUE(store.HasKey("b"));
  EXPECT_EQ(store.GetInt("a", -1), -1);
  store.DeleteAll();
  EXPECT_TRUE(store.Keys().empty());
  EXPECT_FALSE(store.HasKey("b"));
}

TEST(PrefsMemoryStore, OnlyCommittedChangesSurviveAReopen) {
  MemoryStore store;
  store.SetInt("kept", 1);
  store.SetInt("deleted", 2);
  ASSERT_TRUE(store.Commit());
  store.DeleteKey("deleted");
  store.SetInt("kept", 10);
  store.SetInt("added", 3);
  ASSERT_TRUE(store.Commit());
  // These two changes follow the last commit, so the reopened store must show kept as 10, not 99.
  store.SetInt("uncommitted", 4);
  store.SetInt("kept", 99);

  auto reopened = store.Reopen();
  EXPECT_EQ(reopened->Keys(), (std::vector<std::string>{"added", "kept"}));
  EXPECT_EQ(reopened->GetInt("kept"), 10);
  EXPECT_EQ(store.WrittenBatches(), 2);
}

TEST(PrefsMemoryStore, DeleteAllThenSetCommitsOnlyTheNewKeys) {
  MemoryStore store;
  store.SetInt("old", 1);
  ASSERT_TRUE(store.Commit());
  // The clear has to reach storage before the set that follows it; in the other order it would
  // wipe "new" as well.
  store.DeleteAll();
  store.SetInt("new", 2);
  ASSERT_TRUE(store.Commit());
  EXPECT_EQ(store.Reopen()->Keys(), std::vector<std::string>{"new"});
}

TEST(PrefsMemoryStore, FailedCommitKeepsEveryChangeForTheNextOne) {
  MemoryStore store;
  store.SetInt("old", 1);
  ASSERT_TRUE(store.Commit());
  store.DeleteAll();
  store.SetInt("a", 2);
  store.FailCommits(true);
  EXPECT_FALSE(store.Commit());
  EXPECT_TRUE(store.HasPendingChanges());
  EXPECT_EQ(store.Reopen()->Keys(), std::vector<std::string>{"old"});

  // This joins the changes kept from the failed commit. The clear, a and b then go out together,
  // which is why "old" disappears only now.
  store.SetInt("b", 3);
  store.FailCommits(false);
  EXPECT_TRUE(store.Commit());
  EXPECT_FALSE(store.HasPendingChanges());
  EXPECT_EQ(store.Reopen()->Keys(), (std::vector<std::string>{"a", "b"}));
}

TEST(PrefsMemoryStore, CommitWithNothingChangedWritesNoBatch) {
  MemoryStore store;
  EXPECT_TRUE(store.Commit());
  store.SetInt("a", 1);
  EXPECT_TRUE(store.Commit());
  EXPECT_TRUE(store.Commit());
  // Of the three commits only the middle one had a change to write; the empty ones still report
  // success.
  EXPECT_EQ(store.WrittenBatches(), 1);
}

}  // namespace
}  // namespace engine::prefs

namespace engine::prefs {
namespace {

// Commits asked for inside a frame become one batch at its end; outside a frame a commit is at once;
// the engine brackets every frame, however it ends.
TEST(PrefsFrameCommit, TheCommitsOfAFrameAreOneBatchAtItsEnd) {
  MemoryStore store;
  store.BeginFrame();
  store.SetInt("gift", 20);
  // Inside a frame, true means the request was accepted, not that anything is stored yet.
  EXPECT_TRUE(store.Commit());
  store.SetInt("paid", 1);
  store.Commit();
  EXPECT_EQ(store.WrittenBatches(), 0) << "nothing is written in the middle of the frame";
  EXPECT_FALSE(store.Reopen()->HasKey("gift"));
  EXPECT_TRUE(store.EndFrame());
  EXPECT_EQ(store.WrittenBatches(), 1);
  EXPECT_EQ(store.Reopen()->GetInt("gift"), 20);
  EXPECT_EQ(store.Reopen()->GetInt("paid"), 1);

  store.BeginFrame();
  store.SetInt("unasked", 3);
  store.EndFrame();
  EXPECT_FALSE(store.Reopen()->HasKey("unasked")) << "a frame commits only when asked to";

  store.SetInt("now", 4);
  store.Commit();
  EXPECT_EQ(store.Reopen()->GetInt("now"), 4) << "outside a frame, at once";
  // One batch came from the first frame and one from this last commit; the second frame wrote
  // none.
  EXPECT_EQ(store.WrittenBatches(), 2);
}

}  // namespace
}  // namespace engine::prefs
