// Resources loaded synchronously from folders under the assets folder: one by path (the shared
// instance, typed), or every asset of a type under a folder in path order, other kinds skipped
// and bad files logged and skipped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/streaming/asset_streaming.h"
#include "streaming_assets.h"

namespace streamingtest {
namespace {

using engine::streaming::AssetStreaming;

// Fills a "data" folder with a mix of assets and loads from it through AssetStreaming without
// running a frame. LoadResource returns one asset, or null with a logged error, and
// LoadAllResources returns whatever of the asked type it finds, subfolders included. Both hand out
// the asset database's own objects, so the tests compare pointers to show sharing. The log
// captures tell which files were complained about and which were passed over silently.
class ResourceFolderTest : public StreamingTest {
 protected:
  ResourceFolderTest() {
    // Written before "a_tuning.json" so that the order expected later cannot come from the order
    // of writing.
    assets.Write("data/b_tuning.json", R"({"type": "Tuning", "speed": 2})");
    assets.Write("data/a_tuning.json", R"({"type": "Tuning", "speed": 1})");
    assets.Write("data/deep/c_tuning.json", R"({"type": "Tuning", "speed": 3})");
    assets.Write("data/palette.json", R"({"type": "Palette", "colour": "ember"})");
    assets.Write("data/spark.json", LevelJson("spark", {}));
    assets.Write("data/notes.txt", "not an asset");
    assets.Write("data/z_broken.json", R"({"type": "Tuning", "speed": )");
    assets.Write("data/y_unknown.json", R"({"type": "Nobody"})");
  }
  AssetStreaming& Streaming() { return E().Extension<AssetStreaming>(); }
  template <class T>
  static std::vector<std::string> Paths(const std::vector<T*>& list) {
    std::vector<std::string> out;
    for (const T* item : list) out.push_back(item->Path());
    return out;
  }
};

TEST_F(ResourceFolderTest, OneResourceIsTheDatabasesSharedInstanceWithOrWithoutItsExtension) {
  Tuning* tuning = Streaming().LoadResource<Tuning>("config/tuning");
  ASSERT_NE(tuning, nullptr);
  EXPECT_FLOAT_EQ(tuning->speed, 2.5f);
  // Both spellings must reach one object. If the extension were added after the lookup, two copies
  // of the tuning could exist side by side.
  EXPECT_EQ(tuning, Streaming().LoadResource<Tuning>("config/tuning.json"));
  EXPECT_EQ(tuning, &E().Assets().Load<Tuning>("config/tuning.json"));
  const engine::content::Template* level = Streaming().LoadResource<engine::content::Template>("levels/level_02");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(E().Instantiate(*level).front()->Name(), "l2_camp");
}

TEST_F(ResourceFolderTest, AMissingOrMistypedResourceIsNullAndLogged) {
  struct Case {
    const char* path;
    const char* fragment;
  };
  // Asking for one asset by path makes a wrong type an error. The same palette file is passed over
  // without a word when its whole folder is loaded for tunings.
  const Case cases[] = {
      {"config/missing", "cannot read the file"},
      {"data/palette", "expected a Tuning, found Palette"},
      {"data/z_broken", "not valid JSON"},
      {"../config/tuning", "may not leave"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    engine::log::ScopedLogCapture capture;
    EXPECT_EQ(Streaming().LoadResource<Tuning>(c.path), nullptr);
    EXPECT_TRUE(capture.Contains(c.fragment, engine::log::Level::Error));
  }
}

TEST_F(ResourceFolderTest, AFolderGivesEveryAssetOfTheTypeInPathOrder) {
  engine::log::ScopedLogCapture capture;
  std::vector<Tuning*> tunings = Streaming().LoadAllResources<Tuning>("data");
  // The order is by whole path, so the file in "data/deep" comes after "data/b_tuning.json".
  EXPECT_EQ(Paths(tunings),
            (std::vector<std::string>{"data/a_tuning.json", "data/b_tuning.json", "data/deep/c_tuning.json"}));
  ASSERT_EQ(tunings.size(), 3u);
  EXPECT_FLOAT_EQ(tunings[2]->speed, 3.f);
  EXPECT_EQ(tunings[0], Streaming().LoadResource<Tuning>("data/a_tuning")) << "the shared instances";
  // The bad files are named; files of other kinds are not complained about.
  EXPECT_TRUE(capture.Contains("data/z_broken.json", engine::log::Level::Error));
  // The unknown type is looked for by its name in the log, as this file parses well and fails only
  // on its "type".
  EXPECT_TRUE(capture.Contains("Nobody", engine::log::Level::Error));
  EXPECT_FALSE(capture.Contains("palette"));
  EXPECT_FALSE(capture.Contains("spark"));

  std::vector<engine::content::Template*> templates = Streaming().LoadAllResources<engine::content::Template>("data");
  EXPECT_EQ(Paths(templates), std::vector<std::string>{"data/spark.json"});
  // A trailing slash on the folder is accepted here, whereas a single address that ends in one is
  // refused.
  std::vector<Palette*> palettes = Streaming().LoadAllResources<Palette>("data/");
  ASSERT_EQ(palettes.size(), 1u);
  EXPECT_EQ(palettes[0]->colour, "ember");
}

TEST_F(ResourceFolderTest, AMissingOrOutsideFolderGivesNothing) {
  {
    engine::log::ScopedLogCapture capture;
    // A folder that is not there is only a warning, while one outside the assets folder is an
    // error. Both give an empty list, so callers can loop over the result without a check.
    EXPECT_TRUE(Streaming().LoadAllResources<Tuning>("nowhere").empty());
    EXPECT_TRUE(capture.Contains("nowhere", engine::log::Level::Warning));
  }
  {
    engine::log::ScopedLogCapture capture;
    EXPECT_TRUE(Streaming().LoadAllResources<Tuning>("../").empty());
    EXPECT_TRUE(capture.Contains("may not leave", engine::log::Level::Error));
  }
}

}  // namespace
}  // namespace streamingtest
