// Walkers re-plan when walkability changes, but only those the change concerns, a few per step
// (cut paths first), and until then none walks into a cell that became blocked.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "platform/navigation/navigation_world.h"

namespace engine::navigation {
namespace {

constexpr float kDt = 1.f / 30.f;

NavGridSettings Level() {
  NavGridSettings s;
  s.agentRadius = 0.4f;
  return s;
}

NavAgentParams Walker() {
  NavAgentParams p;
  p.radius = 0.4f;
  return p;
}

// Every segment of what is left of the agent's path is in line of sight on the grid as it is.
bool PathOpen(const NavigationWorld& world, const NavAgent& a) {
  Vec3 from = a.Position();
  for (std::size_t k = a.NextCorner(); k < a.Corners().size(); ++k) {
    if (!world.Grid().LineOfSight(from, a.Corners()[k])) return false;
    from = a.Corners()[k];
  }
  return true;
}

// Agents at x = -10 walking to x = +10 along z = z0, z0 + 1.2, ...
std::vector<NavAgent*> Row(NavigationWorld& world, int count, float z0) {
  std::vector<NavAgent*> agents;
  for (int i = 0; i < count; ++i) {
    const float z = z0 + 1.2f * static_cast<float>(i);
    agents.push_back(&world.CreateAgent({-10, 0, z}, Walker()));
    agents.back()->SetDestination({10, 0, z});
  }
  return agents;
}

// A wall across x = 0 from z = -8 to z = 8.
const NavObstacle kWall = NavObstacle::Box({0, 0, 0}, {1, 0, 8}, 0.f);

struct ChangeCase {
  const char* name;
  bool wallAtStart;  // the change switches it the other way
};

TEST(NavigationReplanTest, OnlyTheWalkersAChangeConcernsReplan) {
  for (const ChangeCase c : {ChangeCase{"a wall put up across their way", false},
                             ChangeCase{"a wall they go round taken down", true}}) {
    SCOPED_TRACE(c.name);
    NavigationWorld world(Level());
    NavObstacle wall = kWall;
    wall.enabled = c.wallAtStart;
    const ObstacleId id = world.Grid().AddObstacle(wall);
    const std::vector<NavAgent*> near = Row(world, 10, -5.4f);
    const std::vector<NavAgent*> far = Row(world, 5, 25);
    world.Step(kDt);
    std::vector<float> before;
    for (NavAgent* a : near) before.push_back(a->RemainingDistance());
    std::vector<std::vector<Vec3>> farPaths;
    for (NavAgent* a : far) farPaths.push_back(a->Corners());

    ASSERT_TRUE(world.Grid().SetObstacleEnabled(id, !c.wallAtStart));
    for (int i = 0; i < 3; ++i) world.Step(kDt);
    EXPECT_EQ(world.ReplanCount(), near.size());
    EXPECT_EQ(world.PendingReplans(), 0u);
    for (std::size_t i = 0; i < near.size(); ++i) {
      EXPECT_TRUE(PathOpen(world, *near[i])) << i;
      if (c.wallAtStart) {
        EXPECT_LT(near[i]->RemainingDistance(), before[i] - 1.f) << i << ": the way straight through";
      } else {
        EXPECT_GT(near[i]->RemainingDistance(), before[i]) << i << ": the way round";
      }
    }
    for (std::size_t i = 0; i < far.size(); ++i) EXPECT_EQ(far[i]->Corners(), farPaths[i]) << i;
  }
}

// Ten walkers whose path a new wall cuts, six who could go straight through a wall taken down:
// eight re-plans a step, the cut paths all in the first.
TEST(NavigationReplanTest, TheBudgetSpreadsReplansOverStepsCutPathsFirst) {
  NavigationWorld world(Level());
  world.replansPerStep = 8;
  const ObstacleId upper = world.Grid().AddObstacle(NavObstacle::Box({0, 0, 20}, {1, 0, 5}, 0.f));
  const std::vector<NavAgent*> shortcut = Row(world, 6, 17);  // round the upper wall
  const std::vector<NavAgent*> cut = Row(world, 10, -5.4f);   // straight through where kWall goes
  world.Step(kDt);
  for (NavAgent* a : shortcut) ASSERT_GT(a->Corners().size(), 2u);

  ASSERT_TRUE(world.Grid().SetObstacleEnabled(upper, false));
  world.Grid().AddObstacle(kWall);
  // Re-planned: a cut path is open again, a shortcut is the straight segment.
  auto count = [&] {
    int open = 0, straight = 0;
    for (NavAgent* a : cut) open += PathOpen(world, *a) ? 1 : 0;
    for (NavAgent* a : shortcut) straight += a->Corners().size() == 2 ? 1 : 0;
    return std::pair{open, straight};
  };
  world.Step(kDt);
  EXPECT_EQ(world.ReplanCount(), 8u);
  EXPECT_EQ(world.PendingReplans(), 8u);
  EXPECT_EQ(count(), (std::pair{8, 0}));
  world.Step(kDt);
  EXPECT_EQ(world.ReplanCount(), 16u);
  EXPECT_EQ(world.PendingReplans(), 0u);
  EXPECT_EQ(count(), (std::pair{10, 6}));
}

// A wall goes up across the way of a row of walkers that may not re-plan yet: for two seconds
// they walk their old paths and press against it, but none stands in it; then they re-plan.
TEST(NavigationReplanTest, UntilItReplansNoWalkerEntersACellThatBecameBlocked) {
  NavigationWorld world(Level());
  world.replansPerStep = 0;
  const std::vector<NavAgent*> row = Row(world, 12, -6.6f);
  for (int i = 0; i < 30; ++i) world.Step(kDt);  // up to speed, a few metres from x = 0
  world.Grid().AddObstacle(kWall);
  const float clear = world.Grid().Settings().agentRadius;
  std::vector<bool> pressed(row.size(), false);
  for (int step = 0; step < 60; ++step) {
    world.Step(kDt);
    for (std::size_t i = 0; i < row.size(); ++i) {
      const Vec3 p = row[i]->Position();
      ASSERT_TRUE(world.Grid().IsWalkable(p)) << "step " << step << ", agent " << i;
      ASSERT_GE(kWall.DistanceTo(p), clear - 1e-3f) << "step " << step << ", agent " << i;
      ASSERT_FALSE(PathOpen(world, *row[i])) << "step " << step << ", agent " << i << " has not re-planned";
      if (kWall.DistanceTo(p) < clear + 0.3f) pressed[i] = true;
    }
  }
  for (std::size_t i = 0; i < row.size(); ++i) EXPECT_TRUE(pressed[i]) << i << " never reached the wall";
  EXPECT_EQ(world.PendingReplans(), row.size());

  world.replansPerStep = 4;
  for (int step = 0; step < 3; ++step) world.Step(kDt);
  EXPECT_EQ(world.PendingReplans(), 0u);
  for (NavAgent* a : row) EXPECT_TRUE(PathOpen(world, *a)) << a->Id();
}

}  // namespace
}  // namespace engine::navigation
