// The virtual cameras as the game's world sees them: one entity per binding, and switch requests
// that enable the cameras of one id, aim them, and disable the rest.
#include <gtest/gtest.h>

#include "platform/camera/camera_brain.h"
#include "platform/camera/virtual_camera.h"
#include "platform/ecs/collection.h"
#include "platform/ecs/world.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "services/cameras/camera_bindings.h"
#include "services/cameras/camera_components.h"
#include "services/cameras/camera_systems.h"
#include "support/game_scene.h"
#include "support/temp_assets.h"

namespace mh {
namespace {

using engine::camera::VirtualCamera;

// Drives the camera systems on a bare world to check how switch requests turn virtual cameras on
// and off. Bind fills the bindings list, Build runs the init system that makes an entity for each
// binding, and Request adds a signal that takes effect when the systems run. Bind therefore comes
// before Build, and Build before Run. A last test looks at the rig of the real game scene instead.
class CameraSwitching : public ::testing::Test {
 protected:
  CameraSwitching() : engine({assets.Root(), 1}) {
    engine::SceneObject& holder = engine.CreateObject("Cameras");
    bindings = &holder.AddComponent<CameraBindings>();
  }

  // A virtual camera bound to `id`, enabled or not.
  VirtualCamera& Bind(int id, bool enabled = true) {
    // The list's current size serves as the number, so the names run Camera0, Camera1 and so on
    // even when ids repeat.
    engine::SceneObject& object = engine.CreateObject("Camera" + std::to_string(bindings->Cameras.size()));
    VirtualCamera& camera = object.AddComponent<VirtualCamera>();
    camera.SetEnabled(enabled);
    bindings->Cameras.push_back({id, &camera});
    return camera;
  }

  // Needs the finished bindings list, since Init is where the entities are made from it.
  void Build() {
    systems = std::make_unique<engine::ecs::SystemCollection>(world, "CameraUtils");
    systems->Add<CamerasInitSystem>(*bindings);
    systems->Add<CameraSwitchSystem>();
    systems->Init();
  }

  // Only queues the signal on a new entity; no camera changes until systems->Run(). Targets left
  // out are sent as null.
  engine::ecs::Entity Request(int id, engine::SceneObject* lookAt = nullptr, engine::SceneObject* follow = nullptr) {
    engine::ecs::Entity e = world.NewEntity();
    SwitchCameraSignal& signal = world.Add<SwitchCameraSignal>(e);
    signal.CameraId = id;
    signal.LookAt = lookAt;
    signal.Follow = follow;
    return e;
  }

