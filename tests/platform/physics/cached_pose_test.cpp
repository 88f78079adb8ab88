// Colliders read their pose from the transform's cached world values, and remember their attached
// body: a change is still seen at the very next step or query: a moved parent carries its child
// colliders, a static collider moved, switched off or on takes part at once, and a collider moved
// under a body (or its body removed) belongs to whatever is there now.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "physics_scene.h"

namespace physicstest {
namespace {

using Lines = std::vector<std::string>;

TEST(CachedPoseTest, AMovedParentCarriesItsChildCollidersInStepsAndQueries) {
  PhysicsScene scene;
  SceneObject& camp = scene.Object("camp", {0, 0, 0});
  SceneObject& gate = scene.Object("gate", {});
  gate.GetTransform().SetParent(&camp.GetTransform(), false);
  gate.GetTransform().SetLocalPosition({10, 0, 0});
  auto& box = gate.AddComponent<BoxCollider>();
  box.isTrigger = true;
  scene.Listen(gate);
  scene.Walker("walker", {0, 0, 0}, {});
  scene.Step();
  EXPECT_TRUE(scene.log.lines.empty());
  EXPECT_EQ(box.Bounds().Center().x, 10.f);

  camp.GetTransform().SetLocalPosition({-10, 0, 0});  // the gate, 10 m out, now stands on the walker
  EXPECT_EQ(box.Bounds().Center().x, 0.f) << "queries see the move before any step";
  EXPECT_EQ(scene.World().OverlapSphere({0, 0, 0}, 0.1f).size(), 2u);
  scene.Step();
  EXPECT_EQ(scene.log.lines, (Lines{"gate: OnTriggerEnter walker", "walker: OnTriggerEnter gate"}));

  camp.GetTransform().SetLocalRotation(Quat::Euler({0, 90, 0}));  // swings the gate off to z = -10
  scene.Step();
  EXPECT_EQ(scene.log.Count("gate: OnTriggerExit walker"), 1);
  EXPECT_NEAR(box.Bounds().Center().z, -10.f, 1e-4f);
}

struct StaticChange {
  const char* name;
  std::function<void(SceneObject& wall)> apply;
  Lines events;  // heard in the step right after the change
};

TEST(CachedPoseTest, AStaticColliderChangedBetweenStepsIsSeenAtTheNextStep) {
  const StaticChange changes[] = {
      {"moved away", [](SceneObject& w) { w.GetTransform().SetPosition({20, 0, 0}); },
       {"wall: OnTriggerExit walker", "walker: OnTriggerExit wall"}},
      {"switched off", [](SceneObject& w) { w.GetComponent<BoxCollider>()->SetEnabled(false); },
       {"wall: OnTriggerExit walker", "walker: OnTriggerExit wall"}},
      {"object deactivated", [](SceneObject& w) { w.SetActive(false); }, {"walker: OnTriggerExit wall"}},
      {"shrunk", [](SceneObject& w) { w.GetComponent<BoxCollider>()->size = {0.1f, 0.1f, 0.1f}; },
       {"wall: OnTriggerExit walker", "walker: OnTriggerExit wall"}},
      {"scaled down", [](SceneObject& w) { w.GetTransform().SetLocalScale({0.1f, 0.1f, 0.1f}); },
       {"wall: OnTriggerExit walker", "walker: OnTriggerExit wall"}},
      {"switched off and on", [](SceneObject& w) {
         w.GetComponent<BoxCollider>()->SetEnabled(false);
         w.GetComponent<BoxCollider>()->SetEnabled(true);
       },
       // registered again, the wall is now later than the walker, whose side hears first
       {"wall: OnTriggerExit walker", "walker: OnTriggerExit wall", "walker: OnTriggerEnter wall",
        "wall: OnTriggerEnter walker"}},
  };
  for (const StaticChange& c : changes) {
    SCOPED_TRACE(c.name);
    PhysicsScene scene;
    // The walker stands 1.2 m from the wall's centre: inside it at full size, outside it shrunk.
    SceneObject& wall = scene.Zone("wall", {1.2f, 0, 0}, {2, 2, 2});
    scene.Walker("walker", {0, 0, 0}, {}, 0.5f);
    scene.Step(3);
    ASSERT_EQ(scene.log.Count("walker: OnTriggerEnter wall"), 1);
    scene.log.lines.clear();
    c.apply(wall);
    scene.Step();
    EXPECT_EQ(scene.log.lines, c.events);
  }
}

TEST(CachedPoseTest, AColliderBelongsToTheBodyAboveItNow) {
  PhysicsScene scene;
  scene.Zone("zone", {0, 0, 0}, {4, 4, 4});
  SceneObject& cart = scene.Object("cart", {0, 0, 0}, "Player");
  auto& cartBody = cart.AddComponent<Rigidbody>();
  cartBody.isKinematic = true;
  scene.Listen(cart);
  SceneObject& crate = scene.Object("crate", {0, 0, 0}, "Player");
  auto& crateBox = crate.AddComponent<BoxCollider>();
  scene.Listen(crate);
  scene.Step();
  EXPECT_EQ(crateBox.attachedRigidbody(), nullptr);
  EXPECT_TRUE(scene.log.lines.empty()) << "two static colliders never meet";

  crate.GetTransform().SetParent(&cart.GetTransform(), true);  // loaded onto the cart
  EXPECT_EQ(crateBox.attachedRigidbody(), &cartBody);
  scene.Step();
  EXPECT_EQ(scene.log.lines, (Lines{"zone: OnTriggerEnter crate", "crate: OnTriggerEnter zone",
                                    "cart: OnTriggerEnter zone"}));

  scene.log.lines.clear();
  cartBody.SetEnabled(false);  // the cart's body goes: the crate is static again
  EXPECT_EQ(crateBox.attachedRigidbody(), nullptr);
  scene.Step();
  EXPECT_EQ(scene.log.lines, (Lines{"zone: OnTriggerExit crate", "crate: OnTriggerExit zone"}));
}

}  // namespace
}  // namespace physicstest
