// Objects read from a file: their names, ids, pose, hierarchy and active flag, and the rule that
// the whole file stands (fields and references) before any object wakes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/content/content_types.h"
#include "platform/scene/engine.h"
#include "support/temp_assets.h"

namespace contenttest {
namespace {

// Writes small JSON scenes into a temporary asset folder, loads them with a real engine and checks
// the objects that come out. A test passes its scene to Load, then finds objects with Named and
// reads their state. Waking is observed through g_journal: the fixture points it at its own
// journal, an Inspector adds a line as it wakes, and the test compares the lines. The pointer is
// null outside a fixture's life.
std::vector<std::string>* g_journal = nullptr;

// Notes, as it wakes, what its reference shows: the file must be fully read by then.
class Inspector : public engine::Component {
 public:
  Ref<Marker> target;
  void ReadFields(FieldReader& reader) override { reader.Reference("target", target); }

 protected:
  void Awake() override {
    // The label belongs to a component of another object, so the line comes out right only if that
    // object was built, its fields read and this reference filled before the first Awake.
    std::string seen = target ? "sees " + target->label : "sees nothing";
    if (g_journal) g_journal->push_back(Owner().Name() + " " + seen);
  }
};

// Destroys another object of the file, at once, as it wakes.
class Wrecker : public engine::Component {
 public:
  Ref<engine::SceneObject> victim;
  void ReadFields(FieldReader& reader) override { reader.Reference("victim", victim); }

 protected:
  void Awake() override {
    // The victim goes inside this call, while the load is still waking objects, so the load meets
    // an object that is gone when its turn comes.
    if (victim) GetEngine().DestroyImmediate(*victim);
  }
};

class ObjectBuilderTest : public ::testing::Test {
 protected:
  ObjectBuilderTest() {
    // Awake runs inside Load, so the journal must be in place before a test loads anything.
    g_journal = &journal;
    RegisterTestContent(engine.Registry());
    // The string is the "type" a scene file uses to ask for this component, so it must be
    // registered before the file is read.
    engine.Registry().RegisterComponent<Inspector>("Inspector");
    engine.Registry().RegisterComponent<Wrecker>("Wrecker");
  }
  ~ObjectBuilderTest() override { g_journal = nullptr; }
  engine::Scene& Load(const std::string& text) {
    // The text becomes the one scene of the build list, which is why index 0 loads it.
    assets.Write("scenes/level.json", text);
    assets.Write("build_settings.json", R"({"scenes": ["scenes/level.json"]})");
    return engine.LoadSceneNow(0);
  }
  // Takes the first object with the name, inactive ones included, and throws when there is none,
  // so that a wrong name fails the test at once.
  engine::SceneObject& Named(const std::string& name) {
    for (engine::SceneObject* o : engine.AllObjects())
      if (o->Name() == name) return *o;
    throw std::runtime_error("no object " + name);
  }
  static std::vector<std::string> Names(const std::vector<engine::Transform*>& list) {
    std::vector<std::string> out;
    for (const engine::Transform* t : list) out.push_back(t->Object().Name());
    return out;
  }

  // Members are destroyed in reverse order, so the engine goes first, while the asset folder and
  // the journal still exist; the engine also needs the folder's root to be built.
  std::vector<std::string> journal;
  testsupport::TempAssets assets;
  engine::Engine engine{{assets.Root()}};
};

TEST_F(ObjectBuilderTest, NamesIdsAndPose) {
  engine::Scene& scene = Load(R"({"objects": [
    {"id": "gate", "name": "Main Gate", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2},
    {"name": "Tower", "scale": [1, 3, 1]},
    {},
    {"id": "post", "parent": "Tower", "components": [{"type": "Holder", "object": {"ref": "Tower"}, "any": {"ref": "g2/Holder"}}]},
    {"id": "g2", "parent": "gate", "components": [{"type": "Holder"}]}
  ]})");
  engine::SceneObject& gate = Named("Main Gate");
  engine::Transform& t = gate.GetTransform();
  EXPECT_EQ(t.LocalPosition(), (engine::Vec3{1, 2, 3}));
  // A quarter turn about y swings forward onto +x, giving about (1, 0, 0). The rotation leaves
  // small rounding errors, hence the tolerance.
  engine::Vec3 f = t.LocalRotation() * engine::Vec3::Forward();
  EXPECT_NEAR(f.x, 1, 1e-5);
  EXPECT_NEAR(f.z, 0, 1e-5);
  EXPECT_EQ(t.LocalScale(), (engine::Vec3{2, 2, 2})) << "a number is a uniform scale";
  EXPECT_EQ(Named("Tower").GetTransform().LocalScale(), (engine::Vec3{1, 3, 1}));
  EXPECT_EQ(Named("post").GetComponent<Holder>()->object.Get(), &Named("Tower"))
      << "the name is the id when none is given";
  // g2 stands after post in the file, so this reference can be filled only once the later object
  // has its component.
  EXPECT_EQ(Named("post").GetComponent<Holder>()->any.Get(), Named("g2").GetComponent<Holder>());
  EXPECT_EQ(Named("g2").GetTransform().Parent(), &t);
  EXPECT_EQ(gate.SourceId(), "gate");
  // An object with neither id nor name still gets one, and a default pose.
  ASSERT_EQ(scene.RootObjects().size(), 3u);
  // Roots keep file order, and post and g2 are children, so index 2 is the empty {} after the gate
  // and the tower.
  engine::SceneObject& anonymous = *scene.RootObjects()[2];
  EXPECT_FALSE(anonymous.Name().empty());
  EXPECT_EQ(anonymous.GetTransform().LocalPosition(), engine::Vec3::Zero());
  EXPECT_EQ(anonymous.GetTransform().LocalScale(), engine::Vec3::One());
}

