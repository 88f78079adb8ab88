// The camera rig: which virtual camera is live, how the main camera blends to it, how virtual
// cameras follow and look at their targets, and targets found by name once they exist.
#include <gtest/gtest.h>

#include "platform/camera/camera.h"
#include "platform/camera/camera_brain.h"
#include "platform/camera/camera_content.h"
#include "platform/camera/virtual_camera.h"
#include "platform/content/content_error.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "support/temp_assets.h"

namespace {

using namespace engine;
using namespace engine::camera;

// Drives a camera brain by hand with chosen time steps and checks which virtual camera it picks
// and where it puts the main camera. The fixture builds the main camera with its brain, and
// MakeVirtual adds candidates; each Step then chooses the live camera, updates its follow and
// look-at, and moves the main camera to it or part of the way. State carries over between steps:
// the live camera, a running blend and the order of enabling all influence the next result. Tests
// that expect a blend therefore first step once with a starting camera.
class CameraRig : public ::testing::Test {
 protected:
  CameraRig() : engine({assets.Root(), 1}) {
    SceneObject& main = engine.CreateObject("Main Camera");
    main.AddComponent<Camera>();
    brain = &main.AddComponent<CameraBrain>();
    // With a cut as the default, the main camera is at the live camera's pose after a single Step.
    // Tests about blending replace this.
    brain->defaultBlend = {BlendStyle::Cut, 0};
  }

  // A new camera is enabled as it is added, so among equal priorities the order of these calls is
  // the order in which ties are settled: the last one made wins.
  VirtualCamera& MakeVirtual(const std::string& name, Vec3 position, int priority) {
    SceneObject& object = engine.CreateObject(name);
    object.GetTransform().SetLocalPosition(position);
    VirtualCamera& camera = object.AddComponent<VirtualCamera>();
    camera.priority = priority;
    return camera;
  }
  // The brain sits on the main camera's object, so its transform is the main camera's.
  Vec3 MainPosition() { return brain->GetTransform().Position(); }

