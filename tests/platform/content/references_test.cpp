// References in content: to objects of the same file by "id" or "id/Type", to assets by path,
// shared asset instances, and assets that refer to each other in a cycle.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/content/asset_database.h"
#include "platform/content/content_types.h"
#include "platform/scene/engine.h"
#include "support/temp_assets.h"

namespace contenttest {
namespace {

// Checks how "ref" and "asset" values in content files turn into live pointers. Scene tests write
// a level, load it and read the fields of its Holder components; asset tests go straight to the
// engine's asset database. The two meet in the identity checks, where an asset reached through a
// field must be the very instance that Load returns for its path. An asset is kept once read, so a
// test writes a file before the first load of its path, or clears the database and writes it
// again.
class ReferencesTest : public ::testing::Test {
 protected:
  ReferencesTest() {
    RegisterTestContent(engine.Registry());
    // Level 3 is what later tests read back to show that the field came from the file.
    assets.Write("config/stats.json", R"({"type": "Stats", "level": 3})");
    assets.Write("config/other.json", R"({"type": "OtherAsset"})");
  }
  engine::Scene& LoadScene(const std::string& text) {
    // The scene file is overwritten and listed as scene 0, so one test can load a text of its own
    // without touching the others.
    assets.Write("scenes/level.json", text);
    assets.Write("build_settings.json", R"({"scenes": ["scenes/level.json"]})");
    return engine.LoadSceneNow(0);
  }
  // Searches by name, not by id: the object with the id "keep" is found as "Keep". Where a file
  // gives no name, the id serves as one, as with "gate".
  engine::SceneObject& Object(const std::string& name) {
    for (engine::SceneObject* o : engine.AllObjects())
      if (o->Name() == name) return *o;
    throw std::runtime_error("no object " + name);
  }

  // Declared before the engine, which is built from its root and destroyed before the folder.
  testsupport::TempAssets assets;
  engine::Engine engine{{assets.Root()}};
};

TEST_F(ReferencesTest, ReferencesByIdByIdAndTypeAndByAssetPath) {
  LoadScene(R"({"objects": [
    {"id": "keep", "name": "Keep", "components": [
      {"type": "Marker", "label": "first"}, {"type": "Badge"}, {"type": "Marker", "label": "second"}]},
    {"id": "gate", "parent": "keep", "components": [{"type": "Holder",
      "object": {"ref": "keep"},
      "marker": {"ref": "keep"},
      "any": {"ref": "keep/Badge"},
      "stats": {"asset": "config/stats.json"},
      "mixed": [{"ref": "keep"}, {"asset": "config/other.json"}, null, {"ref": "later/Marker"}, {"ref": "gate/Holder"}]}]},
    {"id": "later", "components": [{"type": "Marker", "label": "later"}]},
    {"id": "blank", "components": [{"type": "Holder", "object": null, "marker": null}]}
  ]})");
  engine::SceneObject& keep = Object("Keep");
  engine::SceneObject& later = Object("later");
  Holder& h = *Object("gate").GetComponent<Holder>();

  EXPECT_EQ(h.object.Get(), &keep) << "an object field takes the object itself";
  // The same {"ref": "keep"} gave the object itself in the field above and gives a component here:
  // the type of the field decides.
  ASSERT_TRUE(h.marker);
  EXPECT_EQ(h.marker->label, "first") << "a component field takes the object's first component of its type";
  EXPECT_EQ(h.any.Get(), keep.GetComponent<Badge>()) << "id/Type picks the component by its content name";
  // Compares addresses, so an equal copy of the asset would not do.
  EXPECT_EQ(h.stats.Get(), &engine.Assets().Load<Stats>("config/stats.json"));
  EXPECT_EQ(h.stats->level, 3);

