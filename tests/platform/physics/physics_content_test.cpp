// Physics from content: the component names, their fields, object layers, and the physics
// settings file, with errors that name the file and the JSON path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics_scene.h"
#include "platform/content/content_error.h"
#include "platform/physics/physics_content.h"

namespace physicstest {
namespace {

using content::ContentError;

// LoadSceneNow(0) picks the first entry of "scenes", so the tests write their objects to that
// path. A layer has to be listed here before a scene can use it by name.
constexpr const char* kBuildSettings =
    R"({"scenes": ["scenes/camp.json"], "fixedDeltaTime": 0.02, "layers": ["Default", "Player", "Zone"]})";

TEST(PhysicsContentTest, ASceneFileBuildsCollidersAndBodiesWithTheirFields) {
  testsupport::TempAssets assets;
  assets.Write("build_settings.json", kBuildSettings);
  assets.Write("scenes/camp.json", R"({"objects": [
    {"id": "fire", "layer": "Zone", "position": [1, 0, 2], "components": [
      {"type": "BoxCollider", "center": [0, 0.5, 0], "size": [3, 1, 2], "isTrigger": true}]},
    {"id": "hero", "layer": "Player", "position": [1, 5, 2], "components": [
      {"type": "Rigidbody", "mass": 70, "drag": 0.5, "angularDrag": 1, "useGravity": false, "isKinematic": true,
       "velocity": [1, 2, 3], "angularVelocity": [0, 1, 0]},
      {"type": "CapsuleCollider", "center": [0, 1, 0], "radius": 0.3, "height": 1.8, "direction": 1}]},
    {"id": "stone", "components": [{"type": "SphereCollider", "radius": 0.25}]}
  ]})");
  Engine engine({assets.Root(), 1});
  // The scene file refers to components by type name, so they must be registered before the scene
  // is loaded.
  RegisterPhysicsContent(engine.Registry());
  for (const char* name : {"SphereCollider", "BoxCollider", "CapsuleCollider", "Rigidbody"})
    EXPECT_TRUE(engine.Registry().HasComponent(name)) << name;
  engine.LoadSceneNow(0);

  std::vector<SceneObject*> objects = engine.AllObjects();
  // The indexing below relies on three objects in file order, so a wrong count ends the test here.
  ASSERT_EQ(objects.size(), 3u);
  SceneObject& fire = *objects[0];
  SceneObject& hero = *objects[1];
  EXPECT_EQ(fire.Layer(), engine.LayerIndex("Zone"));
  EXPECT_EQ(hero.Layer(), engine.LayerIndex("Player"));

  auto* box = fire.GetComponent<BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isTrigger);
  EXPECT_EQ(box->size, (Vec3{3, 1, 2}));
  // The collider's centre is relative to its object: position (1, 0, 2) plus centre (0, 0.5, 0)
  // gives (1, 0.5, 2).
  EXPECT_EQ(box->Bounds().Center(), (Vec3{1, 0.5f, 2}));

  auto* rb = hero.GetComponent<Rigidbody>();
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(rb->mass, 70);
  EXPECT_EQ(rb->drag, 0.5f);
  EXPECT_EQ(rb->angularDrag, 1);
  EXPECT_FALSE(rb->useGravity);
  EXPECT_TRUE(rb->isKinematic);
  EXPECT_EQ(rb->velocity, (Vec3{1, 2, 3}));
  EXPECT_EQ(rb->angularVelocity, (Vec3{0, 1, 0}));
  auto* capsule = hero.GetComponent<CapsuleCollider>();
  ASSERT_NE(capsule, nullptr);
  // Exact comparison is intended: the number read from JSON must become the same float as the
  // literal.
  EXPECT_EQ(capsule->radius, 0.3f);
  EXPECT_EQ(capsule->height, 1.8f);
  EXPECT_EQ(capsule->direction, 1);
  EXPECT_EQ(capsule->center, (Vec3{0, 1, 0}));
  // The capsule finds the body on its own object without any link being written in the file.
  EXPECT_EQ(capsule->attachedRigidbody(), rb);
  EXPECT_EQ(objects[2]->GetComponent<SphereCollider>()->radius, 0.25f);

  // All of it is live in the engine's physics world, in file order.
  auto& world = engine.Extension<PhysicsWorld>();
  ASSERT_EQ(world.Colliders().size(), 3u);
  EXPECT_EQ(world.Colliders()[0], box);
  EXPECT_EQ(world.Colliders()[1], capsule);
  // Only the hero has a Rigidbody; the other two colliders are in the world without a body.
  EXPECT_EQ(world.Bodies(), std::vector<Rigidbody*>{rb});
}

