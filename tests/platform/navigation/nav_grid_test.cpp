// The walkable grid: what obstacles block (inflated by the agent radius, switched on and off at
// run time) and the nearest-walkable-point query.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/log/log.h"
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

struct WalkCase {
  const char* name;
  Vec3 point;
  bool walkable;
};

TEST(NavGridTest, ObstaclesBlockTheirInflatedShapeOnly) {
  NavGrid grid(Level());
  grid.AddObstacle(NavObstacle::Circle({0, 0, 0}, 2.f));
  grid.AddObstacle(NavObstacle::Box({10, 0, 0}, {4, 0, 0.5f}, 90.f));  // long along z once turned
  const std::vector<WalkCase> cases = {
      {"circle centre", {0, 0, 0}, false},
      {"inside the inflation ring", {2.3f, 0, 0}, false},
      {"well clear of the circle", {3.5f, 0, 0}, true},
      {"along the turned box", {10, 0, 3}, false},
      {"where the box would be unturned", {13, 0, 0}, true},
      {"outside the ground", {31, 0, 0}, false},
      {"open ground", {-20, 0, 30}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(grid.IsWalkable(c.point), c.walkable) << c.name;
}

// Every walkable point is at least the agent radius from every enabled obstacle, and points well
// clear (beyond a cell diagonal of slack) are not blocked.
TEST(NavGridTest, WalkablePointsKeepTheAgentRadiusClearOfObstacles) {
  NavGrid grid(Level());
  const std::vector<NavObstacle> obstacles = {
      NavObstacle::Circle({-5, 0, 3}, 1.7f),
      NavObstacle::Box({4, 0, -2}, {2.5f, 0, 1.2f}, 30.f),
      NavObstacle::Box({0, 0, 8}, {1, 0, 3}, -55.f),
  };
  for (const auto& o : obstacles) grid.AddObstacle(o);
  const float r = grid.Settings().agentRadius, slack = grid.Settings().cellSize * 1.5f;
  int walkable = 0, blocked = 0;
  for (float x = -12.f; x <= 12.f; x += 0.137f) {
    for (float z = -10.f; z <= 15.f; z += 0.137f) {
      const Vec3 p{x, 0, z};
      float nearest = std::numeric_limits<float>::infinity();
      for (const auto& o : obstacles) nearest = std::min(nearest, o.DistanceTo(p));
      if (grid.IsWalkable(p)) {
        ++walkable;
        ASSERT_GE(nearest, r - 1e-4f) << x << "," << z;
      } else {
        ++blocked;
        ASSERT_LT(nearest, r + slack) << x << "," << z;
      }
    }
  }
  EXPECT_GT(walkable, 0);
  EXPECT_GT(blocked, 0);
}

TEST(NavGridTest, SwitchingAnObstacleOffFreesOnlyWhatNoOtherObstacleCovers) {
  NavGrid grid(Level());
  const ObstacleId a = grid.AddObstacle(NavObstacle::Circle({0, 0, 0}, 2.f));
  const ObstacleId b = grid.AddObstacle(NavObstacle::Circle({2, 0, 0}, 2.f));
  const Vec3 onlyA{-1.5f, 0, 0}, both{1, 0, 0}, onlyB{3.5f, 0, 0};
  ASSERT_FALSE(grid.IsWalkable(onlyA));
  const auto version = grid.Version();
  EXPECT_TRUE(grid.SetObstacleEnabled(a, false));
  EXPECT_GT(grid.Version(), version);
  EXPECT_TRUE(grid.IsWalkable(onlyA));
  EXPECT_FALSE(grid.IsWalkable(both));
  EXPECT_FALSE(grid.IsWalkable(onlyB));
  EXPECT_TRUE(grid.SetObstacleEnabled(a, false));  // already off: no double count
  EXPECT_TRUE(grid.SetObstacleEnabled(a, true));
  EXPECT_FALSE(grid.IsWalkable(onlyA));
  EXPECT_TRUE(grid.RemoveObstacle(b));
  EXPECT_TRUE(grid.IsWalkable(onlyB));
  EXPECT_FALSE(grid.IsWalkable(both));  // still under a
  EXPECT_FALSE(grid.RemoveObstacle(b));
  EXPECT_FALSE(grid.SetObstacleEnabled(b, true));
  EXPECT_EQ(grid.FindObstacle(b), nullptr);
  ASSERT_NE(grid.FindObstacle(a), nullptr);
}

TEST(NavGridTest, ResetKeepsObstaclesAtTheNewResolution) {
  NavGrid grid(Level());
  grid.AddObstacle(NavObstacle::Circle({0, 0, 0}, 2.f));
  NavGridSettings fine = Level();
  fine.cellSize = 0.25f;
  grid.Reset(fine);
  EXPECT_EQ(grid.Columns(), 240);
  EXPECT_FALSE(grid.IsWalkable({0, 0, 0}));
  EXPECT_TRUE(grid.IsWalkable({3.2f, 0, 0}));
}

struct SampleCase {
  const char* name;
  Vec3 query;
  float maxDistance;
  bool found;
};

// The sampled point is walkable, within the distance asked, and no walkable point of a fine
// lattice around the query is nearer.
TEST(NavGridTest, SamplePositionFindsTheNearestWalkablePoint) {
  NavGrid grid(Level());
  grid.AddObstacle(NavObstacle::Circle({0, 0, 0}, 2.f));
  grid.AddObstacle(NavObstacle::Box({8, 0, 0}, {1, 0, 3}, 20.f));
  const std::vector<SampleCase> cases = {
      {"on the surface already", {5, 0, 5}, 0.f, true},
      {"inside the deposit, off centre", {0.7f, 0, -0.4f}, 5.f, true},
      {"inside the building", {8.2f, 0, 1.f}, 5.f, true},
      {"beyond the ground edge", {35, 0, 10}, 10.f, true},
      {"deposit centre, too short a reach", {0, 0, 0}, 1.f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Vec3 result{-99, -99, -99};
    const bool found = grid.SamplePosition(c.query, c.maxDistance, result);
    ASSERT_EQ(found, c.found);
    if (!found) {
      EXPECT_EQ(result, Vec3(-99, -99, -99));
      continue;
    }
    EXPECT_TRUE(grid.IsWalkable(result));
    const float d = Distance(result, c.query);
    EXPECT_LE(d, c.maxDistance + 1e-4f);
    for (float x = c.query.x - 6; x <= c.query.x + 6; x += 0.05f)
      for (float z = c.query.z - 6; z <= c.query.z + 6; z += 0.05f) {
        const Vec3 p{x, 0, z};
        if (grid.IsWalkable(p)) {
          ASSERT_GE(Distance(p, c.query), d - 2e-3f) << x << "," << z;
        }
      }
  }
}

// Cells far too fine for the ground (content asked for a micrometre) grow until the grid fits, with
// one warning, instead of asking for trillions of cells.
TEST(NavGridTest, AGridOfTooManyCellsGetsCoarserCells) {
  NavGridSettings settings = Level();
  settings.cellSize = 1e-6f;
  engine::log::ScopedLogCapture log;
  NavGrid grid;
  grid.Reset(settings);
  EXPECT_EQ(log.Count("too many cells"), 1);
  EXPECT_GT(grid.Settings().cellSize, 0.01f);
  EXPECT_LE(static_cast<double>(grid.Rows()) * grid.Columns(), 16.0 * 1024 * 1024);
  EXPECT_TRUE(grid.IsWalkable({0, 0, 0})) << "open ground stays walkable";
}

}  // namespace
}  // namespace engine::navigation
