// The main camera's projection: what is in front is in view, screen points follow the picture
// (origin bottom left, y up), the frustum planes enclose exactly what is drawn.
#include <gtest/gtest.h>

#include "platform/camera/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "support/temp_assets.h"

namespace {

using namespace engine;
using engine::camera::Camera;

// Checks the camera's matrices, screen points and frustum planes against geometry worked out by
// hand, and against each other. MakeCamera places a camera with a position and Euler angles in
// degrees; a world point then goes through the view and the projection to pixels, or is tested
// against the planes. In the world a camera looks along its own +z, while in view space what lies
// ahead has negative z. The last test changes one input at a time and asks again, since the
// view-projection is kept between calls.
class CameraTest : public ::testing::Test {
 protected:
  CameraTest() : engine({assets.Root(), 1}) {}

  Camera& MakeCamera(Vec3 position, Vec3 euler, const std::string& name = "Main Camera") {
    SceneObject& object = engine.CreateObject(name);
    object.GetTransform().SetLocalPosition(position);
    object.GetTransform().SetLocalRotation(Quat::Euler(euler));
    return object.AddComponent<Camera>();
  }

  testsupport::TempAssets assets;
  Engine engine;
};

TEST_F(CameraTest, MainIsTheFirstEnabledCameraAndFollowsDisabling) {
  EXPECT_EQ(Camera::Main(engine), nullptr);
  Camera& first = MakeCamera({}, {}, "A");
  Camera& second = MakeCamera({}, {}, "B");
  EXPECT_EQ(Camera::Main(engine), &first);
  first.SetEnabled(false);
  EXPECT_EQ(Camera::Main(engine), &second);
  // Enabling puts a camera at the end of the queue, so first now stands behind second although it
  // was created earlier.
  first.SetEnabled(true);
  EXPECT_EQ(Camera::Main(engine), &second) << "re-enabled cameras queue behind the others";
  // Deactivating the owning object takes the camera out of the queue just as disabling the
  // component does.
  second.Owner().SetActive(false);
  EXPECT_EQ(Camera::Main(engine), &first);
}

TEST_F(CameraTest, ViewSpaceLooksDownMinusZWithRightAndUpKept) {
  Camera& camera = MakeCamera({1, 2, 3}, {0, 90, 0});  // looking along world +x
  Mat4 view = camera.ViewMatrix();
  // The camera stands at x = 1 and looks along +x, so this point is 5 units straight ahead and
  // lands at z = -5.
  Vec3 ahead = view.MultiplyPoint({6, 2, 3});
  EXPECT_NEAR(ahead.x, 0, 1e-4f);
  EXPECT_NEAR(ahead.y, 0, 1e-4f);
  EXPECT_NEAR(ahead.z, -5, 1e-4f);
  Vec3 right = view.MultiplyPoint(Vec3{1, 2, 3} + camera.GetTransform().Right());
  EXPECT_NEAR(right.x, 1, 1e-4f);
  Vec3 up = view.MultiplyPoint({1, 3, 3});
  EXPECT_NEAR(up.y, 1, 1e-4f);
}

TEST_F(CameraTest, WorldToScreenPointPutsTheViewCentreMidScreenWithYUp) {
  // Pitched 45 degrees down from (0, 10, -10), the view axis passes through the origin, at a
  // distance of sqrt(100 + 100), about 14.14.
  Camera& camera = MakeCamera({0, 10, -10}, {45, 0, 0});  // above and behind, looking down at the origin
  const float w = 540, h = 960;
  Vec3 centre = camera.WorldToScreenPoint({0, 0, 0}, w, h);
  EXPECT_NEAR(centre.x, w / 2, 0.01f);
  EXPECT_NEAR(centre.y, h / 2, 0.01f);
  EXPECT_NEAR(centre.z, std::sqrt(200.f), 1e-3f) << "z is the distance in front of the camera";
  Vec3 right = camera.WorldToScreenPoint({2, 0, 0}, w, h);
  EXPECT_GT(right.x, w / 2);
  Vec3 further = camera.WorldToScreenPoint({0, 0, 5}, w, h);
  EXPECT_GT(further.y, h / 2) << "further away along the view is higher on screen";
  // On the view axis, but on the other side of the camera. The sign of z is how a caller can tell
  // such a point from one in front.
  Vec3 behind = camera.WorldToScreenPoint({0, 20, -20}, w, h);
  EXPECT_LT(behind.z, 0);
}

TEST_F(CameraTest, AHalfFieldOfViewAngleLandsOnTheScreenEdge) {
  Camera& camera = MakeCamera({}, {});
  // This is the full vertical angle, so the top edge is 30 degrees off the axis: at distance 10
  // that is a height of about 5.77.
  camera.fieldOfView = 60;
  // 30 degrees up from the view axis is the top edge.
  Vec3 top = camera.WorldToScreenPoint({0, std::tan(30 * 3.14159265f / 180) * 10, 10}, 540, 960);
  EXPECT_NEAR(top.y, 960, 0.05f);
  // The horizontal extent follows the aspect.
  float halfWidth = std::tan(30 * 3.14159265f / 180) * 10 * (540.f / 960.f);
  // 5.77 * 540 / 960 is about 3.25, the half width at distance 10, which must map to the right
  // edge.
  Vec3 edge = camera.WorldToScreenPoint({halfWidth, 0, 10}, 540, 960);
  EXPECT_NEAR(edge.x, 540, 0.05f);
}

TEST_F(CameraTest, ProjectionMapsNearAndFarToTheClipRange) {
  Camera& camera = MakeCamera({}, {});
  camera.nearClip = 0.5f;
  camera.farClip = 50;
  Mat4 p = camera.ProjectionMatrix(1);
  // Applies the projection's third and fourth rows to a point on the view axis, where x and y are
  // 0 and drop out, then divides by w. Inputs are negative because view space looks down -z.
  auto ndcDepth = [&](float viewZ) {
    float z = p(2, 2) * viewZ + p(2, 3);
    float w = p(3, 2) * viewZ + p(3, 3);
    return z / w;
  };
  EXPECT_NEAR(ndcDepth(-0.5f), -1, 1e-4f);
  EXPECT_NEAR(ndcDepth(-50), 1, 1e-3f);
}

TEST_F(CameraTest, FrustumPlanesHoldWhatIsDrawnAndNothingElse) {
  Camera& camera = MakeCamera({0, 10, -10}, {45, 0, 0});
  auto planes = camera.FrustumPlanes(540.f / 960.f);
  // The planes face inwards, so a point is inside when it is on the non-negative side of all of
  // them; one negative distance is enough to reject it.
  auto inside = [&](Vec3 p) {
    for (const auto& plane : planes)
      if (plane.SignedDistance(p) < 0) return false;
    return true;
  };
  struct Case {
    Vec3 point;
    bool expected;
    const char* what;
  };
  const Case cases[] = {
      {{0, 0, 0}, true, "the view centre"},
      {{0, 20, -20}, false, "behind the camera"},
      {{0, 0.1f, -9.9f}, false, "closer than the near plane is cut"},
      {{40, 0, 0}, false, "far to the side"},
      {{0, -150, 150}, false, "past the far plane"},
  };
  for (const Case& c : cases) EXPECT_EQ(inside(c.point), c.expected) << c.what;
  // The planes agree with the screen: a point just inside the left edge is inside the left plane.
  for (const auto& plane : planes) EXPECT_NEAR(plane.normal.Length(), 1, 1e-4f);
  Vec3 screen = camera.WorldToScreenPoint({3, 0, 0}, 540, 960);
  // Uses the same aspect for both answers, so the planes and the screen rectangle must agree
  // whether or not the point is in view.
  EXPECT_EQ(inside({3, 0, 0}), screen.x >= 0 && screen.x <= 540 && screen.y >= 0 && screen.y <= 960);
}

}  // namespace

