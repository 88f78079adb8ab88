// Reading authored fields into members: every kind of field, defaults for absent ones, asset
// names, and the reader used on its own.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/content/asset_database.h"
#include "platform/content/content_error.h"
#include "platform/content/content_types.h"
#include "platform/content/field_reader.h"
#include "platform/scene/engine.h"
#include "support/temp_assets.h"

namespace contenttest {
namespace {

// Registers the test types in its constructor, so "type": "Stats" is known before a test body
// loads its first file.
class FieldReaderTest : public ::testing::Test {
 protected:
  FieldReaderTest() { RegisterTestContent(engine.Registry()); }
  // Writes the file first and then loads it by the same path, which is relative to the temporary
  // root the engine was given.
  Stats& LoadStats(const std::string& path, const std::string& text) {
    assets.Write(path, text);
    return engine.Assets().Load<Stats>(path);
  }

  // Must stay declared before engine: members are built in this order, so Root() is ready when the
  // engine is constructed, and the engine is destroyed first.
  testsupport::TempAssets assets;
  engine::Engine engine{{assets.Root()}};
};

TEST_F(FieldReaderTest, EveryKindOfFieldIsReadIntoItsMember) {
  // The number forms vary: weight is an integer token read into a float, and 2e3 must arrive as
  // 2000. Element 2 is Earth, the last value below kElementCount. The second row leaves out its
  // weight.
  Stats& s = LoadStats("config/full.json", R"({
    "type": "Stats", "name": "Veteran",
    "level": -12, "weight": 3, "flying": true, "title": "Warden",
    "offset": [0.5, -1, 2e3],
    "ints": [1, 2, 3], "floats": [0.5, 2], "tags": [], "element": 2,
    "inner": {"depth": 9, "note": "deep"},
    "rows": [{"name": "a", "weight": 0.25}, {"name": "b"}]
  })");
  // Stats::ReadFields never asks for "name", so this value is set outside the type's own reading.
  EXPECT_EQ(s.Name(), "Veteran");
  EXPECT_EQ(s.Path(), "config/full.json");
  EXPECT_EQ(s.level, -12);
  EXPECT_FLOAT_EQ(s.weight, 3.f);
  EXPECT_TRUE(s.flying);
  EXPECT_EQ(s.title, "Warden");
  EXPECT_EQ(s.offset, (engine::Vec3{0.5f, -1, 2000}));
  EXPECT_EQ(s.ints, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(s.floats, (std::vector<float>{0.5f, 2}));
  EXPECT_TRUE(s.tags.empty()) << "an empty list replaces the default";
  EXPECT_EQ(s.element, Element::Earth);
  EXPECT_EQ(s.inner.depth, 9);
  EXPECT_EQ(s.inner.note, "deep");
  ASSERT_EQ(s.rows.size(), 2u);
  EXPECT_EQ(s.rows[0].name, "a");
  EXPECT_FLOAT_EQ(s.rows[0].weight, 0.25f);
  EXPECT_EQ(s.rows[1].name, "b");
  EXPECT_FLOAT_EQ(s.rows[1].weight, Row{}.weight) << "absent in a record: the default";
  EXPECT_EQ(s.loadedCalls, 1);
}

TEST_F(FieldReaderTest, AbsentFieldsKeepTheirDefaults) {
  // Never loaded, so it holds just the initialisers; the checks below follow along if a default in
  // Stats changes.
  const Stats defaults;
  // Each file sets one field; every other member must keep its default.
  struct Case {
    const char* field;
    // Spliced in after "type": "Stats", hence the leading comma. The level case becomes {"type":
    // "Stats", "level": 5}, and the empty one leaves only the type.
    const char* json;
  };
  const std::vector<Case> cases = {
      {"none", ""},
      {"level", R"(, "level": 5)"},
      {"title", R"(, "title": "x")"},
      {"inner", R"(, "inner": {"note": "only the note"})"},
      {"element", R"(, "element": 0)"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    // The counter gives each case its own file, partial0.json to partial4.json, so no case loads
    // the path of an earlier one.
    Stats& s =
        LoadStats("config/partial" + std::to_string(n++) + ".json", std::string(R"({"type": "Stats")") + c.json + "}");
    const std::string f = c.field;
    // The member a case sets is left out of the comparison; its new value is not checked here.
    if (f != "level") {
      EXPECT_EQ(s.level, defaults.level);
    }
    EXPECT_EQ(s.weight, defaults.weight);
    EXPECT_EQ(s.flying, defaults.flying);
    if (f != "title") {
      EXPECT_EQ(s.title, defaults.title);
    }
    EXPECT_EQ(s.offset, defaults.offset);
    EXPECT_EQ(s.ints, defaults.ints);
    EXPECT_EQ(s.floats, defaults.floats);
    EXPECT_EQ(s.tags, defaults.tags);
    if (f != "element") {
      EXPECT_EQ(s.element, defaults.element);
    }
    // Checked even in the inner case: a record that gives only the note must leave depth at 4
    // rather than reset the whole Inner.
    EXPECT_EQ(s.inner.depth, defaults.inner.depth);
    if (f != "inner") {
      EXPECT_EQ(s.inner.note, defaults.inner.note);
    }
    EXPECT_TRUE(s.rows.empty());
    EXPECT_FALSE(s.next);
    EXPECT_FALSE(s.link);
  }
}

TEST_F(FieldReaderTest, AnAssetIsNamedAfterItsFileUnlessItSaysOtherwise) {
  // The fallback name drops both the folder and the extension.
  EXPECT_EQ(LoadStats("config/goblin_chief.json", R"({"type": "Stats"})").Name(), "goblin_chief");
  EXPECT_EQ(LoadStats("config/troll.json", R"({"type": "Stats", "name": "Bridge Troll"})").Name(), "Bridge Troll");
}

TEST(FieldReaderAloneTest, ReadsAnObjectAndReportsFieldsNobodyAskedFor) {
  nlohmann::json node = nlohmann::json::parse(R"({"a": 1, "b": [1, 2, 3], "c": {"d": true}, "extra": 0})");
  // The file name and the "/rows/2" prefix do not affect which keys are found in node; they turn
  // up in the error below. The last argument is the load context, which plain values do not need.
  engine::content::FieldReader reader(node, "config/x.json", "/rows/2", nullptr);
  int a = 0;
  engine::Vec3 b;
  bool d = false;
  reader.Int("a", a);
  reader.Vector3("b", b);
  reader.Record("c", [&](engine::content::FieldReader& r) { r.Bool("d", d); });
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, (engine::Vec3{1, 2, 3}));
  EXPECT_TRUE(d);
  // Asking with Has does not count as reading: Finish still reports "extra" afterwards.
  EXPECT_TRUE(reader.Has("extra"));
  // Caught by hand instead of with EXPECT_THROW, because the error's file, path and message are
  // checked too.
  try {
    reader.Finish();
    ADD_FAILURE() << "the unread field was not reported";
  } catch (const engine::content::ContentError& error) {
    EXPECT_EQ(error.File(), "config/x.json");
    // The reader's prefix followed by the key: "/rows/2" and "extra".
    EXPECT_EQ(error.JsonPath(), "/rows/2/extra");
    EXPECT_EQ(std::string(error.what()), "config/x.json: /rows/2/extra: unknown field");
  }
  // Skip marks the key as dealt with, so the same reader can be finished again and now passes.
  reader.Skip("extra");
  EXPECT_NO_THROW(reader.Finish());
}

TEST(FieldReaderAloneTest, ReferencesNeedALoadContext) {
  nlohmann::json node = nlohmann::json::parse(R"({"r": {"asset": "config/a.json"}, "n": null})");
  engine::content::FieldReader reader(node, "f.json", "", nullptr);
  Ref<Stats> n = nullptr;
  reader.Reference("n", n);  // null needs nothing to resolve
  EXPECT_FALSE(n);
  Ref<Stats> r;
  // An asset reference has to be looked up, and with a null context that ends in an error instead
  // of a quietly null reference.
  EXPECT_THROW(reader.Reference("r", r), engine::content::ContentError);
}

TEST(FieldReaderAloneTest, IntegersOutsideThirtyTwoBitsAreRefused) {
  // The first two lie one past each end of the int range. 1e3 would fit as 1000, but the JSON
  // parser stores a number with an exponent as floating point, and Int refuses that.
  for (const char* text : {R"({"v": 2147483648})", R"({"v": -2147483649})", R"({"v": 1e3})"}) {
    SCOPED_TRACE(text);
    nlohmann::json node = nlohmann::json::parse(text);
    engine::content::FieldReader reader(node, "f.json", "", nullptr);
    int v = 0;
    EXPECT_THROW(reader.Int("v", v), engine::content::ContentError);
    // A refused value leaves the member as it was.
    EXPECT_EQ(v, 0);
  }
  // The exact limits are still accepted.
  nlohmann::json node = nlohmann::json::parse(R"({"max": 2147483647, "min": -2147483648})");
  engine::content::FieldReader reader(node, "f.json", "", nullptr);
  int max = 0, min = 0;
  reader.Int("max", max);
  reader.Int("min", min);
  EXPECT_EQ(max, 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int, and the minus sign is applied
  // only after the literal has its type.
  EXPECT_EQ(min, -2147483647 - 1);
}

}  // namespace
}  // namespace contenttest