  testsupport::TempAssets assets;
  engine::Engine engine;
  engine::ecs::World world;
  // Owned by the "Cameras" object in the engine, not by the fixture.
  CameraBindings* bindings = nullptr;
  // Declared after the world and the engine, so the systems are destroyed before what they refer
  // to.
  std::unique_ptr<engine::ecs::SystemCollection> systems;
};

// The ids 0, 5, 0 would come out differently if the entities were sorted by id or if equal ids
// were merged.
TEST_F(CameraSwitching, InitMakesOneEntityPerBindingInOrder) {
  VirtualCamera& a = Bind(0);
  VirtualCamera& b = Bind(5);
  VirtualCamera& c = Bind(0);
  Build();
  std::vector<std::pair<int, VirtualCamera*>> seen;
  for (engine::ecs::Entity e : world.Filter<mh::BoundCamera>().End())
    seen.emplace_back(world.Get<mh::BoundCamera>(e).id, world.Get<mh::BoundCamera>(e).Camera.Get());
  std::vector<std::pair<int, VirtualCamera*>> expected{{0, &a}, {5, &b}, {0, &c}};
  EXPECT_EQ(seen, expected);
}

TEST_F(CameraSwitching, ARequestEnablesAndAimsItsCameraAndDisablesTheOthers) {
  VirtualCamera& main = Bind(0);
  VirtualCamera& quest = Bind(1, false);
  Build();
  engine::SceneObject& arrow = engine.CreateObject("Arrow");
  engine::SceneObject& player = engine.CreateObject("Player");
  engine::ecs::Entity request = Request(1, &arrow, &player);
  systems->Run();
  EXPECT_FALSE(main.Enabled());
  EXPECT_TRUE(quest.Enabled());
  EXPECT_EQ(quest.LookAt(), &arrow);
  EXPECT_EQ(quest.Follow(), &player);
  EXPECT_FALSE(world.IsAlive(request)) << "the request is consumed, and its entity had nothing else";
  EXPECT_EQ(main.LookAt(), nullptr) << "disabled cameras keep their targets untouched";
}

TEST_F(CameraSwitching, TwoBindingsWithTheSameIdAreBothEnabled) {
  VirtualCamera& a = Bind(1, false);
  VirtualCamera& b = Bind(1, false);
  VirtualCamera& other = Bind(0);
  Build();
  Request(1);
  systems->Run();
  EXPECT_TRUE(a.Enabled());
  EXPECT_TRUE(b.Enabled());
  EXPECT_FALSE(other.Enabled());
}

// Null targets are written to the camera, not read as "keep the current ones".
TEST_F(CameraSwitching, ARequestWithNoTargetsClearsTheTargets) {
  VirtualCamera& camera = Bind(0);
  Build();
  engine::SceneObject& player = engine.CreateObject("Player");
  Request(0, &player, &player);
  systems->Run();
  // Makes sure there is a target to clear, otherwise the null checks at the end would pass without
  // the second request doing anything.
  ASSERT_EQ(camera.Follow(), &player);
  Request(0);
  systems->Run();
  EXPECT_TRUE(camera.Enabled());
  EXPECT_EQ(camera.Follow(), nullptr);
  EXPECT_EQ(camera.LookAt(), nullptr);
}

// An id that matches no binding still goes through the disabling half, so no camera is left
// enabled.
TEST_F(CameraSwitching, AnUnknownIdDisablesEveryCamera) {
  VirtualCamera& a = Bind(0);
  VirtualCamera& b = Bind(1);
  Build();
  Request(7);
  systems->Run();
  EXPECT_FALSE(a.Enabled());
  EXPECT_FALSE(b.Enabled());
}

// Requests are handled in the order made. The first enables b, aims it at First and disables a;
// the second enables a, aims it at Second and disables b, which keeps its old target.
TEST_F(CameraSwitching, TheLastRequestOfAFrameDecides) {
  VirtualCamera& a = Bind(0);
  VirtualCamera& b = Bind(1, false);
  Build();
  engine::SceneObject& first = engine.CreateObject("First");
  engine::SceneObject& second = engine.CreateObject("Second");
  Request(1, &first, &first);
  Request(0, &second, &second);
  systems->Run();
  EXPECT_TRUE(a.Enabled());
  EXPECT_FALSE(b.Enabled());
  EXPECT_EQ(b.LookAt(), &first) << "the first request did aim its camera before the second switched away";
  EXPECT_EQ(a.LookAt(), &second);
  EXPECT_TRUE(world.Filter<SwitchCameraSignal>().End().Empty());
}

TEST_F(CameraSwitching, ARequestOnAnEntityWithOtherComponentsLeavesTheEntity) {
  Bind(0);
  Build();
  engine::ecs::Entity request = Request(0);
  // The second component is what keeps the entity alive once the signal is removed; a request
  // entity holding only the signal dies with it.
  world.Add<mh::BoundCamera>(request);  // anything else
  systems->Run();
  ASSERT_TRUE(world.IsAlive(request));
  EXPECT_FALSE(world.Has<SwitchCameraSignal>(request));
}

// Both bindings share id 0 and the destroyed one comes first, so the system has to get past it to
// enable the other.
TEST_F(CameraSwitching, ACameraWhoseObjectIsGoneIsSkipped) {
  VirtualCamera& gone = Bind(0);
  VirtualCamera& kept = Bind(0, false);
  Build();
  engine.DestroyImmediate(gone.Owner());
  Request(0);
  systems->Run();
  EXPECT_TRUE(kept.Enabled());
}

// The game scene's rig: a main camera whose brain follows the default virtual camera, which
// waits at its authored place above the camp until a "Player" exists.
TEST(GameSceneCameras, TheDefaultCameraIsLiveAndLooksAlongPlusZ) {
  testsupport::GameScene game;
  ASSERT_TRUE(game.Run());
  game.Frames(2);
  engine::camera::CameraBrain* brain = engine::camera::CameraBrain::Of(game.engine);
  ASSERT_NE(brain, nullptr);
  VirtualCamera* live = brain->LiveCamera();
  ASSERT_NE(live, nullptr);
  EXPECT_EQ(live->Owner().Name(), "DefaultCamera");
  EXPECT_EQ(live->followName, "Player");
  engine::Vec3 forward = brain->GetTransform().Forward();
  // With x near zero, a unit forward vector that meets these bounds is pitched down by roughly 17
  // to 73 degrees.
  EXPECT_GT(forward.z, 0.3f);
  EXPECT_LT(forward.y, -0.3f) << "from above";
  EXPECT_NEAR(forward.x, 0, 1e-3f);
  int bound = 0;
  for (engine::ecs::Entity e : game.Runner()->World()->Filter<mh::BoundCamera>().End()) {
    (void)e;
    ++bound;
  }
  // The scene's bindings list has three cameras, so adding or removing one there means changing
  // this count.
  EXPECT_EQ(bound, 3);
}

}  // namespace
}  // namespace mh