  testsupport::TempAssets assets;
  Engine engine;
  CameraBrain* brain = nullptr;
};

TEST_F(CameraRig, TheHighestPriorityEnabledCameraIsLiveAndTheLatestEnabledWinsTies) {
  VirtualCamera& low = MakeVirtual("Low", {1, 0, 0}, 5);
  VirtualCamera& a = MakeVirtual("A", {2, 0, 0}, 10);
  VirtualCamera& b = MakeVirtual("B", {3, 0, 0}, 10);
  brain->Step(0.1f);
  EXPECT_EQ(brain->LiveCamera(), &b) << "equal priorities: the one enabled last";
  EXPECT_FLOAT_EQ(MainPosition().x, 3);

  // Turning a off and on moves it behind b in the order of enabling; both still have priority 10.
  a.SetEnabled(false);
  a.SetEnabled(true);
  brain->Step(0.1f);
  EXPECT_EQ(brain->LiveCamera(), &a) << "enabling again makes it the latest";

  a.SetEnabled(false);
  b.SetEnabled(false);
  brain->Step(0.1f);
  EXPECT_EQ(brain->LiveCamera(), &low);
  // Low was live last, at x = 1, and that is where the main camera must remain.
  low.SetEnabled(false);
  brain->Step(0.1f);
  EXPECT_EQ(brain->LiveCamera(), nullptr);
  EXPECT_FLOAT_EQ(MainPosition().x, 1) << "with no virtual camera the main camera stays where it was";
}

TEST_F(CameraRig, BlendStylesMoveTheMainCameraOverTheDefaultDuration) {
  struct Case {
    BlendStyle style;
    float halfway;  // fraction of the way at half the duration
  };
  // Each style gets its own engine, because the first live camera is cut to and a used brain would
  // already have one.
  for (Case c : {Case{BlendStyle::Cut, 1.f}, Case{BlendStyle::Linear, 0.5f}, Case{BlendStyle::EaseInOut, 0.5f}}) {
    SCOPED_TRACE(static_cast<int>(c.style));
    Engine local({assets.Root(), 1});
    SceneObject& main = local.CreateObject("Main Camera");
    CameraBrain& rig = main.AddComponent<CameraBrain>();
    rig.defaultBlend = {c.style, 2};
    SceneObject& from = local.CreateObject("From");
    from.AddComponent<VirtualCamera>().priority = 1;
    rig.Step(0.f);  // the first live camera is cut to
    SceneObject& to = local.CreateObject("To");
    to.GetTransform().SetLocalPosition({10, 0, 0});
    to.AddComponent<VirtualCamera>().priority = 2;
    // The step that notices the switch also counts towards the blend: 0.5 s of 2 s is a quarter.
    // The next 0.5 s makes half, and the final 1 s completes it. Dividing x by 10 turns the
    // position into the fraction travelled.
    rig.Step(0.5f);
    float quarter = main.GetTransform().Position().x / 10;
    rig.Step(0.5f);
    EXPECT_NEAR(main.GetTransform().Position().x / 10, c.halfway, 1e-4f);
    EXPECT_EQ(rig.IsBlending(), c.style != BlendStyle::Cut);
    if (c.style == BlendStyle::EaseInOut) {
      EXPECT_LT(quarter, 0.25f) << "ease-in starts slower than linear";
    }
    if (c.style == BlendStyle::Linear) {
      EXPECT_NEAR(quarter, 0.25f, 1e-4f);
    }
    rig.Step(1.f);
    EXPECT_NEAR(main.GetTransform().Position().x, 10, 1e-4f);
    EXPECT_FALSE(rig.IsBlending());
  }
}

TEST_F(CameraRig, ABlendRotatesAlongTheShortestArcAndEndsOnTheTargetRotation) {
  brain->defaultBlend = {BlendStyle::Linear, 1};
  MakeVirtual("From", {}, 1);
  // Makes "From" live before "To" exists. Without this step "To" would be the first live camera
  // and would be cut to, with no blend to measure.
  brain->Step(0);
  VirtualCamera& to = MakeVirtual("To", {}, 2);
  to.GetTransform().SetLocalRotation(Quat::Euler({0, 90, 0}));
  brain->Step(0.5f);
  EXPECT_NEAR(brain->GetTransform().Rotation().EulerAngles().y, 45, 0.05f);
  brain->Step(0.5f);
  // A yaw of 90 degrees turns forward from +z to +x, so x near 1 means the full rotation was
  // reached.
  Vec3 forward = brain->GetTransform().Forward();
  EXPECT_NEAR(forward.x, 1, 1e-4f);
}

TEST_F(CameraRig, ASwitchDuringABlendStartsFromTheBlendedPose) {
  brain->defaultBlend = {BlendStyle::Linear, 1};
  MakeVirtual("A", {0, 0, 0}, 1);
  brain->Step(0);
  VirtualCamera& b = MakeVirtual("B", {10, 0, 0}, 2);
  brain->Step(0.5f);
  ASSERT_NEAR(MainPosition().x, 5, 1e-4f);
  // The return blend has to start at x = 5. A zero step shows its start, and half of its one
  // second then covers half of the remaining distance: 5 to 2.5.
  b.SetEnabled(false);  // back to A, from halfway
  brain->Step(0.f);
  EXPECT_NEAR(MainPosition().x, 5, 1e-4f) << "no jump";
  brain->Step(0.5f);
  EXPECT_NEAR(MainPosition().x, 2.5f, 1e-4f);
}

TEST_F(CameraRig, AfterAGapWithNoLiveCameraTheNextOneIsBlendedToFromWhereTheMainCameraStands) {
  brain->defaultBlend = {BlendStyle::Linear, 1};
  VirtualCamera& a = MakeVirtual("A", {0, 0, 0}, 1);
  brain->Step(0);
  a.SetEnabled(false);
  brain->Step(0.1f);
  ASSERT_EQ(brain->LiveCamera(), nullptr);
  // Unlike the very first camera, this one is not cut to: the main camera still stands at x = 0,
  // and half a second of a one-second blend takes it to 5.
  MakeVirtual("B", {10, 0, 0}, 1);
  brain->Step(0.5f);
  EXPECT_NEAR(MainPosition().x, 5, 1e-4f);
}

TEST_F(CameraRig, FollowKeepsTheOffsetInWorldAxesAndLookAtFacesTheTarget) {
  SceneObject& player = engine.CreateObject("Player");
  player.GetTransform().SetLocalPosition({2, 0, 5});
  // An arbitrary yaw: if the offset were turned with the player, the camera would not end up
  // straight behind it on the z axis.
  player.GetTransform().SetLocalRotation(Quat::Euler({0, 123, 0}));
  VirtualCamera& camera = MakeVirtual("Default", {}, 10);
  camera.followOffset = {0, 14, -12};
  camera.SetFollow(&player);
  camera.SetLookAt(&player);
  // The position is the player's plus the offset: (2, 0, 5) + (0, 14, -12) = (2, 14, -7). From
  // there the player lies in direction (0, -14, 12), which gives the signs checked on forward.
  brain->Step(1 / 60.f);
  Vec3 at = camera.GetTransform().Position();
  EXPECT_NEAR(at.x, 2, 1e-4f);
  EXPECT_NEAR(at.y, 14, 1e-4f);
  EXPECT_NEAR(at.z, -7, 1e-4f);
  Vec3 forward = camera.GetTransform().Forward();
  EXPECT_NEAR(forward.x, 0, 1e-4f) << "looks straight along +z, whatever way the player faces";
  EXPECT_GT(forward.z, 0);
  EXPECT_LT(forward.y, 0);
  EXPECT_NEAR(MainPosition().z, -7, 1e-4f) << "the brain puts the main camera there";
}

TEST_F(CameraRig, DampingLagsBehindAMovingTargetAndCatchesUp) {
  SceneObject& player = engine.CreateObject("Player");
  VirtualCamera& camera = MakeVirtual("Default", {}, 10);
  // Damping acts as a time constant in seconds: after t seconds the fraction exp(-t / damping) of
  // the distance is left.
  camera.damping = 0.5f;
  camera.SetFollow(&player);
  brain->Step(0.1f);  // the first update snaps
  EXPECT_NEAR(camera.GetTransform().Position().x, 0, 1e-5f);
  player.GetTransform().SetLocalPosition({10, 0, 0});
  brain->Step(0.5f);  // one time constant: about 63% of the way
  EXPECT_NEAR(camera.GetTransform().Position().x, 10 * (1 - std::exp(-1.f)), 1e-3f);
  // 100 steps of 0.1 s are 20 time constants, after which practically nothing of the 10 units is
  // left.
  for (int i = 0; i < 100; ++i) brain->Step(0.1f);
  EXPECT_NEAR(camera.GetTransform().Position().x, 10, 1e-3f);
}

TEST_F(CameraRig, ATargetNamedInContentIsFoundOnceItExistsAndAgainAfterItIsGone) {
  VirtualCamera& camera = MakeVirtual("Default", {0, 14, -38}, 10);
  // A name is enough to follow an object that does not exist yet; it is looked up again while
  // there is no target, so each Step below may find one.
  camera.followName = "Player";
  camera.followOffset = {0, 14, -12};
  brain->Step(0.1f);
  EXPECT_EQ(camera.Follow(), nullptr);
  EXPECT_NEAR(camera.GetTransform().Position().z, -38, 1e-5f) << "no player yet: the authored place";

  SceneObject& inactive = engine.CreateObject("Player");
  inactive.SetActive(false);
  brain->Step(0.1f);
  EXPECT_EQ(camera.Follow(), nullptr) << "inactive objects are not targets";

  SceneObject& player = engine.CreateObject("Player");
  // Chosen so that following gives -26 - 12 = -38, the same z as the authored place: the camera
  // does not jump when the player appears.
  player.GetTransform().SetLocalPosition({0, 0, -26});
  brain->Step(0.1f);
  EXPECT_EQ(camera.Follow(), &player);
  EXPECT_NEAR(camera.GetTransform().Position().z, -38, 1e-5f);

  // The destroyed object must read as null at once, before another Step, so that the camera does
  // not keep a dangling target and can search by name again.
  engine.DestroyImmediate(player);
  EXPECT_EQ(camera.Follow(), nullptr);
  SceneObject& next = engine.CreateObject("Player");
  next.GetTransform().SetLocalPosition({0, 0, 0});
  brain->Step(0.1f);
  EXPECT_EQ(camera.Follow(), &next) << "a respawned level's player is found again";
}

TEST_F(CameraRig, ContentReadsTheRigAndRefusesBadValues) {
  testsupport::TempAssets content;
  content.Write("build_settings.json", R"({"scenes": ["scenes/s0.json"]})");
  content.Write("scenes/s0.json", R"({"objects": [
    {"id": "main", "components": [{"type": "Camera"}, {"type": "CameraBrain", "defaultBlendStyle": 2, "defaultBlendTime": 1.5}]},
    {"id": "target", "name": "Target", "position": [0, 0, 4]},
    {"id": "v", "components": [{"type": "VirtualCamera", "priority": 7, "follow": {"ref": "target"},
      "lookAtName": "Target", "followOffset": [0, 1, -2], "damping": 0.3}]},
    {"id": "off", "components": [{"type": "VirtualCamera", "enabled": false, "priority": 99}]}
  ]})");
  Engine local({content.Root(), 1});
  RegisterCameraContent(local.Registry());
  local.LoadSceneNow(0);
  CameraBrain* rig = CameraBrain::Of(local);
  ASSERT_NE(rig, nullptr);
  EXPECT_EQ(rig->defaultBlend.style, BlendStyle::Linear);
  EXPECT_FLOAT_EQ(rig->defaultBlend.duration, 1.5f);
  // Loading alone does not choose a live camera here; a whole frame runs the brain's LateUpdate.
  // The target's z of 4 plus the offset's -2 gives the 2 checked below.
  local.Frame(1 / 60.f);
  VirtualCamera* live = rig->LiveCamera();
  ASSERT_NE(live, nullptr);
  EXPECT_EQ(live->priority, 7) << "the disabled camera is not a candidate";
  ASSERT_NE(live->Follow(), nullptr);
  EXPECT_EQ(live->Follow()->Name(), "Target");
  // One target was given by reference and the other by name; both must resolve to the same object.
  EXPECT_EQ(live->LookAt(), live->Follow());
  EXPECT_NEAR(rig->GetTransform().Position().z, 2, 1e-4f) << "LateUpdate moved the main camera";

  content.Write("scenes/s0.json",
                R"({"objects": [{"id": "v", "components": [{"type": "VirtualCamera", "damping": -1}]}]})");
  Engine bad({content.Root(), 1});
  RegisterCameraContent(bad.Registry());
  try {
    bad.LoadSceneNow(0);
    FAIL() << "a negative damping loads";
  } catch (const content::ContentError& error) {
    EXPECT_NE(std::string(error.what()).find("damping"), std::string::npos) << error.what();
  }
}

}  // namespace
