// World bounds of colliders follow their object's position, rotation and lossy scale, through
// parents too.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "physics_scene.h"

namespace physicstest {
namespace {

// The tolerance absorbs float rounding, since the sine and cosine of a quarter turn don't come out
// exact; EXPECT_NEAR carries on after a failure, so one bad axis doesn't hide the others.
void ExpectNear(Vec3 actual, Vec3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST(ColliderBoundsTest, BoundsFollowRotationScaleAndCenter) {
  const float r2 = std::sqrt(2.f);
  struct Case {
    std::string name;
    // The lambdas spell out their return type because a deduced one would be a value, not the
    // collider living on the object.
    std::function<Collider&(SceneObject&)> make;
    Vec3 position, eulerDegrees, scale;
    // Expected world-space result; extents are half sizes.
    Vec3 center, extents;
  };
  std::vector<Case> cases{
      {"box turned a quarter about y, scaled",
       [](SceneObject& o) -> Collider& {
         // Scale applies before the turn: {2, 1, 1} becomes {2, 2, 3}, half of it {1, 1, 1.5}, and
         // the quarter turn swaps x and z.
         auto& b = o.AddComponent<BoxCollider>();
         b.size = {2, 1, 1};
         return b;
       },
       {5, 0, 0}, {0, 90, 0}, {1, 2, 3}, {5, 0, 0}, {1.5f, 1, 1}},
      {"box turned 45 degrees about y",
       [](SceneObject& o) -> Collider& {
         // Half sides of 1 reach cos 45 + sin 45 = sqrt(2) along x and z.
         auto& b = o.AddComponent<BoxCollider>();
         b.size = {2, 2, 2};
         return b;
       },
       {0, 1, 0}, {0, 45, 0}, {1, 1, 1}, {0, 1, 0}, {r2, 1, r2}},
      {"box with an offset center, turned and scaled",
       [](SceneObject& o) -> Collider& {
         auto& b = o.AddComponent<BoxCollider>();
         b.center = {1, 0, 0};
         return b;
       },
       // The center is scaled by 2 along x, then +x turns to -z.
       {0, 0, 0}, {0, 90, 0}, {2, 1, 1}, {0, 0, -2}, {0.5f, 0.5f, 1}},
      {"sphere under non-uniform, negative scale: the largest axis",
       [](SceneObject& o) -> Collider& {
         // The sign of the scale is dropped: radius 1 times |-3| gives 3 on each axis, and the
         // rotation makes no difference.
         auto& s = o.AddComponent<SphereCollider>();
         s.radius = 1;
         return s;
       },
       {1, 2, 3}, {30, 10, 0}, {1, -3, 2}, {1, 2, 3}, {3, 3, 3}},
      {"capsule along x, stretched along x, turned upright",
       [](SceneObject& o) -> Collider& {
         // Length and radius scale separately: the half height 2 doubles with x to 4, while the
         // radius follows y and z and stays 0.5. The turn about z then lays the long axis along y.
         auto& c = o.AddComponent<CapsuleCollider>();
         c.direction = 0;
         c.height = 4;
         c.radius = 0.5f;
         return c;
       },
       {0, 0, 0}, {0, 0, 90}, {2, 1, 1}, {0, 0, 0}, {0.5f, 4, 0.5f}},
      {"capsule shorter than its width is a sphere",
       [](SceneObject& o) -> Collider& {
         // Half the height, 0.25, is less than the radius, so the radius decides the extent along
         // the axis too.
         auto& c = o.AddComponent<CapsuleCollider>();
         c.height = 0.5f;
         c.radius = 1;
         return c;
       },
       {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}},
  };
  // The cases can share one scene, even where they overlap, because no step runs and bounds are
  // read straight from each collider.
  PhysicsScene scene;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& o = scene.Object(c.name, c.position);
    o.GetTransform().SetLocalRotation(Quat::Euler(c.eulerDegrees));
    o.GetTransform().SetLocalScale(c.scale);
    Aabb bounds = c.make(o).Bounds();
    ExpectNear(bounds.Center(), c.center, "center");
    ExpectNear(bounds.Extents(), c.extents, "extents");
    ExpectNear(bounds.min, c.center - c.extents, "min");
    ExpectNear(bounds.max, c.center + c.extents, "max");
  }
}

TEST(ColliderBoundsTest, ChildCollidersTakeTheirParentsPoseAndScale) {
  PhysicsScene scene;
  SceneObject& parent = scene.Object("parent", {10, 0, 0});
  parent.GetTransform().SetLocalScale({2, 2, 2});
  parent.GetTransform().SetLocalRotation(Quat::Euler({0, 90, 0}));
  SceneObject& child = scene.Object("child");
  child.GetTransform().SetParent(&parent.GetTransform(), false);
  child.GetTransform().SetLocalPosition({1, 0, 0});  // 2 m out along the parent's x, which is world -z
  auto& box = child.AddComponent<BoxCollider>();
  box.size = {1, 2, 3};
  Aabb bounds = box.Bounds();
  ExpectNear(bounds.Center(), {10, 0, -2}, "center");
  // Doubled by the parent, the half sizes are {1, 2, 3}; its quarter turn then swaps x and z.
  ExpectNear(bounds.Extents(), {3, 2, 1}, "extents");

  // Moving the parent moves the child's bounds at once: nothing waits for a physics step.
  parent.GetTransform().SetLocalPosition({0, 5, 0});
  // The parent keeps its turn and scale, so the child's offset is still 2 m along -z.
  ExpectNear(box.Bounds().Center(), {0, 5, -2}, "center after the parent moved");
}

}  // namespace
}  // namespace physicstest
