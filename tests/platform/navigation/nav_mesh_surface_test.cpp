// The scene side of the walkable surface: the ground collider gives the grid its rectangle, the
// obstacle components stand in it while enabled (switching one off frees its cells at once), and
// agents moved by hand report the velocity of that move.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "support/temp_assets.h"

namespace engine::navigation {
namespace {

// Gives each test its own engine and that engine's navigation world, so that scene components can
// be changed on one side and the grid or agent read on the other. Tests that need a known
// rectangle call Ground and then BuildNavMesh before adding obstacles; the rest use the grid as
// the engine sets it up. Colliders go on before the components that read them, and a frame is run
// only where agents have to step.
class NavMeshSurfaceTest : public ::testing::Test {
 protected:
  NavMeshSurfaceTest() : engine({assets.Root()}), nav(engine.Extension<NavigationWorld>()) {}

  // Only prepares the surface: the caller still has to call BuildNavMesh, which then reads the
  // collider and the cell size and radius set here.
  NavMeshSurface& Ground(Vec3 center, Vec3 size) {
    SceneObject& ground = engine.CreateObject("ground");
    ground.GetTransform().SetPosition(center);
    ground.AddComponent<physics::BoxCollider>().size = size;
    auto& surface = ground.AddComponent<NavMeshSurface>();
    surface.cellSize = 0.25f;
    surface.agentRadius = 0.4f;
    return surface;
  }