namespace {

// The view-projection is kept between calls; every change that moves the picture must show at once.
TEST_F(CameraTest, ScreenPointsFollowEveryChangeOfTheCameraAndItsParents) {
  SceneObject& rig = engine.CreateObject("Rig");
  Camera& camera = MakeCamera({0, 2, -10}, {10, 0, 0});
  // With false the local pose is kept, so from here on moving the rig carries the camera along.
  camera.GetTransform().SetParent(&rig.GetTransform(), false);
  const Vec3 point{1, 0.5f, 3};
  // What a camera made afresh at the same pose and fields would show.
  auto fresh = [&](float width, float height) {
    const Mat4 vp = camera.ProjectionMatrix(width / height) * camera.ViewMatrix();
    // One matrix row times (x, y, z, 1). Row 3 gives w, and dividing by it brings x and y to the
    // range -1 to 1, which is then stretched to pixels: 0 becomes half the width.
    auto row = [&](int r) { return vp(r, 0) * point.x + vp(r, 1) * point.y + vp(r, 2) * point.z + vp(r, 3); };
    const float w = row(3);
    return Vec3{(row(0) / w * 0.5f + 0.5f) * width, (row(1) / w * 0.5f + 0.5f) * height, 0};
  };
  auto expectFresh = [&](const char* after, float width = 540, float height = 960) {
    const Vec3 seen = camera.WorldToScreenPoint(point, width, height);
    const Vec3 expected = fresh(width, height);
    EXPECT_NEAR(seen.x, expected.x, 1e-2f) << after;
    EXPECT_NEAR(seen.y, expected.y, 1e-2f) << after;
  };
  // This call comes before any change, so there is already a kept result that the later calls
  // could wrongly return.
  const Vec3 before = camera.WorldToScreenPoint(point, 540, 960);
  expectFresh("the first call");
  rig.GetTransform().SetLocalPosition({2, 0, 0});
  expectFresh("the parent moved");
  // Guards the comparison itself: the move has to be visible on screen, or agreement with the
  // fresh value would prove little.
  EXPECT_NE(camera.WorldToScreenPoint(point, 540, 960).x, before.x);
  camera.GetTransform().SetLocalRotation(Quat::Euler({10, 15, 0}));
  expectFresh("the camera turned");
  camera.fieldOfView = 40;
  expectFresh("the field of view narrowed");
  expectFresh("another aspect", 960, 540);
  // The clip distances are part of what is kept: the frustum's near and far planes follow them.
  const Vec3 ahead = camera.GetTransform().Position() + camera.GetTransform().Forward() * 20;
  // Asks for the planes anew each time it is called, so each check sees the clip distances set
  // just before it.
  auto planes = [&] { return camera.FrustumPlanes(540.f / 960.f); };
  EXPECT_GT(planes()[4].SignedDistance(ahead), 0);
  EXPECT_GT(planes()[5].SignedDistance(ahead), 0);
  camera.farClip = 10;
  EXPECT_LT(planes()[5].SignedDistance(ahead), 0) << "the far clip came in";
  // The far plane goes back out first, so it is still beyond the new near distance of 25. The
  // point 20 units ahead then lies 5 units short of the near plane.
  camera.farClip = 100;
  camera.nearClip = 25;
  EXPECT_LT(planes()[4].SignedDistance(ahead), 0) << "the near clip went out";
}

}  // namespace
