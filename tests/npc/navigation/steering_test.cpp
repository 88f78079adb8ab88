// The shared steering step of walking NPCs: stand points by kind, speeds, turning to face the
// target when nearly there, walking back when pushed off it, and no turn (and no NaN) toward a
// direction without length.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "frame/views/scene_view.h"
#include "npc/navigation/navigation_components.h"
#include "npc/navigation/steering.h"
#include "platform/ecs/world.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_world.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "support/temp_assets.h"

namespace mh {
namespace {

using engine::Vec3;
using engine::ecs::Entity;

class SteeringTest : public ::testing::Test {
 protected:
  SteeringTest() : engine({assets.Root()}) {}

  Entity Walker(Vec3 at) {
    engine::SceneObject& o = engine.CreateObject("walker");
    o.GetTransform().SetPosition(at);
    agent = &o.AddComponent<engine::navigation::NavMeshAgent>();
    Entity e = world.NewEntity();
    Navigation& n = world.Add<Navigation>(e);
    n.Agent = agent;
    n.StoppingDistance = 0.1f;
    n.MinSpeedWithoutUpgrades = 1.5f;
    n.MaxSpeedWithoutUpgrades = 4;
    return e;
  }
  Entity Target(Vec3 at) {
    engine::SceneObject& o = engine.CreateObject("target");
    o.GetTransform().SetPosition(at);
    Entity e = world.NewEntity();
    SceneView& view = world.Add<SceneView>(e);
    view.SceneObject = &o;
    view.SceneTransform = &o.GetTransform();
    return e;
  }
  engine::SceneObject& Point(Vec3 at) {
    engine::SceneObject& o = engine.CreateObject("stand");
    o.GetTransform().SetPosition(at);
    return o;
  }
  // Frames of the game: the navigation step, then the steering system's turn.
  void Walk(Entity walker, SteeringKind kind, int frames) {
    for (int i = 0; i < frames; ++i) {
      engine.Frame(1.f / 30.f);
      NpcSteering::SteerToTarget(world, walker, kind, 1.f / 30.f, 1.f);
    }
  }

