// Queries: a body's sweep stops at the first solid in its way (not triggers, not its own
// colliders, not what it already touches, not thin walls skipped over), ray casts find the
// nearest surface on the layers asked for, and overlap queries list colliders in registration
// order.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "physics_scene.h"

namespace physicstest {
namespace {

// A solid wall whose near face is at x = 4.5.
SceneObject& Wall(PhysicsScene& scene, float thickness = 1) {
  // Shifting the centre by half the thickness keeps the near face at 4.5: a wall 1 thick is
  // centred at x = 5, one 0.01 thick at 4.505.
  SceneObject& wall = scene.Object("wall", {4.5f + thickness / 2, 0, 0});
  wall.AddComponent<BoxCollider>().size = {thickness, 4, 4};
  return wall;
}

// The query tests never step the engine, so the body stays where it was put and only its colliders
// matter to the sweep.
Rigidbody& Body(SceneObject& o) {
  auto& rb = o.AddComponent<Rigidbody>();
  rb.isKinematic = true;
  return rb;
}

TEST(QueriesTest, ASweepStopsWhereTheBodyWouldTouchTheWall) {
  const float r2 = std::sqrt(2.f);
  struct Case {
    std::string name;
    std::function<void(SceneObject&)> shape;
    float distance;  // from x = 0 to the wall's face, less the shape's reach along x
  };
  // The reach is measured from the body's origin. The turned box presents an edge 0.707 ahead and
  // stops at about 3.793, and the child sphere at x = 1 with radius 0.2 reaches 1.2, so it stops
  // the pair at 3.3 before the parent sphere gets near.
  std::vector<Case> cases{
      {"sphere", [](SceneObject& o) { o.AddComponent<SphereCollider>().radius = 0.5f; }, 4.5f - 0.5f},
      {"box", [](SceneObject& o) { o.AddComponent<BoxCollider>(); }, 4.5f - 0.5f},
      {"box turned 45 degrees",
       [](SceneObject& o) {
         o.GetTransform().SetLocalRotation(Quat::Euler({0, 45, 0}));
         o.AddComponent<BoxCollider>();
       },
       4.5f - 0.5f * r2},
      {"capsule along the way",
       [](SceneObject& o) {
         auto& c = o.AddComponent<CapsuleCollider>();
         // Direction 0 lays the capsule along x. Its height includes the round ends, so a height
         // of 2 reaches 1 ahead and the radius is not added.
         c.direction = 0;
         c.height = 2;
         c.radius = 0.25f;
       },
       4.5f - 1},
      {"two colliders, the child one ahead",
       [](SceneObject& o) {
         o.AddComponent<SphereCollider>().radius = 0.5f;
         // The nose has no Rigidbody of its own, so its collider belongs to the parent's body and
         // has to be swept along with it.
         SceneObject& nose = o.GetEngine().CreateObject("nose");
         nose.GetTransform().SetParent(&o.GetTransform(), false);
         nose.GetTransform().SetLocalPosition({1, 0, 0});
         nose.AddComponent<SphereCollider>().radius = 0.2f;
       },
       4.5f - 1.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsScene scene;
    Wall(scene);
    SceneObject& o = scene.Object("body");
    c.shape(o);
    Rigidbody& rb = Body(o);
    SweepHit hit;
    ASSERT_TRUE(rb.SweepTest({1, 0, 0}, 10, hit));
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_EQ(hit.collider->Owner().Name(), "wall");
    // The normal belongs to the surface that was hit and faces back against the motion.
    EXPECT_NEAR(hit.normal.x, -1.f, 1e-3f) << "the wall's face, towards the body";
    EXPECT_NEAR(hit.point.x, 4.5f, 0.01f);

    // A sweep 0.01 shorter than the free distance ends just before contact, which also shows that
    // the maximum distance is respected.
    EXPECT_FALSE(rb.SweepTest({1, 0, 0}, c.distance - 0.01f, hit)) << "the wall is out of reach";
    EXPECT_FALSE(rb.SweepTest({-1, 0, 0}, 10, hit)) << "nothing the other way";
  }
}

TEST(QueriesTest, ASweepIgnoresTriggersWhatItTouchesAndIgnoredLayersButNotThinWalls) {
  PhysicsScene scene(R"({"ignore": [["Player", "Zone"]]})");
  // The sphere has to notice the wall even though sampled positions could lie on either side of
  // it.
  Wall(scene, 0.01f);  // thinner than a sample step
  // The trigger spans x from 1.5 to 2.5 and is on the Zone layer, so the first sweep skips it for
  // two reasons. The second sweep, made from the Default layer, shows that being a trigger is
  // enough.
  scene.Zone("trigger", {2, 0, 0}, {1, 4, 4});
  SceneObject& solidZone = scene.Object("solid-on-zone-layer", {3, 0, 0}, "Zone");
  solidZone.AddComponent<BoxCollider>();
  SceneObject& touching = scene.Object("touching", {0, -0.9f, 0});
  // The top of this box is at y = -0.4 and the body's sphere reaches down to -0.5, so they overlap
  // by 0.1 along the whole way. Counting it would stop the sweep at distance 0.
  touching.AddComponent<BoxCollider>().size = {20, 1, 4};  // overlaps the body from the start
  SceneObject& o = scene.Object("body", {}, "Player");
  o.AddComponent<SphereCollider>().radius = 0.5f;
  Rigidbody& rb = Body(o);
  SweepHit hit;
  ASSERT_TRUE(rb.SweepTest({1, 0, 0}, 40, hit));
  EXPECT_EQ(hit.collider->Owner().Name(), "wall");
  EXPECT_NEAR(hit.distance, 4.f, 1e-3f);

  // On a layer that meets the zone layer, the solid box there is in the way.
  o.SetLayer(scene.Layer("Default"));
  ASSERT_TRUE(rb.SweepTest({1, 0, 0}, 40, hit));
  EXPECT_EQ(hit.collider->Owner().Name(), "solid-on-zone-layer");
  // The solid box's face is at x = 2.5, less the radius of 0.5. Stopping at the trigger instead
  // would have given 1.
  EXPECT_NEAR(hit.distance, 2.f, 1e-3f);
}

// Along the x axis the surfaces come in the order trigger at 2.5, box at 4.5, ball at 7 and pillar
// at 11.5, so each thing left out of a query uncovers the next.
TEST(QueriesTest, RaycastsFindTheNearestSurfaceOnTheLayersAsked) {
  PhysicsScene scene;
  SceneObject& box = scene.Object("box", {5, 0, 0}, "Zone");
  box.AddComponent<BoxCollider>();
  SceneObject& ball = scene.Object("ball", {8, 0, 0});
  ball.AddComponent<SphereCollider>().radius = 1;
  SceneObject& pillar = scene.Object("pillar", {12, 0, 0});
  // The height is left at its default. The ray from y = 9 that travels 8 expects the top at y = 1,
  // which is a height of 2.
  pillar.AddComponent<CapsuleCollider>().radius = 0.5f;
  SceneObject& trigger = scene.Object("trigger", {3, 0, 0});
  auto& t = trigger.AddComponent<SphereCollider>();
  t.radius = 0.5f;
  t.isTrigger = true;
  PhysicsWorld& world = scene.World();

  struct Case {
    std::string name;
    Vec3 origin, direction;
    LayerMask mask;
    QueryTriggers triggers;
    std::string expected;  // empty: no hit
    float distance;
    Vec3 normal;
  };
  // Clearing the one bit leaves the other layers in the mask.
  LayerMask notZone = kAllLayers & ~LayerBit(scene.Layer("Zone"));
  // The direction (2, 0, 0) is deliberately not of unit length, yet the distance must still be 4.5
  // in world units. The slanted ray drops 2.5 to the box's top at y = 0.5 while moving 2.5 along
  // z, so it travels 2.5 * sqrt(2).
  std::vector<Case> cases{
      {"triggers count by default", {0, 0, 0}, {1, 0, 0}, kAllLayers, QueryTriggers::Collide, "trigger", 2.5f, {-1, 0, 0}},
      {"the nearest solid", {0, 0, 0}, {2, 0, 0}, kAllLayers, QueryTriggers::Ignore, "box", 4.5f, {-1, 0, 0}},
      {"past a masked-out layer", {0, 0, 0}, {1, 0, 0}, notZone, QueryTriggers::Ignore, "ball", 7, {-1, 0, 0}},
      {"a capsule side", {12, 0, -5}, {0, 0, 1}, kAllLayers, QueryTriggers::Collide, "pillar", 4.5f, {0, 0, -1}},
      {"a capsule end from above", {12, 9, 0}, {0, -1, 0}, kAllLayers, QueryTriggers::Collide, "pillar", 8, {0, 1, 0}},
      {"a box top at a slant", {5, 3, -2.5f}, {0, -1, 1}, kAllLayers, QueryTriggers::Collide, "box", 2.5f * std::sqrt(2.f),
       {0, 1, 0}},
      {"from inside a shape it is not hit", {8, 0, 0}, {1, 0, 0}, kAllLayers, QueryTriggers::Collide, "pillar", 3.5f,
       {-1, 0, 0}},
      {"too short", {0, 0, 0}, {1, 0, 0}, kAllLayers, QueryTriggers::Ignore, "", 0, {}},
      {"pointing away", {0, 0, 0}, {-1, 0, 0}, kAllLayers, QueryTriggers::Collide, "", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    // A reach of 4 ends before the box's face at 4.5, and the trigger in between is ignored in
    // that case.
    float reach = c.name == "too short" ? 4.f : 100.f;
    bool found = world.Raycast(c.origin, c.direction, reach, hit, c.mask, c.triggers);
    ASSERT_EQ(found, !c.expected.empty());
    // After a miss there is no hit data to compare.
    if (!found) continue;
    EXPECT_EQ(hit.collider->Owner().Name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    // Normalizing first makes c.distance a length along the ray, whatever the length of the case's
    // direction.
    Vec3 along = c.origin + c.direction.Normalized() * c.distance;
    EXPECT_NEAR(Distance(hit.point, along), 0.f, 1e-4f);
    EXPECT_NEAR(Dot(hit.normal, c.normal), 1.f, 1e-4f);
  }
}

TEST(QueriesTest, OverlapSphereListsCollidersInRegistrationOrder) {
  PhysicsScene scene;
  // Registered far to near, so distance order would differ.
  for (float x : {2.5f, 1.5f, 0.5f}) {
    // The first three characters of "2.500000" give the name "at 2.5". Comparing x with 1.5f is
    // exact, since it is the same literal.
    SceneObject& o = scene.Object("at " + std::to_string(x).substr(0, 3), {x, 0, 0}, x == 1.5f ? "Zone" : "Default");
    // The nearest points lie at 0.1, 1.1 and 2.1 from the origin, so a query radius of 2.2 reaches
    // all three spheres and 1.2 only two.
    o.AddComponent<SphereCollider>().radius = 0.4f;
  }
  SceneObject& far = scene.Object("far", {10, 0, 0});
  far.AddComponent<BoxCollider>();
  PhysicsWorld& world = scene.World();
  auto names = [](const std::vector<Collider*>& colliders) {
    std::vector<std::string> out;
    for (Collider* c : colliders) out.push_back(c->Owner().Name());
    return out;
  };
  using Names = std::vector<std::string>;
  EXPECT_EQ(names(world.OverlapSphere({0, 0, 0}, 2.2f)), (Names{"at 2.5", "at 1.5", "at 0.5"}));
  EXPECT_EQ(names(world.OverlapSphere({0, 0, 0}, 1.2f)), (Names{"at 1.5", "at 0.5"}));
  EXPECT_EQ(names(world.OverlapSphere({0, 0, 0}, 2.2f, kAllLayers & ~LayerBit(scene.Layer("Zone")))),
            (Names{"at 2.5", "at 0.5"}));
  // The vector starts with a stale entry to show that the query replaces the contents; a null left
  // inside would be dereferenced by names().
  std::vector<Collider*> reused{nullptr};
  // The box's top is at y = 0.5. A sphere of radius 0.5 centred at 0.9 reaches down to 0.4 and
  // overlaps it, while one at 1.1 ends at 0.6 and must leave the vector empty.
  world.OverlapSphere({10, 0.9f, 0}, 0.5f, reused);
  EXPECT_EQ(names(reused), (Names{"far"}));
  world.OverlapSphere({10, 1.1f, 0}, 0.5f, reused);
  EXPECT_TRUE(reused.empty());
}

TEST(QueriesTest, ASphereCastStopsWhereTheSphereWouldTouch) {
  PhysicsScene scene;
  Wall(scene);
  SceneObject& post = scene.Object("post", {2, 1.2f, 0});
  // The post's lowest point is at y = 0.7, above the smaller sphere's top at 0.5 but below the
  // larger one's at 0.8.
  post.AddComponent<SphereCollider>().radius = 0.5f;
  PhysicsWorld& world = scene.World();
  RaycastHit hit;
  // Along y = 0 the post (1.2 up, radius 0.5) is missed by a ray but not by a sphere of 0.8.
  ASSERT_TRUE(world.SphereCast({0, 0, 0}, 0.5f, {1, 0, 0}, 20, hit));
  EXPECT_EQ(hit.collider->Owner().Name(), "wall");
  EXPECT_NEAR(hit.distance, 4.f, 1e-3f);
  // The larger sphere meets the post at 1.5, well before it would reach the wall at 4.5 - 0.8 =
  // 3.7.
  ASSERT_TRUE(world.SphereCast({0, 0, 0}, 0.8f, {1, 0, 0}, 20, hit));
  EXPECT_EQ(hit.collider->Owner().Name(), "post");
  // Centres 1.3 apart: 2 - sqrt(1.3^2 - 1.2^2) along x.
  EXPECT_NEAR(hit.distance, 2 - std::sqrt(1.3f * 1.3f - 1.2f * 1.2f), 1e-3f);
}

}  // namespace
}  // namespace physicstest
