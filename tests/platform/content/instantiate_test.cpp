// Copies: instances of a template refer within themselves; a copy of an object read from content
// is built from its authored state with its children, refers within the copy for the copied part
// and to the original instance for the rest.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/content/asset_database.h"
#include "platform/content/content_types.h"
#include "platform/scene/engine.h"
#include "support/temp_assets.h"

namespace contenttest {
namespace {

// Where Wakers write their lines; null turns recording off. It does not own the vector, so a test
// that points it at a local must reset it before that local goes away.
std::vector<std::string>* g_woken = nullptr;

// Notes, as it wakes, whether its reference points into its own copy.
class Waker : public engine::Component {
 public:
  Ref<Marker> target;
  void ReadFields(FieldReader& reader) override { reader.Reference("target", target); }

 protected:
  void Awake() override {
    // True only if the target's object lies below this one in the hierarchy. A null target stops
    // the test early and is logged as "other none".
    bool own = target && target->Owner().GetTransform().IsChildOf(GetTransform());
    // Reading the label here also shows that the target's fields were already filled in when this
    // component woke, as in "post: own lamp".
    if (g_woken) g_woken->push_back(Owner().Name() + (own ? ": own " : ": other ") + (target ? target->label : "none"));
  }
};

class InstantiateTest : public ::testing::Test {
 protected:
  InstantiateTest() {
    RegisterTestContent(engine.Registry());
    // Waker is defined in this file, so RegisterTestContent does not cover it.
    engine.Registry().RegisterComponent<Waker>("Waker");
    // Four objects under two roots, leader and mule. The references run both ways through the
    // file: leader names banner and scout before they appear, scout names leader after it, and
    // mule reaches across to a child of the other root.
    assets.Write("templates/squad.json", R"({"objects": [
      {"id": "leader", "components": [{"type": "Holder", "object": {"ref": "banner"}, "marker": {"ref": "scout"},
                                       "stats": {"asset": "config/stats.json"}}]},
      {"id": "banner", "parent": "leader", "position": [0, 2, 0]},
      {"id": "scout", "parent": "leader", "components": [{"type": "Marker", "label": "scout"},
                                                         {"type": "Holder", "object": {"ref": "leader"}}]},
      {"id": "mule", "position": [5, 0, 0], "components": [{"type": "Holder", "marker": {"ref": "scout"}}]}
    ]})");
    // The path must match the "stats" reference in the squad template, which loads this asset.
    assets.Write("config/stats.json", R"({"type": "Stats"})");
    // Laid out around turret. Its "object" points inside its own subtree, while "marker" and "any"
    // point outside, to base and flag. Barrel points back up at turret, and watcher points at it
    // from outside. A plain id is enough for a Marker field, while "flag/Badge" also names the
    // component's type.
    assets.Write("scenes/level.json", R"({"objects": [
      {"id": "base", "components": [{"type": "Marker", "label": "base"}]},
      {"id": "turret", "parent": "base", "position": [1, 0, 0], "components": [{"type": "Holder",
         "object": {"ref": "barrel"}, "marker": {"ref": "base"}, "any": {"ref": "flag/Badge"}, "count": 3}]},
      {"id": "barrel", "parent": "turret", "components": [{"type": "Holder", "object": {"ref": "turret"}}]},
      {"id": "sight", "parent": "barrel"},
      {"id": "flag", "components": [{"type": "Badge"}]},
      {"id": "watcher", "components": [{"type": "Holder", "object": {"ref": "turret"}}]}
    ]})");
    // Puts the level at index 0, which the tests pass to LoadSceneNow.
    assets.Write("build_settings.json", R"({"scenes": ["scenes/level.json"]})");
  }
  engine::content::Template& Squad() { return engine.Assets().Load<engine::content::Template>("templates/squad.json"); }
  // A root object of the loaded scene; those read from the file come before any copy.
  engine::SceneObject& Original(const std::string& name) {
    // Looks at roots only and takes the first match, so turret has to be reached through base with
    // Child. The order matters once a copy of the same name is also a root.
    for (engine::SceneObject* o : engine.ActiveScene()->RootObjects())
      if (o->Name() == name) return *o;
    throw std::runtime_error("no original " + name);
  }
  static engine::SceneObject& Child(engine::SceneObject& o, const std::string& path) {
    // Find accepts a path through several levels, such as "barrel/sight". Throwing on a miss ends
    // the test there instead of following a null pointer.
    engine::Transform* t = o.GetTransform().Find(path);
    if (!t) throw std::runtime_error("no child " + path);
    return t->Object();
  }

  // Declared before engine because the engine's initialiser calls Root() on it.
  testsupport::TempAssets assets;
  engine::Engine engine{{assets.Root()}};
};