  // The null in the list keeps its place, so indexes here match the positions in the file.
  ASSERT_EQ(h.mixed.size(), 5u);
  EXPECT_EQ(h.mixed[0].Get(), &keep);
  // Load without a type gives the asset as its base class, enough to compare addresses.
  EXPECT_EQ(h.mixed[1].Get(), &engine.Assets().Load("config/other.json"));
  EXPECT_FALSE(h.mixed[2]);
  EXPECT_EQ(h.mixed[3].Get(), later.GetComponent<Marker>()) << "an object later in the file";
  EXPECT_EQ(h.mixed[4].Get(), &h) << "a component of its own object";

  // A null in the file is accepted and leaves the reference empty.
  Holder& blank = *Object("blank").GetComponent<Holder>();
  EXPECT_FALSE(blank.object);
  EXPECT_FALSE(blank.marker);
}

TEST_F(ReferencesTest, TheObjectAFieldPointsAtIsTheOneOfThisLoad) {
  // Loading the same scene twice (additively) gives two sets of objects, each referring within itself.
  assets.Write("scenes/level.json", R"({"objects": [
    {"id": "a", "components": [{"type": "Marker", "label": "a"}]},
    {"id": "b", "components": [{"type": "Holder", "marker": {"ref": "a"}}]}
  ]})");
  assets.Write("build_settings.json", R"({"scenes": ["scenes/level.json"]})");
  engine::Scene& first = engine.LoadSceneNow(0);
  // Added beside the first scene, so both are alive for the loop below.
  engine::Scene& second = engine.LoadSceneNow(0, engine::LoadSceneMode::Additive);
  for (engine::Scene* scene : {&first, &second}) {
    ASSERT_EQ(scene->RootObjects().size(), 2u);
    // Root objects keep file order: a is at 0 and b at 1.
    Holder& b = *scene->RootObjects()[1]->GetComponent<Holder>();
    // Both scenes hold an object with the id "a". A search over the whole engine could hand the
    // second b the first scene's marker.
    EXPECT_EQ(b.marker.Get(), scene->RootObjects()[0]->GetComponent<Marker>());
  }
}

TEST_F(ReferencesTest, AReferenceTurnsNullWhenItsTargetIsDestroyed) {
  LoadScene(R"({"objects": [
    {"id": "a", "components": [{"type": "Marker"}]},
    {"id": "b", "components": [{"type": "Holder", "object": {"ref": "a"}, "marker": {"ref": "a"}}]}
  ]})");
  Holder& b = *Object("b").GetComponent<Holder>();
  ASSERT_TRUE(b.object);
  engine.Destroy(Object("a"));
  // The checks follow a frame, so that a destruction put off until the frame's end has taken
  // place.
  engine.Frame(0.02f);
  EXPECT_FALSE(b.object);
  // A reference to a component empties as well when the object that owns it goes.
  EXPECT_FALSE(b.marker);
}

TEST_F(ReferencesTest, OneAssetPathGivesOneSharedInstance) {
  LoadScene(R"({"objects": [
    {"id": "a", "components": [{"type": "Holder", "stats": {"asset": "config/stats.json"}}]},
    {"id": "b", "components": [{"type": "Holder", "stats": {"asset": "config/stats.json"},
                               "mixed": [{"asset": "config/stats.json"}]}]}
  ]})");
  Stats& shared = engine.Assets().Load<Stats>("config/stats.json");
  EXPECT_EQ(Object("a").GetComponent<Holder>()->stats.Get(), &shared);
  EXPECT_EQ(Object("b").GetComponent<Holder>()->stats.Get(), &shared);
  EXPECT_EQ(Object("b").GetComponent<Holder>()->mixed[0].Get(), &shared);
  // The path was asked for four times by now: by three fields and by the Load above.
  EXPECT_EQ(shared.loadedCalls, 1) << "read once";
  // State put in the asset at run time is seen by every holder.
  shared.level = 40;
  // The file says 3, so 40 can only come from the shared instance.
  EXPECT_EQ(Object("a").GetComponent<Holder>()->stats->level, 40);
}