TEST(PhysicsContentTest, BadComponentFieldsNameTheFileAndTheField) {
  struct Case {
    std::string component;
    std::string path;
  };
  // Three kinds of mistake are covered: values out of range, an unknown field name and a number
  // where a boolean belongs. For the box size the path stops at the field and does not name the
  // negative element.
  std::vector<Case> cases{
      {R"({"type": "CapsuleCollider", "direction": 3})", "/objects/0/components/0/direction"},
      {R"({"type": "SphereCollider", "radius": -1})", "/objects/0/components/0/radius"},
      {R"({"type": "BoxCollider", "size": [1, -1, 1]})", "/objects/0/components/0/size"},
      {R"({"type": "Rigidbody", "mass": 0})", "/objects/0/components/0/mass"},
      {R"({"type": "SphereCollider", "radiuss": 1})", "/objects/0/components/0/radiuss"},
      {R"({"type": "BoxCollider", "isTrigger": 1})", "/objects/0/components/0/isTrigger"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    // A new folder and engine for each case keep a failed load from affecting the next one.
    testsupport::TempAssets assets;
    assets.Write("build_settings.json", kBuildSettings);
    // The component is spliced in as the first one of the first object, hence the common start of
    // the expected paths.
    assets.Write("scenes/camp.json", R"({"objects": [{"id": "thing", "components": [)" + c.component + "]}]}");
    Engine engine({assets.Root(), 1});
    RegisterPhysicsContent(engine.Registry());
    try {
      engine.LoadSceneNow(0);
      // Reached only when loading did not throw. It records a failure without leaving the loop, so
      // the remaining cases still run.
      ADD_FAILURE() << "expected a content error";
    } catch (const ContentError& error) {
      // The file is named relative to the assets folder, as build_settings.json spells it.
      EXPECT_EQ(error.File(), "scenes/camp.json");
      EXPECT_EQ(error.JsonPath(), c.path);
    }
  }
}

TEST(PhysicsContentTest, ThePhysicsSettingsFileIsRead) {
  PhysicsScene scene(R"({"gravity": [0, -3, 1], "cellSize": 2.5, "friction": 0.2,
                         "ignore": [["Player", "Zone"], ["Zone", "Zone"]]})");
  const PhysicsSettings& settings = scene.World().Settings();
  EXPECT_EQ(settings.gravity, (Vec3{0, -3, 1}));
  EXPECT_EQ(settings.cellSize, 2.5f);
  EXPECT_EQ(settings.friction, 0.2f);
  int player = scene.Layer("Player"), zone = scene.Layer("Zone"), none = scene.Layer("Default");
  // One entry in "ignore" works in both directions, so Player and Zone are checked both ways
  // round. The pair Zone and Zone switches off contacts within that layer only, which is why
  // Player still meets Player and Default still meets Zone.
  EXPECT_FALSE(settings.LayersInteract(player, zone));
  EXPECT_FALSE(settings.LayersInteract(zone, player));
  EXPECT_FALSE(settings.LayersInteract(zone, zone));
  EXPECT_TRUE(settings.LayersInteract(player, player));
  EXPECT_TRUE(settings.LayersInteract(none, zone));
}

TEST(PhysicsContentTest, WithoutASettingsFileTheDefaultsHold) {
  PhysicsScene scene;
  const PhysicsSettings& settings = scene.World().Settings();
  EXPECT_EQ(settings.gravity, (Vec3{0, -9.81f, 0}));
  EXPECT_EQ(settings.cellSize, 4.f);
  // The three layers give nine ordered pairs, a layer with itself included.
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) EXPECT_TRUE(settings.LayersInteract(a, b));
}

TEST(PhysicsContentTest, BadPhysicsSettingsNameTheFileAndTheJsonPath) {
  struct Case {
    std::string json;
    std::string path;
  };
  // The path goes as deep as the fault can be pinned down: an unknown layer name points at its
  // place in the pair, a pair with one name at the pair, a wrong element of gravity at that
  // element, and a gravity with two numbers at the whole field.
  std::vector<Case> cases{
      {R"({"ignore": [["Player", "Ghost"]]})", "/ignore/0/1"},
      {R"({"ignore": [["Zone", "Zone"], ["Nobody", "Zone"]]})", "/ignore/1/0"},
      {R"({"ignore": [["Player"]]})", "/ignore/0"},
      {R"({"ignore": "Player"})", "/ignore"},
      {R"({"gravity": [0, "down", 0]})", "/gravity/1"},
      {R"({"gravity": [0, -9.81]})", "/gravity"},
      {R"({"cellSize": 0})", "/cellSize"},
      {R"({"friction": -1})", "/friction"},
      {R"({"gravityy": [0, -1, 0]})", "/gravityy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // Building the scene stands outside the try block, so it must succeed even with bad settings;
    // the error is expected only once World() is asked for.
    PhysicsScene scene(c.json);
    try {
      (void)scene.World();
      ADD_FAILURE() << "expected a content error";
    } catch (const ContentError& error) {
      EXPECT_EQ(error.File(), "physics_settings.json");
      EXPECT_EQ(error.JsonPath(), c.path);
    }
  }
}

}  // namespace
}  // namespace physicstest
