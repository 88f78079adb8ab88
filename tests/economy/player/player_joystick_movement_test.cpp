// The player walking by joystick: direction and distance, the stopped tag, the sweep that keeps
// it out of walls and the slide along them, facing, the play state and joystick switch, the body's reported velocity, and
// the joystick switch signals.
#include <gtest/gtest.h>

#include <cmath>

#include "economy/player/player_joystick_movement.h"
#include "economy/player/toggle_joystick_processing.h"
#include "economy/player/toggle_joystick_signal.h"
#include "economy/resources/interactor_tags.h"
#include "frame/physics/physics_listeners.h"
#include "frame/runner/time_service.h"
#include "frame/states/game_states.h"
#include "frame/views/scene_view.h"
#include "npc/navigation/navigation_components.h"
#include "platform/ecs/collection.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "services/input/joystick_config.h"
#include "services/input/joystick_data.h"
#include "support/temp_assets.h"

namespace mh {
namespace {

using engine::Vec3;
using engine::ecs::Entity;

class PlayerMovementTest : public ::testing::Test {
 protected:
  PlayerMovementTest() : engine({assets.Root()}), systems(world, "test") {
    assets.Write("build_settings.json", R"({"scenes": [], "fixedDeltaTime": 0.02})");
    engine.ReadBuildSettings();
    engine::SceneObject& o = engine.CreateObject("Player");
    auto& capsule = o.AddComponent<engine::physics::CapsuleCollider>();
    capsule.center = {0, 0.95f, 0};
    capsule.radius = 0.4f;
    capsule.height = 1.8f;
    body = &o.AddComponent<engine::physics::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    engine::navigation::NavAgentParams params;
    params.speed = 4;
    agent = &o.AddComponent<engine::navigation::NavMeshAgent>(params);
    player = world.NewEntity();
    world.Add<PlayerInteractorTag>(player);
    world.Add<Navigation>(player).Agent = agent;
    world.Add<RigidbodyComponent>(player).Body = body;
    SceneView& view = world.Add<SceneView>(player);
    view.SceneObject = &o;
    view.SceneTransform = &o.GetTransform();
    joystick = world.NewEntity();
    world.Add<JoystickData>(joystick);
    state = StateFactory::CreateState<GamePlayState>(world);

    systems.Inject<TimeService>(&time);
    systems.Inject<JoystickConfig>(&config);
    movement = &systems.Add<PlayerJoystickMovement>(config);
    systems.Add<ToggleJoystickProcessing>();
    systems.Init();
  }

  void Input(float x, float y) { world.Get<JoystickData>(joystick).Input = {x, y}; }
  // A frame of the game: the engine's steps, then the systems with this frame's time.
  void Frame(float dt = 1.f / 60.f) {
    engine.Frame(dt);
    time.DeltaTime = dt;
    systems.Run();
  }
  Vec3 Position() { return agent->Agent()->Position(); }
  bool Stopped() { return world.Has<AgentStoppedTag>(player); }
  engine::physics::BoxCollider& Wall(Vec3 center, Vec3 size) {
    engine::SceneObject& wall = engine.CreateObject("wall");
    wall.GetTransform().SetPosition(center);
    auto& box = wall.AddComponent<engine::physics::BoxCollider>();
    box.size = size;
    return box;
  }