  // The order of these three matters: members are initialised as declared, so the folder exists
  // before the engine takes its root, and the engine before nav refers into it. Destruction runs
  // the other way round.
  testsupport::TempAssets assets;
  Engine engine;
  NavigationWorld& nav;
};

TEST_F(NavMeshSurfaceTest, TheGroundColliderGivesTheGridItsRectangleAndHeight) {
  // The centre plus and minus half the size gives x from 2 - 10 = -8 to 12 and z from -3 - 15 =
  // -18 to 12. The top lies at -0.5 + 0.5 = 0.
  NavMeshSurface& surface = Ground({2, -0.5f, -3}, {20, 1, 30});
  ASSERT_TRUE(surface.BuildNavMesh());
  const NavGridSettings& s = nav.Grid().Settings();
  EXPECT_NEAR(s.min.x, -8, 1e-4f);
  EXPECT_NEAR(s.max.x, 12, 1e-4f);
  EXPECT_NEAR(s.min.z, -18, 1e-4f);
  EXPECT_NEAR(s.max.z, 12, 1e-4f);
  EXPECT_NEAR(nav.Grid().GroundHeight(), 0, 1e-4f) << "the top of the ground";
  EXPECT_EQ(s.cellSize, 0.25f);
  EXPECT_EQ(s.agentRadius, 0.4f);
  EXPECT_TRUE(nav.Grid().IsWalkable({11, 0, 11}));
  EXPECT_FALSE(nav.Grid().IsWalkable({13, 0, 0}));

  SceneObject& bare = engine.CreateObject("no ground");
  EXPECT_FALSE(bare.AddComponent<NavMeshSurface>().BuildNavMesh());
}

TEST_F(NavMeshSurfaceTest, ObstaclesTakeTheirShapeFromTheirColliders) {
  ASSERT_TRUE(Ground({0, -0.5f, 0}, {40, 1, 40}).BuildNavMesh());
  SceneObject& rock = engine.CreateObject("rock");
  rock.GetTransform().SetPosition({-6, 0, 0});
  rock.AddComponent<physics::SphereCollider>().radius = 1;
  // The collider is already there when the obstacle is added, so it stands at once without a
  // Refresh.
  auto& rockObstacle = rock.AddComponent<NavMeshObstacle>();
  EXPECT_TRUE(rockObstacle.Standing());

  SceneObject& wall = engine.CreateObject("wall");
  wall.GetTransform().SetPosition({6, 0, 0});
  wall.GetTransform().SetRotation(Quat::AngleAxis(90, Vec3::Up()));
  auto& box = wall.AddComponent<physics::BoxCollider>();
  box.size = {8, 2, 1};  // 8 m along its own x, which the turn lays along world z
  wall.AddComponent<NavMeshObstacle>();

  SceneObject& post = engine.CreateObject("post");
  post.GetTransform().SetPosition({0, 0, 8});
  auto& capsule = post.AddComponent<physics::CapsuleCollider>();
  capsule.radius = 0.5f;
  capsule.height = 3;
  post.AddComponent<NavMeshObstacle>();

  // With the 0.4 radius the rock blocks to 1.4 m and the post to 0.9 m from their centres. The
  // wall blocks 4 + 0.4 = 4.4 m along z but only 0.5 + 0.4 = 0.9 m across x, so x = 7.2 is free;
  // unturned, the wall would cover it.
  struct Probe {
    Vec3 at;
    bool walkable;
  } probes[] = {
      {{-6, 0, 0}, false}, {{-6, 0, 1.2f}, false}, {{-6, 0, 2}, true},  // circle of 1, grown by 0.4
      {{6, 0, 3.5f}, false}, {{6, 0, 5}, true}, {{7.2f, 0, 0}, true},  // the wall runs along z
      {{0, 0, 8}, false}, {{0, 0, 9.5f}, true},                        // an upright capsule is a circle
  };
  for (const Probe& p : probes)
    EXPECT_EQ(nav.Grid().IsWalkable(p.at), p.walkable) << p.at.x << ", " << p.at.z;
}

TEST_F(NavMeshSurfaceTest, SwitchingAnObstacleOffFreesItsCellsAndWalkersReplan) {
  ASSERT_TRUE(Ground({0, -0.5f, 0}, {40, 1, 40}).BuildNavMesh());
  SceneObject& deposit = engine.CreateObject("deposit");
  deposit.AddComponent<physics::SphereCollider>().radius = 2;
  auto& obstacle = deposit.AddComponent<NavMeshObstacle>();

  SceneObject& walker = engine.CreateObject("walker");
  walker.GetTransform().SetPosition({-6, 0, 0});
  NavAgent* agent = walker.AddComponent<NavMeshAgent>().Agent();
  ASSERT_TRUE(agent->SetDestination({6, 0, 0}));
  // The straight way is 12 m. Hugging a circle of 2 + 0.4 = 2.4 m takes about 13 m, so 12.5
  // separates the two.
  const float around = agent->RemainingDistance();
  EXPECT_GT(around, 12.5f) << "the way goes round the deposit";
  EXPECT_FALSE(nav.Grid().IsWalkable({0, 0, 0}));

  // The cells are free before any frame runs, but the agent's path is checked only after a frame,
  // in which it re-plans.
  obstacle.SetEnabled(false);
  EXPECT_FALSE(obstacle.Standing());
  EXPECT_TRUE(nav.Grid().IsWalkable({0, 0, 0}));
  engine.Frame(1.f / 30.f);
  EXPECT_LT(agent->RemainingDistance(), around - 0.3f) << "re-planned straight through";

  obstacle.SetEnabled(true);
  EXPECT_FALSE(nav.Grid().IsWalkable({0, 0, 0}));
  // The component itself stays enabled here; deactivating its object must free the cells as well.
  deposit.SetActive(false);
  EXPECT_TRUE(nav.Grid().IsWalkable({0, 0, 0})) << "an inactive object stands nowhere";
}

TEST_F(NavMeshSurfaceTest, AnAuthoredShapeIsUsedWithoutACollider) {
  SceneObject& o = engine.CreateObject("marker");
  o.GetTransform().SetPosition({3, 0, 3});
  o.GetTransform().SetLocalScale({2, 2, 2});
  auto& obstacle = o.AddComponent<NavMeshObstacle>();
  EXPECT_FALSE(obstacle.Standing()) << "no collider to take a shape from";
  obstacle.useCollider = false;
  obstacle.shape = ObstacleShape::Box;
  // The object's scale of 2 applies to the authored size: 1 by 3 becomes 2 by 6, which gives half
  // extents of 1 and 3.
  obstacle.size = {1, 1, 3};
  NavObstacle shape;
  ASSERT_TRUE(obstacle.Shape(shape));
  EXPECT_EQ(shape.shape, ObstacleShape::Box);
  EXPECT_NEAR(shape.halfExtents.x, 1, 1e-5f);
  EXPECT_NEAR(shape.halfExtents.z, 3, 1e-5f);
  // Standing was false when the component was added without a collider; Refresh makes it take up
  // the shape authored since then.
  obstacle.Refresh();
  EXPECT_TRUE(obstacle.Standing());
  // The box alone reaches z = 3 + 3 = 6, so 5.5 is blocked whatever the agent radius adds.
  EXPECT_FALSE(nav.Grid().IsWalkable({3, 0, 5.5f}));
}

TEST_F(NavMeshSurfaceTest, AnAgentMovedByHandReportsThatMoveAsItsVelocity) {
  SceneObject& walker = engine.CreateObject("walker");
  auto& component = walker.AddComponent<NavMeshAgent>();
  NavAgent* agent = component.Agent();
  engine.Frame(0.05f);
  EXPECT_EQ(agent->Velocity(), Vec3());
  // Move shifts the agent at once and returns the shift made; the velocity is read after the next
  // frame, as 0.2 / 0.05 = 4 m/s.
  const Vec3 moved = agent->Move({0, 0, 0.2f});
  EXPECT_NEAR(moved.z, 0.2f, 1e-5f);
  engine.Frame(0.05f);
  EXPECT_NEAR(agent->Velocity().z, 4.f, 1e-3f) << "0.2 m over a 0.05 s step";
  engine.Frame(0.05f);
  EXPECT_EQ(agent->Velocity(), Vec3()) << "no move, no velocity";
}

TEST_F(NavMeshSurfaceTest, FacingIsSetOnAgentAndObjectAndAZeroDirectionChangesNothing) {
  SceneObject& walker = engine.CreateObject("walker");
  // Turned before the component is added, so that the new agent has a facing to take over.
  walker.GetTransform().SetRotation(Quat::AngleAxis(90, Vec3::Up()));
  auto& component = walker.AddComponent<NavMeshAgent>();
  EXPECT_NEAR(component.Agent()->YawDegrees(), 90, 1e-3f) << "an authored facing is kept";
  component.SetForward({0, 0, -1});
  // Facing -z is a yaw of 180 or -180 degrees, the same direction, so the sign is dropped.
  EXPECT_NEAR(std::fabs(component.Agent()->YawDegrees()), 180, 1e-3f);
  EXPECT_NEAR(walker.GetTransform().Forward().z, -1, 1e-5f);
  const Quat before = walker.GetTransform().Rotation();
  component.SetForward({0, 0, 0});
  // Straight up has a length but no part on the ground plane, so it gives no yaw and must count as
  // zero too.
  component.SetForward({0, 5, 0});
  EXPECT_EQ(walker.GetTransform().Rotation(), before);
}

}  // namespace
}  // namespace engine::navigation
