// The saved format of integer arrays, and how reading copes with whatever the store holds.
#include "services/prefs/preference_arrays.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/prefs/memory_store.h"

namespace mh {
namespace {

// Saves integer arrays through PreferenceArrays into a memory store and reads them back, from good
// values and from damaged ones. A block is a type byte followed by four bytes for each integer,
// kept as Base64 text. Reading has three outcomes besides success: an absent key gives the
// defaults silently, text that cannot be decoded is logged and also gives the defaults, and a
// decoded block of the wrong length or type is logged and reads empty, defaults or not.
struct FormatCase {
  std::vector<int> values;
  std::string text;
};

TEST(PreferenceArrays, ArraysAreStoredInTheSavedFormat) {
  // The four bytes of 0x12345678 all differ, so a change of byte order would show. The last row
  // holds the smallest and largest int; the cast is there because 0x80000000 is an unsigned
  // literal.
  const std::vector<FormatCase> cases = {
      {{1, 2, 3}, "AQEAAAACAAAAAwAAAA=="},
      {{-1}, "Af////8="},
      {{}, "AQ=="},
      {{0x12345678}, "AXhWNBI="},
      {{static_cast<int>(0x80000000u), 0x7fffffff}, "AQAAAID///9/"},
  };
  for (const FormatCase& c : cases) {
    engine::prefs::MemoryStore store;
    EXPECT_TRUE(PreferenceArrays::SetIntArray(store, "key", c.values));
    // Comparing the text as well as the round trip catches a change made to writer and reader
    // alike, which would make existing saves unreadable.
    EXPECT_EQ(store.GetString("key"), c.text);
    EXPECT_EQ(PreferenceArrays::GetIntArray(store, "key"), c.values) << c.text;
  }
}

TEST(PreferenceArrays, SettingDoesNotCommit) {
  engine::prefs::MemoryStore store;
  PreferenceArrays::SetIntArray(store, "costs", {5, 6});
  // Reopen shows what has been committed, so the key is missing here and present after Commit.
  EXPECT_FALSE(store.Reopen()->HasKey("costs"));
  store.Commit();
  EXPECT_EQ(PreferenceArrays::GetIntArray(*store.Reopen(), "costs"), (std::vector<int>{5, 6}));
}

TEST(PreferenceArrays, AbsentKeyGivesEmptyOrTheDefaults) {
  engine::prefs::MemoryStore store;
  engine::log::ScopedLogCapture log;
  EXPECT_TRUE(PreferenceArrays::GetIntArray(store, "missing").empty());
  // The arguments are the default value and then the count: -1, 5 gives five times -1, and a count
  // of 0 gives an empty array.
  EXPECT_EQ(PreferenceArrays::GetIntArray(store, "missing", -1, 5), (std::vector<int>(5, -1)));
  EXPECT_TRUE(PreferenceArrays::GetIntArray(store, "missing", 3, 0).empty());
  EXPECT_TRUE(log.Messages().empty());
}

TEST(PreferenceArrays, StoredArrayWinsOverTheDefaultsWhateverItsLength) {
  engine::prefs::MemoryStore store;
  PreferenceArrays::SetIntArray(store, "empty", {});
  PreferenceArrays::SetIntArray(store, "two", {7, 8});
  // A stored empty array is not an absent key, so the five defaults are not used. Nor is a shorter
  // array filled up to the count.
  EXPECT_TRUE(PreferenceArrays::GetIntArray(store, "empty", -1, 5).empty());
  EXPECT_EQ(PreferenceArrays::GetIntArray(store, "two", -1, 5), (std::vector<int>{7, 8}));
}

TEST(PreferenceArrays, BlockOfWrongLengthIsCorruptAndReadsEmpty) {
  engine::prefs::MemoryStore store;
  // Type byte plus 11 bytes.
  store.SetString("levels", PreferenceArrays::EncodeBase64(std::vector<std::uint8_t>(12, 1)));
  engine::log::ScopedLogCapture log;
  EXPECT_TRUE(PreferenceArrays::GetIntArray(store, "levels").empty());
  // The 11 bytes after the type are no multiple of four. The key exists and decodes, so the
  // defaults do not apply, unlike with undecodable text.
  EXPECT_TRUE(PreferenceArrays::GetIntArray(store, "levels", -1, 5).empty());
  // Each read reports the damage again: two reads, two messages.
  EXPECT_EQ(log.Count("Corrupt preference file for levels"), 2);
  EXPECT_TRUE(log.Contains("Corrupt preference file for levels", engine::log::Level::Error));

  // An empty text is valid Base64 for a block without even the type byte.
  store.SetString("levels", "");
  EXPECT_TRUE(PreferenceArrays::GetIntArray(store, "levels", -1, 5).empty());
  EXPECT_EQ(log.Count("Corrupt preference file for levels"), 3);
}

// The block has a valid length, one type byte and four of data, so the type alone makes it fail.
TEST(PreferenceArrays, BlockOfAnotherTypeIsReportedAndReadsEmpty) {
  engine::prefs::MemoryStore store;
  store.SetString("quests", PreferenceArrays::EncodeBase64({0, 0, 0, 128, 63}));  // a Float array
  engine::log::ScopedLogCapture log;
  EXPECT_TRUE(PreferenceArrays::GetIntArray(store, "quests").empty());
  EXPECT_TRUE(log.Contains("quests is not a Int32 array", engine::log::Level::Error));
}

// The game must start whatever the store holds: a value that cannot be decoded at all is reported
// and treated as if it were not there.
TEST(PreferenceArrays, UndecodableValueIsReportedAndReadsAsAbsent) {
  // Foreign characters, too little or too much padding, padding in the middle, and padding left
  // out: the last text is the format table's second one without its final sign.
  const std::vector<std::string> texts = {"not base64!", "AQ=", "A===", "AQ==AQ==", "AQ=A", "Af////8"};
  for (const std::string& text : texts) {
    engine::prefs::MemoryStore store;
    store.SetString("costs", text);
    // A new capture for each text, so the count of 2 below covers just its own two reads.
    engine::log::ScopedLogCapture log;
    EXPECT_TRUE(PreferenceArrays::GetIntArray(store, "costs").empty()) << text;
    EXPECT_EQ(PreferenceArrays::GetIntArray(store, "costs", -1, 3), (std::vector<int>(3, -1))) << text;
    EXPECT_EQ(log.Count("Corrupt preference file for costs"), 2) << text;
  }
  engine::prefs::MemoryStore store;
  // A number where text is expected is treated like undecodable text: one message, then the
  // defaults.
  store.SetInt("costs", 12);
  engine::log::ScopedLogCapture log;
  EXPECT_EQ(PreferenceArrays::GetIntArray(store, "costs", 0, 2), (std::vector<int>(2, 0)));
  EXPECT_EQ(log.Count("Corrupt preference file for costs"), 1);
}

TEST(PreferenceArrays, Base64ToleratesLineBreaksAndRoundTripsEveryByte) {
  EXPECT_EQ(PreferenceArrays::DecodeBase64("AQEA\nAAAC AAAA\r\nAwAAAA=="),
            PreferenceArrays::DecodeBase64("AQEAAAACAAAAAwAAAA=="));
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<std::uint8_t>(i));
  // The sizes are 0, 85, 170 and 255, which leave 0, 1, 2 and 0 bytes over when divided by three,
  // so each padding length occurs.
  for (std::size_t size = 0; size <= bytes.size(); size += 85) {
    std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_EQ(PreferenceArrays::DecodeBase64(PreferenceArrays::EncodeBase64(part)), part);
  }
}

}  // namespace
}  // namespace mh