TEST_F(InstantiateTest, TemplateCopiesReferToThemselves) {
  std::vector<engine::SceneObject*> first = engine.Instantiate(Squad());
  std::vector<engine::SceneObject*> second = engine.Instantiate(Squad());
  for (auto* copy : {&first, &second}) {
    // An ASSERT, so a short list ends the test before the indexing below runs past its end.
    ASSERT_EQ(copy->size(), 2u) << "the roots, in file order";
    engine::SceneObject& leader = *(*copy)[0];
    engine::SceneObject& mule = *(*copy)[1];
    EXPECT_EQ(leader.Name(), "leader");
    EXPECT_EQ(mule.Name(), "mule");
    engine::SceneObject& banner = Child(leader, "banner");
    engine::SceneObject& scout = Child(leader, "scout");
    Holder& h = *leader.GetComponent<Holder>();
    EXPECT_EQ(h.object.Get(), &banner);
    EXPECT_EQ(h.marker.Get(), scout.GetComponent<Marker>());
    EXPECT_EQ(scout.GetComponent<Holder>()->object.Get(), &leader);
    EXPECT_EQ(mule.GetComponent<Holder>()->marker.Get(), scout.GetComponent<Marker>()) << "across roots of one copy";
    EXPECT_EQ(banner.GetTransform().LocalPosition(), (engine::Vec3{0, 2, 0}));
  }
  // The loop above would also pass if both calls had returned the same objects; these two checks
  // rule that out.
  EXPECT_NE(first[0], second[0]);
  EXPECT_NE(first[0]->GetComponent<Holder>()->object.Get(), second[0]->GetComponent<Holder>()->object.Get());
  // Assets are not copied.
  EXPECT_EQ(first[0]->GetComponent<Holder>()->stats.Get(), second[0]->GetComponent<Holder>()->stats.Get());
  // Two copies of four objects each; the loaded template adds none to the count.
  EXPECT_EQ(engine.AllObjects().size(), 8u);
}

TEST_F(InstantiateTest, TemplateCopiesGoUnderTheGivenParentInTheActiveScene) {
  engine::Scene& scene = engine.LoadSceneNow(0);
  engine::SceneObject& anchor = engine.CreateObject("anchor");
  // Moved off the origin so that local and world positions differ: mule is authored at x = 5 and
  // ends up at 10 + 5 = 15.
  anchor.GetTransform().SetLocalPosition({10, 0, 0});
  std::vector<engine::SceneObject*> roots = engine.Instantiate(Squad(), &anchor.GetTransform());
  ASSERT_EQ(roots.size(), 2u);
  for (engine::SceneObject* root : roots) {
    EXPECT_EQ(root->GetTransform().Parent(), &anchor.GetTransform());
    EXPECT_EQ(root->GetScene(), &scene);
  }
  EXPECT_EQ(roots[1]->GetTransform().Position(), (engine::Vec3{15, 0, 0}))
      << "its authored pose is local to the parent";
}

TEST_F(InstantiateTest, CopiesWakeAsTheyAreMadeWithTheirReferencesInPlace) {
  // Lamp comes after post in the file and is its child, so post's reference must already reach an
  // object listed later by the time post wakes.
  assets.Write("templates/watch.json", R"({"objects": [
    {"id": "post", "components": [{"type": "Waker", "target": {"ref": "lamp"}}]},
    {"id": "lamp", "parent": "post", "components": [{"type": "Marker", "label": "lamp"}]}
  ]})");
  std::vector<std::string> woken;
  // Has to be set before Instantiate, since Awake runs during that call.
  g_woken = &woken;
  auto& templ = engine.Assets().Load<engine::content::Template>("templates/watch.json");
  engine::SceneObject& first = *engine.Instantiate(templ)[0];
  EXPECT_EQ(woken, std::vector<std::string>{"post: own lamp"});
  // Copies the instance, not the template. The new post logs "own" only if its target is the new
  // lamp below it; a reference still pointing at the first lamp would log "other".
  engine.Instantiate(first);
  EXPECT_EQ(woken, (std::vector<std::string>{"post: own lamp", "post: own lamp"}));
  // The vector is a local of this test, and a later Waker would otherwise write through a dangling
  // pointer.
  g_woken = nullptr;
}

TEST_F(InstantiateTest, ACopyOfASceneObjectRefersToItsOwnPartsAndToTheOriginalsOutsideIt) {
  engine.LoadSceneNow(0);
  engine::SceneObject& base = Original("base");
  engine::SceneObject& turret = Child(base, "turret");
  engine::SceneObject& barrel = Child(turret, "barrel");
  engine::SceneObject& flag = Original("flag");

  // Only turret, barrel and sight are copied. Base and flag stay outside, which decides where each
  // reference checked below should lead.
  engine::SceneObject& copy = engine.Instantiate(turret);
  EXPECT_NE(&copy, &turret);
  EXPECT_EQ(copy.Name(), "turret");
  EXPECT_EQ(copy.GetTransform().Parent(), nullptr) << "a copy goes to the root unless a parent is given";
  engine::SceneObject& barrelCopy = Child(copy, "barrel");
  EXPECT_NE(&barrelCopy, &barrel);
  EXPECT_NE(copy.GetTransform().Find("barrel/sight"), nullptr) << "children of children are copied";

  Holder& h = *copy.GetComponent<Holder>();
  EXPECT_EQ(h.object.Get(), &barrelCopy) << "inside the copy: the copy";
  EXPECT_EQ(barrelCopy.GetComponent<Holder>()->object.Get(), &copy);
  EXPECT_EQ(h.marker.Get(), base.GetComponent<Marker>()) << "outside the copy: the original";
  EXPECT_EQ(h.any.Get(), flag.GetComponent<Badge>());
  EXPECT_EQ(h.count, 3);

  // The originals are untouched.
  EXPECT_EQ(turret.GetComponent<Holder>()->object.Get(), &barrel);
  // Watcher was not copied, so its reference must not be moved over to the copy.
  EXPECT_EQ(Original("watcher").GetComponent<Holder>()->object.Get(), &turret);
  // The copy went to the root, so base still has turret as its only child.
  EXPECT_EQ(base.GetTransform().Children().size(), 1u);
}