TEST_F(ReferencesTest, SpellingsOfOnePathGiveTheSameInstance) {
  Stats& plain = engine.Assets().Load<Stats>("config/stats.json");
  // Each spelling comes down to config/stats.json once "." and empty parts are dropped. Kept
  // apart, they would give separate copies, and a change to one would not show in the others.
  for (const char* spelling : {"./config/stats.json", "config//stats.json", "config/./stats.json"}) {
    SCOPED_TRACE(spelling);
    EXPECT_EQ(&engine.Assets().Load<Stats>(spelling), &plain);
  }
  EXPECT_EQ(plain.loadedCalls, 1);
}

TEST_F(ReferencesTest, AClearedDatabaseReadsAssetsAfresh) {
  Stats* first = &engine.Assets().Load<Stats>("config/stats.json");
  first->level = 99;
  // Neither the 99 set in memory nor the 3 read first may survive this; only the 5 written next is
  // right.
  engine.Assets().Clear();
  assets.Write("config/stats.json", R"({"type": "Stats", "level": 5})");
  Stats& again = engine.Assets().Load<Stats>("config/stats.json");
  // Checks the level and not the address, since a new instance may land where the old one was.
  EXPECT_EQ(again.level, 5);
}

TEST_F(ReferencesTest, AssetsReferringToEachOtherInACycleLoad) {
  assets.Write("config/a.json", R"({"type": "Stats", "level": 1, "next": {"asset": "config/b.json"}})");
  assets.Write("config/b.json", R"({"type": "Stats", "level": 2, "next": {"asset": "config/c.json"}})");
  assets.Write("config/c.json", R"({"type": "Stats", "level": 3, "next": {"asset": "config/a.json"},
                                     "link": {"asset": "config/c.json"}})");
  // Reading a asks for b, b asks for c, and c asks for a, which is not finished yet. The chain
  // ends only if the unfinished a can already be found by its path.
  Stats& a = engine.Assets().Load<Stats>("config/a.json");
  Stats& b = engine.Assets().Load<Stats>("config/b.json");
  Stats& c = engine.Assets().Load<Stats>("config/c.json");
  EXPECT_EQ(a.next.Get(), &b);
  EXPECT_EQ(b.next.Get(), &c);
  EXPECT_EQ(c.next.Get(), &a);
  EXPECT_EQ(c.link.Get(), &c) << "an asset may refer to itself";
  // c is wanted by b, by itself and by the Load above, and is still finished just once.
  for (Stats* s : {&a, &b, &c}) EXPECT_EQ(s->loadedCalls, 1);
  // Three steps lead from a through b and c back to a, whose level is 1.
  EXPECT_EQ(a.next->next->next->level, 1);
}

TEST_F(ReferencesTest, AFileOfObjectsIsATemplateAsset) {
  assets.Write("templates/t.json", R"({"objects": [{"id": "x"}]})");
  // The file names no "type"; its "objects" list is what makes it a template.
  engine::content::Asset& asset = engine.Assets().Load("templates/t.json");
  auto* templ = dynamic_cast<engine::content::Template*>(&asset);
  ASSERT_NE(templ, nullptr);
  // The name is the file name without folder and extension.
  EXPECT_EQ(templ->Name(), "t");
  EXPECT_TRUE(templ->Document()->contains("objects"));
  EXPECT_TRUE(engine.AllObjects().empty()) << "a template builds nothing until instantiated";
}

TEST_F(ReferencesTest, ListFolderGivesTheJsonFilesUnderAFolderInPathOrder) {
  // b is written before a, so the sorted result cannot come from the order of writing.
  assets.Write("config/waves/b.json", "{}");
  assets.Write("config/waves/a.json", "{}");
  assets.Write("config/waves/deep/c.json", "{}");
  assets.Write("config/waves/notes.txt", "x");
  // Subfolders are searched too, and the .txt file is left out. The paths start at the asset root,
  // so they can be passed to Load.
  EXPECT_EQ(engine.Assets().ListFolder("config/waves"),
            (std::vector<std::string>{"config/waves/a.json", "config/waves/b.json", "config/waves/deep/c.json"}));
  // A folder that does not exist gives an empty list, not an error.
  EXPECT_TRUE(engine.Assets().ListFolder("config/none").empty());
}

}  // namespace
}  // namespace contenttest
