// The scene component: the engine's navigation steps in the frame and the object follows its
// agent (position and facing); disabling the component takes the agent out of the world.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_world.h"
#include "platform/scene/engine.h"
#include "platform/scene/transform.h"
#include "support/temp_assets.h"

namespace engine::navigation {
namespace {

// Runs a whole Engine over a temporary asset folder and checks that the walker's transform follows
// its agent as Engine::Frame advances the game. The agent exists as soon as the component is
// added, so a destination can be set before the first frame. One test follows a walk to its end
// and through a disable and enable; the other stops and restarts game time.
TEST(NavMeshAgentTest, TheObjectFollowsItsAgentThroughTheFrames) {
  testsupport::TempAssets assets;
  Engine engine{{assets.Root()}};
  SceneObject& walker = engine.CreateObject("walker");
  walker.GetTransform().SetPosition({-5, 0, 2});
  NavAgentParams params;
  params.speed = 2.f;
  auto& component = walker.AddComponent<NavMeshAgent>(params);
  NavigationWorld& world = engine.Extension<NavigationWorld>();
  ASSERT_EQ(world.Agents().size(), 1u);
  NavAgent* agent = component.Agent();
  ASSERT_NE(agent, nullptr);
  EXPECT_EQ(agent->speed, 2.f);
  EXPECT_EQ(agent->Position(), Vec3(-5, 0, 2));
  ASSERT_TRUE(agent->SetDestination({5, 0, 2}));

  for (int i = 0; i < 30; ++i) engine.Frame(1.f / 30.f);
  // A second of game time at up to 2 m/s, after speeding up.
  EXPECT_GT(agent->Position().x, -4.f);
  // Full speed from the first frame would cover 2 m and just reach x = -3, so ending short of it
  // shows that speeding up took time.
  EXPECT_LT(agent->Position().x, -3.f);
  EXPECT_EQ(walker.GetTransform().Position(), agent->Position());
  const Vec3 forward = walker.GetTransform().Forward();
  EXPECT_NEAR(forward.x, 1.f, 1e-3f);

  // Less than 9 m are left, about 4.5 s at 2 m/s, so ten seconds leave ample room for braking.
  for (int i = 0; i < 30 * 10; ++i) engine.Frame(1.f / 30.f);
  EXPECT_TRUE(agent->Arrived());
  EXPECT_LT(Distance(walker.GetTransform().Position(), {5, 0, 2}), 0.02f);

  // The world holds no agents after this, so the pointer taken earlier must not be used again; the
  // test asks the component instead.
  component.SetEnabled(false);
  EXPECT_EQ(component.Agent(), nullptr);
  EXPECT_TRUE(world.Agents().empty());
  const Vec3 parked = walker.GetTransform().Position();
  engine.Frame(1.f / 30.f);
  EXPECT_EQ(walker.GetTransform().Position(), parked);
  // The speed has to come from what the component kept and the position from the object, since the
  // old agent is gone.
  component.SetEnabled(true);
  ASSERT_NE(component.Agent(), nullptr);
  EXPECT_EQ(component.Agent()->speed, 2.f);
  EXPECT_EQ(component.Agent()->Position(), parked);
}

TEST(NavMeshAgentTest, GameTimeScaleSlowsTheWalk) {
  testsupport::TempAssets assets;
  Engine engine{{assets.Root()}};
  SceneObject& walker = engine.CreateObject("walker");
  auto& component = walker.AddComponent<NavMeshAgent>();
  ASSERT_TRUE(component.Agent()->SetDestination({20, 0, 0}));
  // Frames still run at scale 0 but no game time passes, so the position must equal the origin
  // exactly.
  engine.GetTime().timeScale = 0.f;
  for (int i = 0; i < 10; ++i) engine.Frame(1.f / 30.f);
  EXPECT_EQ(walker.GetTransform().Position(), Vec3());
  engine.GetTime().timeScale = 1.f;
  engine.Frame(1.f / 30.f);
  EXPECT_GT(walker.GetTransform().Position().x, 0.f);
}

}  // namespace
}  // namespace engine::navigation
