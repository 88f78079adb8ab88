// Path queries: round obstacles with taut corners, straight when the way opens, partial paths
// when the goal cannot be reached, and the same answer every time.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/navigation/nav_grid.h"

namespace engine::navigation {
namespace {

NavGridSettings Level() {
  NavGridSettings s;
  s.min = {-30, 0, -40};
  s.max = {30, 0, 40};
  s.cellSize = 0.5f;
  s.agentRadius = 0.5f;
  return s;
}

// The smallest distance from the obstacle to points along every segment of the path.
float Clearance(const std::vector<Vec3>& corners, const NavObstacle& o) {
  float best = 1e9f;
  for (std::size_t i = 1; i < corners.size(); ++i)
    for (int k = 0; k <= 200; ++k) best = std::min(best, o.DistanceTo(Lerp(corners[i - 1], corners[i], k / 200.f)));
  return best;
}

// Shortest way round a disc of radius r between two points at distance d on opposite sides.
float WayRoundDisc(float d, float r) {
  const float tangent = std::sqrt(d * d - r * r);
  const float arc = r * (3.14159265f - 2.f * std::acos(r / d));
  return 2.f * tangent + arc;
}

TEST(NavPathTest, ThePathGoesRoundADepositAndOpensWhenItIsMinedOut) {
  NavGrid grid(Level());
  const NavObstacle deposit = NavObstacle::Circle({0, 0, 0}, 3.f);
  const ObstacleId id = grid.AddObstacle(deposit);
  const Vec3 from{-10, 0, 0.3f}, to{10, 0, -0.2f};
  std::vector<Vec3> corners;
  ASSERT_TRUE(grid.FindPath(from, to, corners));
  ASSERT_GE(corners.size(), 3u);
  EXPECT_EQ(corners.front(), from);
  EXPECT_EQ(corners.back(), to);
  EXPECT_GE(Clearance(corners, deposit), grid.Settings().agentRadius - 1e-3f);
  const float around = NavGrid::PathLength(corners);
  EXPECT_GT(around, Distance(from, to) + 0.5f);
  // Taut: close to the true shortest way round the inflated disc, with a cell or so of slack.
  EXPECT_LT(around, WayRoundDisc(10.f, 3.5f) + 1.5f);
  // No zig-zag: every turn bends the same way.
  int left = 0, right = 0;
  for (std::size_t i = 2; i < corners.size(); ++i) {
    const float cross = Cross(corners[i - 1] - corners[i - 2], corners[i] - corners[i - 1]).y;
    if (cross > 1e-5f) ++left;
    if (cross < -1e-5f) ++right;
  }
  EXPECT_TRUE(left == 0 || right == 0) << left << " left turns, " << right << " right turns";

  ASSERT_TRUE(grid.SetObstacleEnabled(id, false));
  ASSERT_TRUE(grid.FindPath(from, to, corners));
  ASSERT_EQ(corners.size(), 2u);
  EXPECT_NEAR(NavGrid::PathLength(corners), Distance(from, to), 1e-4f);
  EXPECT_LT(NavGrid::PathLength(corners), around);
}

TEST(NavPathTest, EveryCornerAndSegmentStaysOnTheSurfaceAmongBuildings) {
  NavGrid grid(Level());
  const std::vector<NavObstacle> obstacles = {
      NavObstacle::Box({0, 0, 0}, {8, 0, 0.5f}, 0.f),    // a wall with ways round both ends
      NavObstacle::Box({-6, 0, 6}, {2, 0, 2}, 45.f),
      NavObstacle::Circle({5, 0, -5}, 2.f),
      NavObstacle::Box({6, 0, 8}, {0.5f, 0, 4}, -20.f),
  };
  for (const auto& o : obstacles) grid.AddObstacle(o);
  const std::vector<std::pair<Vec3, Vec3>> queries = {
      {{0, 0, -6}, {0, 0, 6}}, {{-10, 0, 10}, {10, 0, -10}}, {{9, 0, 12}, {-9, 0, -3}}, {{-2, 0, 3}, {12, 0, 3}}};
  std::vector<Vec3> corners;
  for (const auto& [from, to] : queries) {
    ASSERT_TRUE(grid.FindPath(from, to, corners));
    for (std::size_t i = 1; i < corners.size(); ++i) EXPECT_TRUE(grid.LineOfSight(corners[i - 1], corners[i]));
    for (const auto& o : obstacles) EXPECT_GE(Clearance(corners, o), grid.Settings().agentRadius - 1e-3f);
    EXPECT_GE(NavGrid::PathLength(corners), Distance(from, to) - 1e-4f);
  }
}

// A goal shut inside four walls cannot be reached: the path ends outside, at the reachable point
// nearest to it; a goal inside an obstacle ends at the walkable point nearest to it.
TEST(NavPathTest, UnreachableGoalsGiveAPathToTheNearestReachablePoint) {
  NavGrid grid(Level());
  const float half = 3.f;
  grid.AddObstacle(NavObstacle::Box({0, 0, half}, {half + 0.5f, 0, 0.5f}, 0.f));
  grid.AddObstacle(NavObstacle::Box({0, 0, -half}, {half + 0.5f, 0, 0.5f}, 0.f));
  grid.AddObstacle(NavObstacle::Box({half, 0, 0}, {0.5f, 0, half + 0.5f}, 0.f));
  grid.AddObstacle(NavObstacle::Box({-half, 0, 0}, {0.5f, 0, half + 0.5f}, 0.f));
  const Vec3 from{-15, 0, 0}, shutIn{0, 0, 0};
  ASSERT_TRUE(grid.IsWalkable(shutIn));
  std::vector<Vec3> corners;
  EXPECT_FALSE(grid.FindPath(from, shutIn, corners));
  ASSERT_FALSE(corners.empty());
  const Vec3 end = corners.back();
  EXPECT_TRUE(grid.IsWalkable(end));
  // Outside the walls, just beyond their outer face plus the agent radius (a cell of slack).
  const float outer = half + 0.5f + grid.Settings().agentRadius;
  EXPECT_GE(std::max(std::fabs(end.x), std::fabs(end.z)), outer - 1e-3f);
  EXPECT_LE(Distance(end, shutIn), outer + grid.Settings().cellSize * 1.5f);

  grid.AddObstacle(NavObstacle::Circle({10, 0, 10}, 2.f));
  const Vec3 inRock{10.4f, 0, 10.2f};
  Vec3 nearest;
  ASSERT_TRUE(grid.SamplePosition(inRock, 10.f, nearest));
  EXPECT_FALSE(grid.FindPath(from, inRock, corners));
  EXPECT_EQ(corners.back(), nearest);
}

TEST(NavPathTest, IdenticalGridsAndQueriesGiveIdenticalPaths) {
  auto run = [] {
    NavGrid grid(Level());
    // Symmetric about the line between start and goal: both ways round are equally short.
    grid.AddObstacle(NavObstacle::Box({0, 0, 0}, {1, 0, 6}, 0.f));
    grid.AddObstacle(NavObstacle::Circle({5, 0, 0}, 1.5f));
    std::vector<Vec3> corners;
    EXPECT_TRUE(grid.FindPath({-8, 0, 0}, {8, 0, 0}, corners));
    std::vector<Vec3> again;
    EXPECT_TRUE(grid.FindPath({-8, 0, 0}, {8, 0, 0}, again));
    EXPECT_EQ(corners, again);
    return corners;
  };
  const auto first = run();
  EXPECT_GE(first.size(), 3u);
  EXPECT_EQ(first, run());
}

}  // namespace
}  // namespace engine::navigation