  testsupport::TempAssets assets;
  engine::Engine engine;
  engine::ecs::World world;
  engine::navigation::NavMeshAgent* agent = nullptr;
};

TEST_F(SteeringTest, EachKindWalksToItsStandPointAndTurnsToFaceTheTarget) {
  for (SteeringKind kind : {SteeringKind::Carrier, SteeringKind::Client}) {
    SCOPED_TRACE(kind == SteeringKind::Carrier ? "carrier" : "client");
    Entity walker = Walker({0, 0, 0});
    Entity target = Target({6, 0, 0});
    MovementTargetsForNPC& stands = world.Add<MovementTargetsForNPC>(target);
    stands.CarrierTargetTransform = &Point({6, 0, -3});
    stands.ClientTargetTransform = &Point({6, 0, 3});
    world.Add<MovementTarget>(walker).TargetEntity = target;
    Walk(walker, kind, 1);
    EXPECT_EQ(agent->Agent()->stoppingDistance, 0.1f);
    const float speed = kind == SteeringKind::Carrier ? 1.5f : 3.5f;  // clients keep their agent's own
    EXPECT_EQ(agent->Agent()->speed, speed);
    Walk(walker, kind, 30 * 12);
    const Vec3 stand = kind == SteeringKind::Carrier ? Vec3{6, 0, -3} : Vec3{6, 0, 3};
    EXPECT_LT(Distance(agent->Agent()->Position(), stand), 0.2f);
    // At the stand point it turns from there toward the target itself.
    const Vec3 facing = agent->GetTransform().Forward();
    EXPECT_NEAR(facing.z, kind == SteeringKind::Carrier ? 1.f : -1.f, 0.02f);
    world.DelEntity(walker);
    engine.Destroy(agent->Owner());
    engine.Frame(1.f / 30.f);
  }
}

TEST_F(SteeringTest, ATargetWithoutStandPointsIsWalkedToAndTheFacingStaysWhole) {
  Entity walker = Walker({0, 0, 0});
  Entity target = Target({0, 0, 4});
  world.Add<MovementTarget>(walker).TargetEntity = target;
  Walk(walker, SteeringKind::Client, 30 * 5);
  EXPECT_LT(Distance(agent->Agent()->Position(), {0, 0, 4}), 0.2f);
  // Standing on the target, the look direction has no length: the facing is kept as it was.
  const engine::Quat before = agent->GetTransform().Rotation();
  Walk(walker, SteeringKind::Client, 10);
  const engine::Quat after = agent->GetTransform().Rotation();
  EXPECT_FALSE(std::isnan(after.x) || std::isnan(after.y) || std::isnan(after.z) || std::isnan(after.w));
  EXPECT_NEAR(after.y, before.y, 1e-5f);
  EXPECT_NEAR(after.w, before.w, 1e-5f);
}

TEST_F(SteeringTest, TurningTowardNothingKeepsTheRotation) {
  Walker({0, 0, 0});
  agent->SetForward({1, 0, 0});
  const engine::Quat before = agent->GetTransform().Rotation();
  for (Vec3 nothing : {Vec3{0, 0, 0}, Vec3{0, 1, 0}, Vec3{1e-9f, 0, 0}}) {
    NpcSteering::TurnTowards(*agent, nothing, 0.5f);
    const engine::Quat after = agent->GetTransform().Rotation();
    EXPECT_FALSE(std::isnan(after.w));
    EXPECT_EQ(after, before);
  }
  NpcSteering::TurnTowards(*agent, {0, 0, 1}, 0.5f);  // half way from +x to +z
  const Vec3 f = agent->GetTransform().Forward();
  EXPECT_NEAR(f.x, std::sqrt(0.5f), 1e-4f);
  EXPECT_NEAR(f.z, std::sqrt(0.5f), 1e-4f);
}

TEST_F(SteeringTest, NoTurnWhileFastOrFar) {
  Entity walker = Walker({0, 0, 0});
  Entity target = Target({10, 0, 0});
  world.Add<MovementTarget>(walker).TargetEntity = target;
  Walk(walker, SteeringKind::Client, 15);
  EXPECT_FALSE(NpcSteering::MayTurn(*agent, 1.f)) << "moving and far from the destination";
}

// A walker standing at its target is shoved off it by a stream of others walking through: while
// off, its remaining distance is the distance it really has left; once they are past it walks
// back and, nearly still again, turns to face the target.
TEST_F(SteeringTest, AWalkerPushedOffItsPointWalksBackWithATrueRemainingDistance) {
  Entity walker = Walker({0, 0, 0});
  Entity target = Target({0, 0, 8});
  MovementTargetsForNPC& stands = world.Add<MovementTargetsForNPC>(target);
  const Vec3 stand{0, 0, 4};
  stands.ClientTargetTransform = &Point(stand);
  world.Add<MovementTarget>(walker).TargetEntity = target;
  Walk(walker, SteeringKind::Client, 30 * 4);
  engine::navigation::NavAgent& a = *agent->Agent();
  ASSERT_TRUE(a.Arrived());

  auto& nav = engine.Extension<engine::navigation::NavigationWorld>();
  for (int i = 0; i < 6; ++i) {
    engine::navigation::NavAgent& passer = nav.CreateAgent({-4.f - 1.2f * static_cast<float>(i), 0, 4.1f});
    passer.SetDestination({12, 0, 4.1f});
  }
  float farthest = 0;
  for (int frame = 0; frame < 30 * 3; ++frame) {
    Walk(walker, SteeringKind::Client, 1);
    const float off = Distance(a.Position(), stand);
    farthest = std::max(farthest, off);
    ASSERT_GE(a.RemainingDistance(), off - 1e-3f) << "frame " << frame;
  }
  ASSERT_GT(farthest, 0.5f) << "the stream never shoved it: the fixture shows nothing";
  Walk(walker, SteeringKind::Client, 30 * 3);
  EXPECT_TRUE(a.Arrived());
  EXPECT_LT(Distance(a.Position(), stand), 0.1f + 0.02f);
  EXPECT_LT(a.RemainingDistance(), 0.1f + 0.02f);
  EXPECT_NEAR(agent->GetTransform().Forward().z, 1.f, 0.02f) << "it faces the target again";
}

TEST_F(SteeringTest, AnAgentOffTheSurfaceOrADeadTargetIsNotSteered) {
  Entity walker = Walker({0, 0, 0});
  Entity target = Target({8, 0, 0});
  world.Add<MovementTarget>(walker).TargetEntity = target;
  auto& grid = engine.Extension<engine::navigation::NavigationWorld>().Grid();
  const auto blocker = grid.AddObstacle(engine::navigation::NavObstacle::Circle({0, 0, 0}, 1));
  EXPECT_FALSE(NpcSteering::SteerToTarget(world, walker, SteeringKind::Carrier, 0.1f, 1));
  EXPECT_FALSE(agent->Agent()->HasPath());
  grid.RemoveObstacle(blocker);
  world.DelEntity(target);
  EXPECT_FALSE(NpcSteering::SteerToTarget(world, walker, SteeringKind::Carrier, 0.1f, 1));
  EXPECT_FALSE(agent->Agent()->HasPath());
}

}  // namespace
}  // namespace mh