TEST_F(ObjectBuilderTest, ChildrenFollowFileOrderWhereverTheirParentIs) {
  Load(R"({"objects": [
    {"id": "c", "parent": "root"},
    {"id": "root"},
    {"id": "a", "parent": "root"},
    {"id": "a1", "parent": "a", "position": [0, 1, 0]},
    {"id": "b", "parent": "root"}
  ]})");
  engine::Transform& root = Named("root").GetTransform();
  // c is listed before its parent, so linking objects while reading them one by one would not find
  // root yet. a1 is missing here because it hangs under a.
  EXPECT_EQ(Names(root.Children()), (std::vector<std::string>{"c", "a", "b"}));
  // The path starts below root and leaves out root's own name.
  EXPECT_EQ(root.Find("a/a1"), &Named("a1").GetTransform());
  EXPECT_EQ(engine.ActiveScene()->RootObjects(), std::vector<engine::SceneObject*>{&Named("root")});
}

TEST_F(ObjectBuilderTest, TheWholeFileStandsBeforeAnyObjectWakes) {
  Load(R"({"objects": [
    {"id": "early", "components": [{"type": "Inspector", "target": {"ref": "late"}}]},
    {"id": "late", "components": [{"type": "Marker", "label": "the late one"}]}
  ]})");
  EXPECT_EQ(journal, std::vector<std::string>{"early sees the late one"});
}

TEST_F(ObjectBuilderTest, AnObjectDestroyedByAnEarlierOneAsItWakesIsNotWokenAfterwards) {
  Load(R"({"objects": [
    {"id": "wrecker", "components": [{"type": "Wrecker", "victim": {"ref": "victim"}}]},
    {"id": "victim", "components": [{"type": "Inspector"}]},
    {"id": "victimChild", "parent": "victim", "components": [{"type": "Inspector"}]},
    {"id": "after", "components": [{"type": "Inspector"}]}
  ]})");
  // victim and victimChild would each have written a line had they woken; a Wrecker writes none.
  EXPECT_EQ(journal, std::vector<std::string>{"after sees nothing"});
  // Four objects less the victim and its child, which goes with its parent.
  EXPECT_EQ(engine.AllObjects().size(), 2u);
}

TEST_F(ObjectBuilderTest, InactiveObjectsAndTheirChildrenWakeWhenActivated) {
  Load(R"({"objects": [
    {"id": "sleeper", "active": false, "components": [{"type": "Inspector"}]},
    {"id": "dreamer", "parent": "sleeper", "components": [{"type": "Inspector"}]},
    {"id": "awake", "components": [{"type": "Inspector"}]}
  ]})");
  EXPECT_EQ(journal, std::vector<std::string>{"awake sees nothing"});
  EXPECT_FALSE(Named("sleeper").ActiveSelf());
  // The child's own flag is untouched by its parent; the parent's flag counts only in
  // ActiveInHierarchy.
  EXPECT_TRUE(Named("dreamer").ActiveSelf());
  EXPECT_FALSE(Named("dreamer").ActiveInHierarchy());
  // Both wake within this call, parent before child, and "awake" adds no second line.
  Named("sleeper").SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"awake sees nothing", "sleeper sees nothing", "dreamer sees nothing"}));
}

}  // namespace
}  // namespace contenttest