  testsupport::TempAssets assets;
  engine::Engine engine;
  engine::ecs::World world;
  engine::ecs::SystemCollection systems;
  TimeService time;
  JoystickConfig config;
  PlayerJoystickMovement* movement = nullptr;
  engine::physics::Rigidbody* body = nullptr;
  engine::navigation::NavMeshAgent* agent = nullptr;
  Entity player, joystick, state;
};

TEST_F(PlayerMovementTest, TheJoystickWalksThePlayerAtItsAgentsSpeedAndFacesTheWay) {
  struct Case {
    const char* name;
    float x, y;
    Vec3 travel;  // in 30 frames of 1/60 s at 4 m/s
  } cases[] = {
      {"full forward", 0, 1, {0, 0, 2}},
      {"half right", 0.5f, 0, {1, 0, 0}},
      {"back left", -0.6f, -0.8f, {-1.2f, 0, -1.6f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    agent->Agent()->Warp({0, 0, 0});
    const Vec3 start = Position();
    Input(c.x, c.y);
    for (int i = 0; i < 30; ++i) Frame();
    const Vec3 travel = Position() - start;
    EXPECT_NEAR(travel.x, c.travel.x, 1e-3f);
    EXPECT_NEAR(travel.z, c.travel.z, 1e-3f);
    EXPECT_FALSE(Stopped());
    const Vec3 facing = agent->GetTransform().Forward();
    const Vec3 way = c.travel.Normalized();
    EXPECT_NEAR(facing.x, way.x, 1e-4f);
    EXPECT_NEAR(facing.z, way.z, 1e-4f);
    EXPECT_EQ(agent->Owner().GetTransform().Position(), Position()) << "the object shows the move at once";
  }
}

TEST_F(PlayerMovementTest, ReleasingTheJoystickStopsThePlayerWithoutTurningIt) {
  Input(1, 0);
  Frame();
  EXPECT_FALSE(Stopped());
  const Vec3 at = Position();
  const engine::Quat facing = agent->GetTransform().Rotation();
  Input(0, 0);
  Frame();
  EXPECT_TRUE(Stopped());
  Frame();
  EXPECT_EQ(Position(), at);
  EXPECT_EQ(agent->GetTransform().Rotation(), facing);
}

TEST_F(PlayerMovementTest, OutsidePlayOrWithTheJoystickOffThePlayerStandsTagged) {
  for (bool play : {false, true}) {
    SCOPED_TRACE(play ? "joystick off" : "no play state");
    if (!play) world.DelEntity(state);
    config.isEnabled = play ? false : true;
    if (play) state = StateFactory::CreateState<GamePlayState>(world);
    const Vec3 at = Position();
    Input(0, 1);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(Position(), at);
    EXPECT_TRUE(Stopped());
  }
}

TEST_F(PlayerMovementTest, AWallAheadStopsThePlayerButItStillTurns) {
  Wall({0, 1, 2.5f}, {6, 2, 1});  // its near face at z = 2
  Input(0, 1);
  for (int i = 0; i < 120; ++i) Frame();
  const float front = Position().z + 0.4f;  // the capsule's front
  EXPECT_LT(front, 2.f) << "never into the wall";
  EXPECT_GT(front, 2.f - 4.f / 60.f - PlayerJoystickMovement::kSweepMargin - 0.01f) << "stopped right at it";

  // Facing sideways against the wall, a push toward it moves nothing but turns the player.
  Input(1, 0);
  Frame();
  const Vec3 at = Position();
  Input(0, 1);
  Frame();
  EXPECT_EQ(Position(), at);
  EXPECT_NEAR(agent->GetTransform().Forward().z, 1.f, 1e-4f);
  EXPECT_FALSE(Stopped()) << "a held joystick is not a stop";
}

TEST_F(PlayerMovementTest, ASlantedPushAtAWallSlidesAlongItAndHeadOnStaysPut) {
  Wall({0, 1, 2.5f}, {60, 2, 1});  // its near face at z = 2
  // A side wall, its near face at x = 1.5, for the corner.
  engine::physics::BoxCollider& side = Wall({2, 1, 0}, {1, 2, 6});
  struct Case {
    const char* name;
    float degrees;  // off the wall's normal, towards +x
    bool corner;
    float slide;  // the share of the push's part along the wall that must be walked
  } cases[] = {
      {"head-on", 0, false, 0},  {"30 degrees", 30, false, 0.95f}, {"45 degrees", 45, false, 0.95f},
      {"60 degrees", 60, false, 0.95f}, {"85 degrees", 85, false, 0.95f}, {"into a corner", 45, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    side.SetEnabled(c.corner);
    agent->Agent()->Warp({c.corner ? 0.9f : 0.f, 0, 0});
    Input(0, 1);
    for (int i = 0; i < 60; ++i) Frame();
    const Vec3 atWall = Position();
    ASSERT_GT(atWall.z, 1.f) << "came up to the wall first";
    const float rad = c.degrees * 3.14159265f / 180.f;
    Input(std::sin(rad), std::cos(rad));
    for (int i = 0; i < 30; ++i) {
      Frame();
      EXPECT_LT(Position().z + 0.4f, 2.f) << "into the wall at frame " << i;
      if (c.corner) {
        EXPECT_LT(Position().x + 0.4f, 1.5f) << "into the side wall at frame " << i;
      }
    }
    const Vec3 travel = Position() - atWall;
    const float along = 4.f * 0.5f * std::sin(rad);  // half a second at 4 m/s
    if (c.slide > 0) {
      EXPECT_GT(travel.x, c.slide * along);
    } else {
      EXPECT_NEAR(travel.x, 0.f, c.corner ? 0.1f + 4.f / 60.f : 1e-5f);
    }
    // A slanted sweep may come closer than the head-on one stopped, never nearer than touching.
    EXPECT_LT(travel.z, PlayerJoystickMovement::kSweepMargin + 4.f / 60.f);
    const Vec3 facing = agent->GetTransform().Forward();
    EXPECT_NEAR(facing.x, std::sin(rad), 1e-4f) << "faces the push, not the slide";
    EXPECT_NEAR(facing.z, std::cos(rad), 1e-4f);
  }
}

TEST_F(PlayerMovementTest, TheKinematicBodyReportsTheRealVelocityOfTheJoystickMove) {
  // Frames of 1/30 s over physics steps of 0.02 s: some frames have two steps, and the physics
  // measure of a kinematic body reads zero after the second.
  Input(0, 1);
  bool physicsAloneReadZero = false;
  for (int i = 0; i < 12; ++i) {
    engine.Frame(1.f / 30.f);
    if (i > 1 && body->velocity.Length() < 1e-4f) physicsAloneReadZero = true;
    time.DeltaTime = 1.f / 30.f;
    systems.Run();
    EXPECT_NEAR(body->velocity.z, 4.f, 1e-3f) << "frame " << i;
    EXPECT_NEAR(body->velocity.x, 0.f, 1e-4f);
  }
  EXPECT_TRUE(physicsAloneReadZero) << "the case the system mends did not come up";
  EXPECT_NEAR(agent->Agent()->Velocity().z, 4.f, 1e-3f) << "the agent reports the move too";
  Input(0, 0);
  Frame();
  EXPECT_EQ(body->velocity, Vec3());
  // Blocked by a wall, the player does not move, and its body says so.
  Wall({0, 1, Position().z + 0.55f}, {6, 2, 0.1f});  // 0.1 m in front of the capsule
  Input(0, 1);
  Frame();
  EXPECT_EQ(body->velocity, Vec3());
}

TEST_F(PlayerMovementTest, TheLastJoystickSignalOfTheFrameWins) {
  struct Case {
    std::vector<bool> signals;
    bool enabled;
  } cases[] = {{{false}, false}, {{false, true}, true}, {{true, false}, false}, {{}, true}};
  for (const Case& c : cases) {
    config.isEnabled = true;
    for (bool s : c.signals) world.Add<ToggleJoystickSignal>(world.NewEntity()).IsEnabled = s;
    systems.Run();
    EXPECT_EQ(config.isEnabled, c.enabled);
    for (Entity e : world.Filter<ToggleJoystickSignal>().End()) world.DelEntity(e);
  }
}

}  // namespace
}  // namespace mh
