// Agents stepped by a stand-alone world: arrival, limits on speed and turning, crowds that keep
// apart and share arrival only near their point, moves that slide along walls, and runs that
// repeat exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/navigation/navigation_world.h"

namespace engine::navigation {
namespace {

constexpr float kDt = 1.f / 30.f;

NavGridSettings Level(float agentRadius = 0.5f) {
  NavGridSettings s;
  s.agentRadius = agentRadius;
  return s;
}

float FlatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

struct ArrivalCase {
  float stoppingDistance;
};

TEST(NavAgentTest, AnAgentArrivesWithinItsStoppingDistanceAndStops) {
  for (const ArrivalCase c : {ArrivalCase{0.f}, ArrivalCase{0.5f}, ArrivalCase{2.f}}) {
    SCOPED_TRACE(c.stoppingDistance);
    NavigationWorld world(Level());
    const NavObstacle deposit = NavObstacle::Circle({0, 0, 0}, 3.f);
    world.Grid().AddObstacle(deposit);
    NavAgentParams params;
    params.stoppingDistance = c.stoppingDistance;
    NavAgent& agent = world.CreateAgent({-10, 0, 0.5f}, params);
    const Vec3 goal{10, 0, -1};
    ASSERT_TRUE(agent.SetDestination(goal));
    EXPECT_TRUE(agent.HasPath());
    EXPECT_GT(agent.RemainingDistance(), FlatDistance(agent.Position(), goal));
    Vec3 lastVelocity = agent.Velocity();
    float lastYaw = agent.YawDegrees();
    int steps = 0;
    for (; steps < 30 * 30 && !agent.Arrived(); ++steps) {
      world.Step(kDt);
      ASSERT_GE(deposit.DistanceTo(agent.Position()), world.Grid().Settings().agentRadius - 1e-3f);
      ASSERT_LE(agent.Velocity().Length(), params.speed + 1e-3f);
      if (agent.HasPath()) {
        ASSERT_LE((agent.Velocity() - lastVelocity).Length(), params.acceleration * kDt + 1e-3f);
      }
      const float turned = std::fabs(std::remainder(agent.YawDegrees() - lastYaw, 360.f));
      ASSERT_LE(turned, params.angularSpeed * kDt + 1e-2f);
      lastVelocity = agent.Velocity();
      lastYaw = agent.YawDegrees();
    }
    ASSERT_TRUE(agent.Arrived());
    EXPECT_FALSE(agent.HasPath());
    EXPECT_EQ(agent.Velocity(), Vec3());
    const float left = FlatDistance(agent.Position(), goal);
    EXPECT_LE(left, c.stoppingDistance + 0.02f);
    EXPECT_GE(left, c.stoppingDistance - 0.3f);  // brakes to the stopping distance, not beyond
    EXPECT_NEAR(agent.RemainingDistance(), left, 1e-3f);
    if (c.stoppingDistance == 0.f) {
      EXPECT_LT(agent.RemainingDistance(), 0.02f);
    }
    // It stays put once there.
    const Vec3 rest = agent.Position();
    for (int i = 0; i < 30; ++i) world.Step(kDt);
    EXPECT_EQ(agent.Position(), rest);
  }
}

TEST(NavAgentTest, TheFacingTurnsTowardTheVelocity) {
  NavigationWorld world(Level());
  NavAgentParams params;
  params.angularSpeed = 90.f;
  NavAgent& agent = world.CreateAgent({0, 0, 0}, params);
  ASSERT_TRUE(agent.SetDestination({20, 0, 0}));  // along +x: a facing of 90 degrees
  world.Step(kDt);
  EXPECT_NEAR(agent.YawDegrees(), 90.f * kDt, 1e-3f);
  for (int i = 0; i < 60; ++i) world.Step(kDt);
  EXPECT_NEAR(agent.YawDegrees(), 90.f, 1e-3f);
  const Vec3 forward = agent.Rotation() * Vec3::Forward();
  EXPECT_NEAR(forward.x, 1.f, 1e-4f);
}

// Mining the deposit out mid-walk re-plans the agent onto the straight way.
TEST(NavAgentTest, SwitchingAnObstacleOffReplansTheWalk) {
  NavigationWorld world(Level());
  const ObstacleId id = world.Grid().AddObstacle(NavObstacle::Circle({0, 0, 0}, 3.f));
  NavAgent& agent = world.CreateAgent({-10, 0, 0});
  ASSERT_TRUE(agent.SetDestination({10, 0, 0}));
  world.Step(kDt);
  const float around = agent.RemainingDistance();
  ASSERT_TRUE(world.Grid().SetObstacleEnabled(id, false));
  world.Step(kDt);
  EXPECT_LT(agent.RemainingDistance(), around - 0.5f);
  EXPECT_NEAR(agent.RemainingDistance(), FlatDistance(agent.Position(), {10, 0, 0}), 1e-3f);
}

// A crowd sent to one point behind a deposit.
std::vector<Vec3> RunCrowd(NavigationWorld& world, const NavObstacle& deposit) {
  world.Grid().AddObstacle(deposit);
  NavAgentParams params;
  params.radius = 0.4f;
  for (int i = 0; i < 200; ++i) {
    NavAgent& a = world.CreateAgent({-12.f + 1.2f * static_cast<float>(i % 20), 0, -30.f + 1.2f * static_cast<float>(i / 20)},
                                    params);
    EXPECT_TRUE(a.SetDestination({0, 0, 12}));
  }
  for (int i = 0; i < 40 * 30; ++i) world.Step(kDt);
  std::vector<Vec3> positions;
  for (const auto& a : world.Agents()) positions.push_back(a->Position());
  return positions;
}

// How far from its point an agent may count as arrived in a crowd: its stopping distance and
// three radii, and the slack an arrived agent has before it walks back.
float CrowdReach(const NavAgent& a) { return a.stoppingDistance + 3 * a.radius + 0.1f; }

TEST(NavAgentTest, ACrowdSentToOnePointSettlesWithoutOverlapping) {
  NavigationWorld world(Level(0.4f));
  const NavObstacle deposit = NavObstacle::Circle({0, 0, 0}, 3.f);
  const auto positions = RunCrowd(world, deposit);
  ASSERT_EQ(positions.size(), 200u);
  const float tolerance = 0.05f;
  float closest = 1e9f;
  for (std::size_t i = 0; i < positions.size(); ++i) {
    EXPECT_GE(deposit.DistanceTo(positions[i]), 0.4f - 1e-3f) << i;
    EXPECT_TRUE(world.Grid().IsWalkable(positions[i])) << i;
    // They got there: every start was over 30 m away; a settled crowd of 200 spans well under 20.
    EXPECT_LT(FlatDistance(positions[i], {0, 0, 12}), 20.f) << i;
    for (std::size_t j = i + 1; j < positions.size(); ++j) closest = std::min(closest, FlatDistance(positions[i], positions[j]));
  }
  EXPECT_GE(closest, 0.8f - tolerance);
  // Settled: the few round the point arrived, everyone else waits behind them.
  int arrived = 0;
  for (const auto& a : world.Agents()) {
    const float off = FlatDistance(a->Position(), {0, 0, 12});
    if (a->Arrived()) {
      ++arrived;
      EXPECT_LE(off, CrowdReach(*a)) << a->Id();
    } else {
      EXPECT_TRUE(a->Waiting()) << a->Id();
      EXPECT_GE(a->RemainingDistance(), off - 1e-3f) << a->Id();
    }
  }
  EXPECT_GE(arrived, 2);
  EXPECT_LE(arrived, 12);
}

// A line of touching agents out from one point, all bound for it: arrival is shared only near
// the point, never carried down the line; the others wait with their true distance left, and
// when the arrived ones leave, the nearest waiting one walks in.
TEST(NavAgentTest, ArrivalIsSharedAlongATouchingLineOnlyNearThePoint) {
  NavigationWorld world(Level(0.4f));
  NavAgentParams params;
  params.radius = 0.4f;
  const Vec3 point{0, 0, 0};
  std::vector<NavAgent*> line;
  for (int i = 0; i < 12; ++i) line.push_back(&world.CreateAgent({0.8f * static_cast<float>(i), 0, 0}, params));
  for (NavAgent* a : line) a->SetDestination(point);
  for (int i = 0; i < 60; ++i) world.Step(kDt);
  std::vector<NavAgent*> arrived;
  for (NavAgent* a : line) {
    const float off = FlatDistance(a->Position(), point);
    if (a->Arrived()) {
      arrived.push_back(a);
      EXPECT_LE(off, CrowdReach(*a)) << a->Id();
    } else {
      EXPECT_TRUE(a->Waiting()) << a->Id();
      EXPECT_NEAR(a->RemainingDistance(), off, 0.05f) << a->Id();
    }
  }
  ASSERT_EQ(arrived.size(), 2u) << "the one on the point and the one touching it";
  EXPECT_TRUE(line[0]->Arrived());

  for (NavAgent* a : arrived) a->SetDestination({-10, 0, 10});
  for (int i = 0; i < 30 * 5; ++i) world.Step(kDt);
  int atThePoint = 0;
  for (NavAgent* a : line) {
    if (std::find(arrived.begin(), arrived.end(), a) != arrived.end()) continue;
    EXPECT_TRUE(a->Arrived() || a->Waiting()) << a->Id();
    if (a->Arrived() && FlatDistance(a->Position(), point) <= a->radius + 0.02f) ++atThePoint;
  }
  EXPECT_GE(atThePoint, 1) << "the waiting agents walked in";
}

TEST(NavAgentTest, IdenticalRunsEndInIdenticalPositions) {
  const NavObstacle deposit = NavObstacle::Circle({0, 0, 0}, 3.f);
  NavigationWorld first(Level(0.4f)), second(Level(0.4f));
  EXPECT_EQ(RunCrowd(first, deposit), RunCrowd(second, deposit));
}

// Moving into a wall at a slant keeps the part along the wall and never enters it.
TEST(NavAgentTest, MoveSlidesAlongAWallAndNeverEntersIt) {
  NavigationWorld world(Level());
  const NavObstacle wall = NavObstacle::Box({0, 0, 5}, {10, 0, 0.5f}, 0.f);
  world.Grid().AddObstacle(wall);
  NavAgent& agent = world.CreateAgent({-5, 0, 3});
  for (int i = 0; i < 40; ++i) {
    const Vec3 before = agent.Position();
    agent.Move({0.1f, 0, 0.3f});
    ASSERT_GE(wall.DistanceTo(agent.Position()), 0.5f - 1e-3f);
    ASSERT_TRUE(world.Grid().IsWalkable(agent.Position()));
    EXPECT_NEAR(agent.Position().x - before.x, 0.1f, 1e-4f);  // the along-wall part always goes
  }
  EXPECT_GT(agent.Position().z, 3.5f);  // it did reach the wall
  EXPECT_LT(agent.Position().z, 5.f - 0.5f - 0.5f + 1e-3f);
  // A move straight into the wall does nothing.
  const Vec3 at = agent.Position();
  agent.Move({0, 0, 1});
  EXPECT_NEAR(agent.Position().z, at.z, 0.26f);
  EXPECT_TRUE(world.Grid().IsWalkable(agent.Position()));
}

TEST(NavAgentTest, WarpLandsOnTheSurfaceAndDropsThePath) {
  NavigationWorld world(Level());
  world.Grid().AddObstacle(NavObstacle::Circle({0, 0, 0}, 2.f));
  NavAgent& agent = world.CreateAgent({-8, 0, 0});
  ASSERT_TRUE(agent.SetDestination({8, 0, 0}));
  ASSERT_TRUE(agent.Warp({1.5f, 0, 0.2f}));  // inside the inflated deposit
  EXPECT_FALSE(agent.HasPath());
  EXPECT_TRUE(world.Grid().IsWalkable(agent.Position()));
  Vec3 expected;
  ASSERT_TRUE(world.Grid().SamplePosition({1.5f, 0, 0.2f}, 2.f, expected));
  EXPECT_EQ(agent.Position(), expected);
  EXPECT_FALSE(agent.Warp({0, 0, 0}));  // the centre is farther than 2 m from open ground
  EXPECT_EQ(agent.Position(), expected);
  agent.ResetPath();
  EXPECT_EQ(agent.RemainingDistance(), 0.f);
}

TEST(NavAgentTest, DestroyedAgentsAreGone) {
  NavigationWorld world(Level());
  const NavAgentId a = world.CreateAgent({0, 0, 0}).Id();
  const NavAgentId b = world.CreateAgent({2, 0, 0}).Id();
  EXPECT_NE(a, b);
  EXPECT_TRUE(world.DestroyAgent(a));
  EXPECT_EQ(world.FindAgent(a), nullptr);
  ASSERT_NE(world.FindAgent(b), nullptr);
  EXPECT_FALSE(world.DestroyAgent(a));
  world.Step(kDt);
}

}  // namespace
}  // namespace engine::navigation
