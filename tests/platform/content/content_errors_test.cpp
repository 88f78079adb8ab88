// Bad content: each error names the file and the JSON path of the fault exactly, and a scene that
// fails to load leaves nothing of itself behind.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/content/content_error.h"
#include "platform/content/content_types.h"
#include "platform/log/log.h"
#include "platform/scene/engine.h"
#include "support/temp_assets.h"

namespace contenttest {
namespace {

using engine::content::ContentError;

// Feeds the loader deliberately faulty scenes and assets and checks the file, the JSON path and
// part of the message of the resulting ContentError. Tables of cases supply the texts; for each
// case a test writes them to a fresh assets folder, starts a new engine, registers the test types
// and loads. A fault belongs to the file that contains it, so a scene that refers to a broken
// asset must be reported under the asset's name. After a failed scene load the tests also look at
// the engine itself, which has to be as it was before.
constexpr const char* kScene = "scenes/level.json";

// Files every case may refer to.
const std::map<std::string, std::string> kCommonFiles = {
    {"config/stats.json", R"({"type": "Stats", "level": 2})"},
    {"config/other.json", R"({"type": "OtherAsset"})"},
    {"config/broken.json", R"({"type": "Stats", "level": )"},
    {"config/unknown_type.json", R"({"type": "Spellbook"})"},
    {"config/bad_field.json", R"({"type": "Stats", "inner": {"depth": "deep"}})"},
    {"config/points_at_scene.json", R"({"type": "Stats", "link": {"ref": "a"}})"},
};

// One faulty scene and the error it must cause. The scene may be sound in itself and fail through
// one of the common files, in which case the expected file is not the scene.
struct ErrorCase {
  // Shown in the trace of a failing check, so that a failure inside the loop can be matched to its
  // case.
  const char* name;
  std::string scene;  // the text of scenes/level.json
  std::string file;   // expected in the error
  // Steps from the top of the document to the fault, with list positions counted from 0:
  // "/objects/1/colour" is the field colour of the second object. Empty stands for the document as
  // a whole, as when the text cannot be parsed.
  std::string path;
  // A piece of the message that must appear somewhere in it; the rest of the wording is left free.
  std::string fragment;
};

// A scene whose object "a" has one component: `component` is the text inside its braces.
std::string OneComponent(const std::string& component, const std::string& more = "") {
  // `more` is pasted straight after object "a" inside the objects list, so it has to bring its own
  // leading comma, as in `, {"id": "b"}`. The braces and brackets closed here match those opened
  // on the left; a miscount would turn each case built on this into a "not valid JSON" error.
  return R"({"objects": [{"id": "a", "components": [{)" + component + R"(}]})" + more + "]}";
}
// The type is followed by a comma, so `fields` may not be empty. Holder(R"("count": 2.5)") yields
// a component reading {"type": "Holder", "count": 2.5}.
std::string Holder(const std::string& fields, const std::string& more = "") {
  return OneComponent(R"("type": "Holder", )" + fields, more);
}

// Where OneComponent puts its component: the first one of the first object. Cases add the faulty
// field to it, so "count" is expected at /objects/0/components/0/count.
const std::string kHolder = "/objects/0/components/0";

// The cases run from the outside in: the document, its objects, component types, fields,
// references to objects and finally references to assets. Each one has a single fault, so that the
// expected path is unambiguous. For a list the path ends in the index of the bad element, as in
// /ints/2 for the third integer. In the asset group the expected file changes: a wrong type, a
// missing file or a forbidden path is the scene's fault at the referring field, while bad text
// inside the asset is reported with the asset's file and a path that starts anew there.
std::vector<ErrorCase> SceneCases() {
  return {
      // The file itself.
      {"bad JSON", R"({"objects": [)", kScene, "", "not valid JSON"},
      {"not an object", R"([1, 2])", kScene, "", "expected a JSON object"},
      {"unknown top-level field", R"({"objects": [], "lights": 1})", kScene, "/lights", "unknown field"},
      {"objects not a list", R"({"objects": {}})", kScene, "/objects", "expected an array"},
      // Objects.
      {"unknown object field", R"({"objects": [{"id": "a"}, {"id": "b", "colour": "red"}]})", kScene,
       "/objects/1/colour", "unknown field"},
      {"duplicate id", R"({"objects": [{"id": "a"}, {"id": "a"}]})", kScene, "/objects/1/id",
       "duplicate object id \"a\""},
      {"unknown parent", R"({"objects": [{"id": "a", "parent": "nowhere"}]})", kScene, "/objects/0/parent",
       "no object with id \"nowhere\""},
      {"position not a vector", R"({"objects": [{"id": "a", "position": [1, 2]}]})", kScene, "/objects/0/position",
       "expected [x, y, z]"},
      {"active not a bool", R"({"objects": [{"id": "a", "active": "yes"}]})", kScene, "/objects/0/active",
       "expected true or false"},
      {"components not a list", R"({"objects": [{"id": "a", "components": {}}]})", kScene, "/objects/0/components",
       "expected an array of components"},
      // Component types.
      {"unknown component type",
       R"({"objects": [{"id": "a"}, {"id": "b", "components": [{"type": "Marker"}, {"type": "Catapult"}]}]})", kScene,
       "/objects/1/components/1/type", "unknown component type \"Catapult\""},
      {"component without a type", OneComponent(R"("label": "x")"), kScene, kHolder + "/type",
       "expected the component's type name"},
      {"an asset type as a component", OneComponent(R"("type": "Stats")"), kScene, kHolder + "/type",
       "unknown component type \"Stats\""},
      // Fields.
      {"unknown component field", OneComponent(R"("type": "Marker", "lable": "x")"), kScene, kHolder + "/lable",
       "unknown field"},
      {"string for an int", Holder(R"("count": "three")"), kScene, kHolder + "/count", "expected an integer"},
      {"fraction for an int", Holder(R"("count": 2.5)"), kScene, kHolder + "/count", "expected an integer"},
      {"bool for a float", Holder(R"("speed": true)"), kScene, kHolder + "/speed", "expected a number"},
      {"number for a bool", Holder(R"("on": 1)"), kScene, kHolder + "/on", "expected true or false"},
      {"number for a string", Holder(R"("text": 5)"), kScene, kHolder + "/text", "expected a string"},
      {"short vector", Holder(R"("offset": [1, 2])"), kScene, kHolder + "/offset", "expected [x, y, z]"},
      {"bad list element", Holder(R"("ints": [1, 2, "3"])"), kScene, kHolder + "/ints/2", "expected integers"},
      {"list not a list", Holder(R"("tags": "a,b")"), kScene, kHolder + "/tags", "expected an array of strings"},
      {"enum out of range", Holder(R"("element": 3)"), kScene, kHolder + "/element", "out of range: 3"},
      {"negative enum", Holder(R"("element": -1)"), kScene, kHolder + "/element", "out of range: -1"},
      {"nested record field", Holder(R"("inner": {"depth": "deep"})"), kScene, kHolder + "/inner/depth",
       "expected an integer"},
      {"unknown nested field", Holder(R"("inner": {"dpth": 1})"), kScene, kHolder + "/inner/dpth", "unknown field"},
      {"record not an object", Holder(R"("inner": 5)"), kScene, kHolder + "/inner", "expected a JSON object"},
      {"record list element", Holder(R"("rows": [{"name": "a"}, {"name": "b", "weight": "heavy"}])"), kScene,
       kHolder + "/rows/1/weight", "expected a number"},
      {"record list element not an object", Holder(R"("rows": [{"name": "a"}, 7])"), kScene, kHolder + "/rows/1",
       "expected a JSON object"},
      {"record list not a list", Holder(R"("rows": {"name": "a"})"), kScene, kHolder + "/rows",
       "expected an array of objects"},
      // References to objects.
      {"reference list not a list", Holder(R"("mixed": {"ref": "a"})"), kScene, kHolder + "/mixed",
       "expected an array of references"},
      {"not a reference", Holder(R"("object": "a")"), kScene, kHolder + "/object", "expected a reference"},
      {"reference with two keys", Holder(R"("object": {"ref": "a", "asset": "config/stats.json"})"), kScene,
       kHolder + "/object", "expected a reference"},
      {"missing ref target", Holder(R"("object": {"ref": "ghost"})"), kScene, kHolder + "/object",
       "no object with id \"ghost\""},
      {"missing ref target in a list", Holder(R"("mixed": [null, {"ref": "ghost"}])"), kScene, kHolder + "/mixed/1",
       "no object with id \"ghost\""},
      {"bad list reference", Holder(R"("mixed": [{"asset": "config/stats.json"}, 3])"), kScene, kHolder + "/mixed/1",
       "expected a reference"},
      {"component type the object lacks",
       Holder(R"("marker": {"ref": "b/Badge"})", R"(, {"id": "b", "components": [{"type": "Marker"}]})"), kScene,
       kHolder + "/marker", "object \"b\" has no Badge component"},
      {"component of the wrong type",
       Holder(R"("marker": {"ref": "b/Badge"})", R"(, {"id": "b", "components": [{"type": "Badge"}]})"), kScene,
       kHolder + "/marker", "Badge is not a Marker"},
      {"object without a component of the field's type", Holder(R"("marker": {"ref": "b"})", R"(, {"id": "b"})"),
       kScene, kHolder + "/marker", "object \"b\" has no component that is a Marker"},
      // References to assets: faults of the reference are the scene's, faults inside the asset the asset's.
      {"asset of the wrong type", Holder(R"("stats": {"asset": "config/other.json"})"), kScene, kHolder + "/stats",
       "asset config/other.json is a OtherAsset, expected Stats"},
      {"template for an asset", Holder(R"("stats": {"asset": "scenes/level.json"})"), kScene, kHolder + "/stats",
       "is a Template, expected Stats"},
      {"missing asset file", Holder(R"("stats": {"asset": "config/missing.json"})"), kScene, kHolder + "/stats",
       "config/missing.json"},
      {"asset path leaving the folder", Holder(R"("stats": {"asset": "../outside.json"})"), kScene, kHolder + "/stats",
       "may not leave the assets folder"},
      {"asset path leaving the folder midway", Holder(R"("stats": {"asset": "config/../../outside.json"})"), kScene,
       kHolder + "/stats", "may not leave the assets folder"},
      {"absolute asset path", Holder(R"("stats": {"asset": "/etc/hostname"})"), kScene, kHolder + "/stats",
       "relative to the assets folder"},
      {"asset with bad JSON", Holder(R"("stats": {"asset": "config/broken.json"})"), "config/broken.json", "",
       "not valid JSON"},
      {"asset of an unknown type", Holder(R"("stats": {"asset": "config/unknown_type.json"})"),
       "config/unknown_type.json", "/type", "unknown asset type \"Spellbook\""},
      {"bad field inside the asset", Holder(R"("stats": {"asset": "config/bad_field.json"})"), "config/bad_field.json",
       "/inner/depth", "expected an integer"},
      {"asset referring to a scene object", Holder(R"("stats": {"asset": "config/points_at_scene.json"})"),
       "config/points_at_scene.json", "/link", "an asset cannot refer to scene objects"},
  };
}

TEST(ContentErrorsTest, ABadSceneNamesTheFileAndTheJsonPathAndLeavesNothingBehind) {
  for (const ErrorCase& c : SceneCases()) {
    SCOPED_TRACE(c.name);
    // A new folder and engine for each case, so nothing loaded or left over by one case can affect
    // the next.
    testsupport::TempAssets assets;
    for (const auto& [path, text] : kCommonFiles) assets.Write(path, text);
    assets.Write(kScene, c.scene);
    // The engine finds scenes through this list, and index 0 below refers to its single entry.
    assets.Write("build_settings.json", std::string(R"({"scenes": [")") + kScene + R"("]})");
    engine::Engine engine({assets.Root()});
    // Has to come before the load, which looks up component and asset types by name in this
    // registry.
    RegisterTestContent(engine.Registry());
    try {
      engine.LoadSceneNow(0);
      // Records the failure without leaving the test, so the checks after the try block and the
      // remaining cases still run.
      ADD_FAILURE() << "loaded";
    } catch (const ContentError& error) {
      EXPECT_EQ(error.File(), c.file) << error.what();
      EXPECT_EQ(error.JsonPath(), c.path) << error.what();
      std::string what = error.what();
      // Searching backwards from position 0 can match only at the very start, so this demands a
      // prefix. For the case with "lights" it is "scenes/level.json: /lights: "; an empty path is
      // printed as "/".
      EXPECT_EQ(what.rfind(c.file + ": " + (c.path.empty() ? "/" : c.path) + ": ", 0), 0u) << what;
      EXPECT_NE(what.find(c.fragment), std::string::npos) << what;
    }
    // Checked from several sides, because objects are reachable in more than one way: through the
    // list of all objects, through the loaded scenes and through the scene of survivors. A
    // half-built scene left in one of them would be missed by looking at the others.
    EXPECT_TRUE(engine.AllObjects().empty());
    EXPECT_TRUE(engine.LoadedScenes().empty());
    EXPECT_TRUE(engine.SurvivorScene().RootObjects().empty());
    EXPECT_EQ(engine.ActiveScene(), nullptr);
  }
}

TEST(ContentErrorsTest, AFailedSceneWakesNothingAndLeavesTheOtherScenesAsTheyWere) {
  // The fault is found only when references are resolved, after every object has been built.
  testsupport::TempAssets assets;
  assets.Write("scenes/good.json",
               R"({"objects": [{"id": "keep", "components": [{"type": "Marker", "label": "k"}]}]})");
  // Objects "a" and "b" are sound, including the parent link and the reference from b to a; the
  // one fault is the unknown id "nobody" in the last object. "a" also asks to be kept across
  // loads, which must not let it outlive the failure.
  assets.Write("scenes/bad.json", R"({"objects": [
    {"id": "a", "keepOnLoad": true, "components": [{"type": "Marker"}]},
    {"id": "b", "parent": "a", "components": [{"type": "Holder", "object": {"ref": "a"}}]},
    {"id": "c", "components": [{"type": "Holder", "marker": {"ref": "nobody"}}]}
  ]})");
  assets.Write("build_settings.json", R"({"scenes": ["scenes/good.json", "scenes/bad.json"]})");
  engine::Engine engine({assets.Root()});
  RegisterTestContent(engine.Registry());
  engine::Scene& good = engine.LoadSceneNow(0);
  // A copy of the list taken before the failing load, so the comparison below covers the identity
  // and the order of the objects, not just their number.
  const std::vector<engine::SceneObject*> before = engine.AllObjects();
  // Additive, so the good scene is meant to stay loaded next to the new one, and whatever is
  // missing afterwards was lost through the failure.
  EXPECT_THROW(engine.LoadSceneNow(1, engine::LoadSceneMode::Additive), ContentError);
  EXPECT_EQ(engine.AllObjects(), before);
  EXPECT_EQ(engine.LoadedScenes(), std::vector<engine::Scene*>{&good});
  EXPECT_EQ(engine.ActiveScene(), &good);
  EXPECT_TRUE(engine.SurvivorScene().RootObjects().empty()) << "a keepOnLoad object of a failed scene does not survive";
}

TEST(ContentErrorsTest, BadAssetFilesNameTheFileAndTheJsonPath) {
  // Needs no expected file, unlike ErrorCase: the text is written to config/thing.json each time,
  // and the error must name that file.
  struct Case {
    const char* name;
    std::string text;
    std::string path;
    std::string fragment;
  };
  // The number cases at the end fail at different stages. 1e400 does not fit a double, so parsing
  // itself fails and no path is known. 1e300 fits a double but not a float, whose largest value is
  // about 3.4e38, so the field's reader refuses it and can name /weight; -1e39 and 1e39 fail in
  // the same way inside a vector and a list. 18446744073709551615 is 2^64 - 1, a valid JSON
  // integer that is far too big for an int.
  const std::vector<Case> cases = {
      {"bad JSON", R"({"type": "Stats",)", "", "not valid JSON"},
      {"not an object", R"("Stats")", "", "expected a JSON object"},
      {"no type", R"({"level": 1})", "/type", "expected the asset's type name"},
      {"type not a string", R"({"type": 3})", "/type", "expected the asset's type name"},
      {"unknown type", R"({"type": "Grimoire"})", "/type", "unknown asset type \"Grimoire\""},
      {"a component type", R"({"type": "Marker"})", "/type", "unknown asset type \"Marker\""},
      {"unknown field", R"({"type": "Stats", "levle": 1})", "/levle", "unknown field"},
      {"name not a string", R"({"type": "Stats", "name": 1})", "/name", "expected a string"},
      {"record list element", R"({"type": "Stats", "rows": [{"name": 1}]})", "/rows/0/name", "expected a string"},
      {"reference to a missing asset", R"({"type": "Stats", "next": {"asset": "config/none.json"}})", "/next",
       "config/none.json"},
      // Numbers no field can hold: named where they are, never escaping as the parser's own fault.
      {"a number beyond a double", R"({"type": "Stats", "weight": 1e400})", "", "number overflow"},
      {"a float beyond a float", R"({"type": "Stats", "weight": 1e300})", "/weight", "out of range for a float"},
      {"a vector beyond a float", R"({"type": "Stats", "offset": [0, -1e39, 0]})", "/offset", "[x, y, z]"},
      {"a float list beyond a float", R"({"type": "Stats", "floats": [1, 1e39]})", "/floats/1", "float range"},
      {"an unsigned 64-bit integer", R"({"type": "Stats", "level": 18446744073709551615})", "/level", "out of range"},
      {"an int list beyond an int", R"({"type": "Stats", "ints": [1, 18446744073709551615]})", "/ints/1", "int range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempAssets assets;
    // The asset is loaded directly by its path, so these cases need neither a scene nor build
    // settings.
    assets.Write("config/thing.json", c.text);
    engine::Engine engine({assets.Root()});
    RegisterTestContent(engine.Registry());
    try {
      (void)engine.Assets().Load("config/thing.json");
      ADD_FAILURE() << "loaded";
    } catch (const ContentError& error) {
      EXPECT_EQ(error.File(), "config/thing.json") << error.what();
      EXPECT_EQ(error.JsonPath(), c.path) << error.what();
      EXPECT_NE(std::string(error.what()).find(c.fragment), std::string::npos) << error.what();
    }
    // A failed asset is not kept: loading it again fails again.
    EXPECT_THROW((void)engine.Assets().Load("config/thing.json"), ContentError);
  }
}

// A fault inside a referenced asset is that asset's, not the referencing file's.
TEST(ContentErrorsTest, AFaultInsideAReferencedAssetNamesThatAsset) {
  // One fault is found while reading a field and the other while parsing the text. Both have to
  // name the inner file, although the load was started for the outer one.
  for (const char* inner : {R"({"type": "Stats", "level": "high"})", R"({"type": "Stats", "weight": 1e400})"}) {
    SCOPED_TRACE(inner);
    testsupport::TempAssets assets;
    // The outer file is sound apart from what it points to, so an error that named it would be
    // blaming the wrong file.
    assets.Write("config/outer.json", R"({"type": "Stats", "next": {"asset": "config/inner.json"}})");
    assets.Write("config/inner.json", inner);
    engine::Engine engine({assets.Root()});
    RegisterTestContent(engine.Registry());
    try {
      (void)engine.Assets().Load("config/outer.json");
      ADD_FAILURE() << "loaded";
    } catch (const ContentError& error) {
      EXPECT_EQ(error.File(), "config/inner.json") << error.what();
    }
  }
}

TEST(ContentErrorsTest, AssetPathsOutsideTheAssetsFolderAreRefused) {
  testsupport::TempAssets assets;
  assets.Write("inside/a.json", R"({"type": "Stats"})");
  // The engine's root is the subfolder, so the temporary folder around it counts as outside, even
  // though the test can write there.
  engine::Engine engine({assets.Root() / "inside"});
  RegisterTestContent(engine.Registry());
  // Except for the empty path, these lead to the existing a.json once they are resolved, so a
  // plain check for the file would accept them. They are refused because of how they are written:
  // two climb out of the root before coming back, and the last is absolute.
  for (const std::string& path : std::vector<std::string>{"../inside/a.json", "x/../../inside/a.json", "",
                                                          (assets.Root() / "inside/a.json").string()}) {
    SCOPED_TRACE(path);
    // Exists answers false for a forbidden path instead of throwing; Load is the one that reports
    // it.
    EXPECT_FALSE(engine.Assets().Exists(path));
    try {
      (void)engine.Assets().Load(path);
      ADD_FAILURE() << "loaded";
    } catch (const ContentError& error) {
      // The error repeats the path exactly as it was passed in, not a resolved form. With no
      // document read, there is no JSON path to give.
      EXPECT_EQ(error.File(), path);
      EXPECT_EQ(error.JsonPath(), "");
    }
  }
  // The same file by its proper relative path is found, so the refusals above were not caused by a
  // missing file.
  EXPECT_TRUE(engine.Assets().Exists("a.json"));
}

TEST(ContentErrorsTest, LoadingAnAssetAsTheWrongTypeIsAContentError) {
  testsupport::TempAssets assets;
  // The file is valid in itself; the fault lies in the type the caller asks for.
  assets.Write("config/other.json", R"({"type": "OtherAsset"})");
  engine::Engine engine({assets.Root()});
  RegisterTestContent(engine.Registry());
  try {
    (void)engine.Assets().Load<Stats>("config/other.json");
    ADD_FAILURE() << "loaded";
  } catch (const ContentError& error) {
    EXPECT_EQ(error.File(), "config/other.json");
    // The message must give both the type found and the type wanted, so that a reader can see
    // which side to change.
    EXPECT_NE(std::string(error.what()).find("OtherAsset"), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("Stats"), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace contenttest
