// The saved records' JSON texts: exactly the texts the save format fixes, read back whatever
// another build or a damaged file left there.
#include <gtest/gtest.h>

#include <climits>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "economy/save_load/saved_data.h"

namespace mh {
namespace {

using DataExtensions::ToDeserialized;
using DataExtensions::ToJson;

// The two number lists are parallel: position by position, type 1 has 12 units and type 0 has 3.
// Type 1 comes first on purpose, so a writer that sorted the types would fail here.
TEST(SavedData, InventoriesAreWrittenCompactInFieldOrder) {
  SavedInventoryCollection collection;
  collection.items.push_back({"turret_inventory_0", {1, 0}, {12, 3}});
  EXPECT_EQ(ToJson(collection),
            R"({"items":[{"inventoryId":"turret_inventory_0","inventoryResourcesIds":[1,0],)"
            R"("resourceCountersInInventory":[12,3]}]})");
  // An empty collection still writes its items array, so it stays distinct from the empty text,
  // which reads back as nothing saved.
  EXPECT_EQ(ToJson(SavedInventoryCollection{}), R"({"items":[]})");
}

TEST(SavedData, OccupiedIdsAreWrittenCompactInFieldOrder) {
  OccupiedIdsList list;
  list.items.emplace_back("arcade_idle_mechanic:inventory_id:carrier", 2);
  EXPECT_EQ(ToJson(list), R"({"items":[{"inventoryIdKey":"arcade_idle_mechanic:inventory_id:carrier","maxOccupiedId":2}]})");
}

// The texts are written by hand: byte for byte what the JSON library dumps for the same records,
// escapes and extreme numbers included, and they read back.
TEST(SavedData, TextsAreWhatTheJsonLibraryWritesForAnyIdAndNumber) {
  // Each id needs different treatment: quotes, backslashes and control characters are escaped,
  // while the slash, \x7f and the UTF-8 letters go out as they are. The explicit length 9 keeps
  // the embedded nul and what follows it; without it the string would end after "nul".
  const std::string ids[] = {"",
                             "plain_0",
                             "quote\"and\\backslash",
                             "slash/and\x7f",
                             std::string("nul\0and\x01\x1f", 9),
                             "tab\tnew\nline\rfeed\fback\b",
                             "caf\xc3\xa9 \xe2\x82\xac"};
  for (const std::string& id : ids) {
    SCOPED_TRACE(id);
    SavedInventoryCollection collection;
    // Three types against two counters: the text layer keeps lists of unequal length as they are,
    // and pairing them is not its job.
    collection.items.push_back({id, {0, -1, INT_MAX}, {INT_MIN, 7}});
    // A second record brings in the comma between records and an empty list beside a filled one.
    collection.items.push_back({id + "b", {}, {3}});
    // ordered_json keeps the fields in the order they are added below, where the library's default
    // object type would sort them by name.
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (const SavedInventory& item : collection.items)
      items.push_back({{"inventoryId", item.inventoryId},
                       {"inventoryResourcesIds", item.inventoryResourcesIds},
                       {"resourceCountersInInventory", item.resourceCountersInInventory}});
    EXPECT_EQ(ToJson(collection), nlohmann::ordered_json({{"items", items}}).dump());
    EXPECT_EQ(ToDeserialized<SavedInventoryCollection>(ToJson(collection)), collection);

    OccupiedIdsList list;
    // The same id is added twice with different numbers, so the round trip also shows that
    // duplicates are neither merged nor dropped.
    list.items.emplace_back(id, INT_MIN);
    list.items.emplace_back(id, INT_MAX);
    // This hides the outer array of the same name until the end of the loop body; the loop itself
    // still walks the outer one.
    nlohmann::ordered_json ids = nlohmann::ordered_json::array();
    for (const MaxOccupiedId& item : list.items)
      ids.push_back({{"inventoryIdKey", item.inventoryIdKey}, {"maxOccupiedId", item.maxOccupiedId}});
    EXPECT_EQ(ToJson(list), nlohmann::ordered_json({{"items", ids}}).dump());
    EXPECT_EQ(ToDeserialized<OccupiedIdsList>(ToJson(list)), list);
  }
}

TEST(SavedData, TextsReadBackToTheSameRecords) {
  SavedInventoryCollection collection;
  // Type 0 has a counter of 0 and must come back as such, not be left out as an empty entry.
  collection.items.push_back({"a", {2, 0, 1}, {5, 0, 9}});
  collection.items.push_back({"b", {}, {}});
  EXPECT_EQ(ToDeserialized<SavedInventoryCollection>(ToJson(collection)), collection);

  OccupiedIdsList list;
  list.items.emplace_back("k", 0);
  list.items.emplace_back("l", 41);
  EXPECT_EQ(ToDeserialized<OccupiedIdsList>(ToJson(list)), list);
}

TEST(SavedData, EmptyTextIsNothingSavedAndNoError) {
  std::string error;
  // Both reads share one error string, so finding it empty at the end proves that neither reported
  // anything.
  EXPECT_FALSE(ToDeserialized<SavedInventoryCollection>("", &error).has_value());
  EXPECT_FALSE(ToDeserialized<OccupiedIdsList>("", &error).has_value());
  EXPECT_TRUE(error.empty());
}

TEST(SavedData, OtherBuildsTextsLoad) {
  // Unknown fields are ignored, absent ones keep their defaults, white space is fine.
  auto read = ToDeserialized<SavedInventoryCollection>(
      R"({ "version": 3, "items": [ { "inventoryId": "x", "extra": [1], "inventoryResourcesIds": [0] } ] })");
  ASSERT_TRUE(read.has_value());
  // The checks below index the first record, so a wrong count has to stop the test here.
  ASSERT_EQ(read->items.size(), 1u);
  EXPECT_EQ(read->items[0].inventoryId, "x");
  EXPECT_EQ(read->items[0].inventoryResourcesIds, std::vector<int>{0});
  EXPECT_TRUE(read->items[0].resourceCountersInInventory.empty());

  // An object without items is a valid, empty list and gives a value, unlike the empty text, which
  // gives none.
  auto empty = ToDeserialized<OccupiedIdsList>("{}");
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->items.empty());
}

struct BadText {
  const char* text;
  const char* why;  // a fragment of the reported reason
};
// Test names show the case, not its bytes (stable from build to build).
void PrintTo(const BadText& c, std::ostream* out) { *out << ::testing::PrintToString(std::string(c.text)); }

class SavedDataBadText : public ::testing::TestWithParam<BadText> {};

TEST_P(SavedDataBadText, GivesNothingAndSaysWhy) {
  std::string error;
  EXPECT_FALSE(ToDeserialized<SavedInventoryCollection>(GetParam().text, &error).has_value());
  EXPECT_NE(error.find(GetParam().why), std::string::npos) << error;
}

// "null" and "[1,2]" are valid JSON, so they pass the parser and fail on shape. Paths count from
// 0: in [1,"2"] the text is element 1. 4294967296 is 2^32 and would become 0 if cut to 32 bits;
// -2147483649 is one below the smallest int.
INSTANTIATE_TEST_SUITE_P(
    Cases, SavedDataBadText,
    ::testing::Values(BadText{"{\"items\":[{\"inventoryId\":\"a\"", "parse"}, BadText{"not json", "parse"},
                      BadText{"null", "the text is not an object"}, BadText{"[1,2]", "the text is not an object"},
                      BadText{R"({"items":5})", "/items is not an array"},
                      BadText{R"({"items":[7]})", "/items/0 is not an object"},
                      BadText{R"({"items":[{"inventoryId":3}]})", "/items/0/inventoryId is not a string"},
                      BadText{R"({"items":[{"inventoryResourcesIds":[1,"2"]}]})",
                              "/items/0/inventoryResourcesIds/1 is not an integer"},
                      BadText{R"({"items":[{"resourceCountersInInventory":[1.5]}]})", "is not an integer"},
                      BadText{R"({"items":[{"resourceCountersInInventory":[4294967296]}]})", "a 32-bit integer"},
                      BadText{R"({"items":[{"resourceCountersInInventory":[-2147483649]}]})", "a 32-bit integer"}));

// A number in quotes is refused, not converted, and one bad field gives up the whole list.
TEST(SavedData, BadOccupiedIdsGiveNothing) {
  std::string error;
  EXPECT_FALSE(ToDeserialized<OccupiedIdsList>(R"({"items":[{"maxOccupiedId":"2"}]})", &error).has_value());
  EXPECT_NE(error.find("/items/0/maxOccupiedId is not an integer"), std::string::npos) << error;
}

}  // namespace
}  // namespace mh