TEST_F(InstantiateTest, ACopyOfACopyStillRefersToTheOriginalsOutsideIt) {
  engine.LoadSceneNow(0);
  engine::SceneObject& base = Original("base");
  engine::SceneObject& copy = engine.Instantiate(Child(base, "turret"));
  // The first copy is a root and no longer sits under base, yet the second must still find base's
  // Marker.
  engine::SceneObject& copyOfCopy = engine.Instantiate(copy);
  Holder& h = *copyOfCopy.GetComponent<Holder>();
  EXPECT_EQ(h.object.Get(), &Child(copyOfCopy, "barrel"));
  EXPECT_EQ(h.marker.Get(), base.GetComponent<Marker>());
  // A copy of a part of a copy refers to the copy it was taken from for the rest.
  engine::SceneObject& barrelCopy = engine.Instantiate(Child(copy, "barrel"));
  // Barrel is authored to point at turret. Taken from the copy without its parent, that reference
  // leads to the copied turret, not to the one read from the scene.
  EXPECT_EQ(barrelCopy.GetComponent<Holder>()->object.Get(), &copy);
}

TEST_F(InstantiateTest, ACopyIsBuiltFromTheAuthoredStateNotTheCurrentOne) {
  engine.LoadSceneNow(0);
  engine::SceneObject& turret = Child(Original("base"), "turret");
  // This and the move below change only the live object. The copy must come out with the authored
  // count of 3 and position of (1, 0, 0).
  turret.GetComponent<Holder>()->count = 99;
  turret.GetTransform().SetLocalPosition({7, 7, 7});
  engine::SceneObject& copy = engine.Instantiate(turret);
  EXPECT_EQ(copy.GetComponent<Holder>()->count, 3);
  EXPECT_EQ(copy.GetTransform().LocalPosition(), (engine::Vec3{1, 0, 0}));
}

TEST_F(InstantiateTest, ACopyUnderAParentAndOfARootObject) {
  engine.LoadSceneNow(0);
  engine::SceneObject& base = Original("base");
  engine::SceneObject& holder = engine.CreateObject("holder");
  engine::SceneObject& copy = engine.Instantiate(base, &holder.GetTransform());
  EXPECT_EQ(copy.GetTransform().Parent(), &holder.GetTransform());
  engine::SceneObject& turretCopy = Child(copy, "turret");
  // When turret alone is copied, this same reference leads to the original base. Here base is part
  // of the copy, so it leads to the new one.
  EXPECT_EQ(turretCopy.GetComponent<Holder>()->marker.Get(), copy.GetComponent<Marker>())
      << "the whole tree was copied, so the reference is inside it";
  EXPECT_NE(copy.GetTransform().Find("turret/barrel/sight"), nullptr);
}

TEST_F(InstantiateTest, AReferenceToAnOriginalThatIsGoneIsNullInTheCopy) {
  engine.LoadSceneNow(0);
  engine::SceneObject& turret = Child(Original("base"), "turret");
  // The Badge goes with its object at once, so turret's own reference already reads as null on the
  // next line, with no frame in between.
  engine.DestroyImmediate(Original("flag"));
  EXPECT_FALSE(turret.GetComponent<Holder>()->any);
  // A pointer, because the result is assigned inside the ASSERT_NO_THROW statement and used after
  // it; a reference could not be bound later.
  engine::SceneObject* copy = nullptr;
  ASSERT_NO_THROW(copy = &engine.Instantiate(turret));
  EXPECT_FALSE(copy->GetComponent<Holder>()->any);
  // Only the lost reference is null; the one inside the copy still resolves.
  EXPECT_EQ(copy->GetComponent<Holder>()->object.Get(), &Child(*copy, "barrel"));
}

TEST_F(InstantiateTest, OnlyObjectsReadFromContentCanBeCopied) {
  // Made at run time, so it has no authored state to build a copy from. The call throws instead of
  // copying the live object.
  engine::SceneObject& made = engine.CreateObject("made");
  EXPECT_THROW(engine.Instantiate(made), std::logic_error);
}

}  // namespace
}  // namespace contenttest
