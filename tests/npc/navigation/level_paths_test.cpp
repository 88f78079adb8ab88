// Paths on the first level, between the seeded point pairs the navigation benchmark times: each
// one stays on the surface and is no more than a few percent longer than the plain way of
// finding it, A* over every cell pulled taut cell by cell.
#include <gtest/gtest.h>

#include <vector>

#include "composition/game_content.h"
#include "platform/content/asset.h"
#include "platform/core/random.h"
#include "platform/host/engine_content.h"
#include "platform/navigation/navigation_world.h"
#include "platform/navigation/reference_cell_search.h"
#include "platform/scene/engine.h"

namespace mh {
namespace {

using engine::Vec3;
using engine::navigation::NavGrid;

TEST(LevelPathsTest, BenchmarkQueriesAreNoLongerThanTheReferenceByMoreThanAFewPercent) {
  engine::Engine engine({MURKHOLD_ASSETS_DIR, 1});
  engine::RegisterEngineContent(engine.Registry());
  RegisterGameContent(engine.Registry());
  engine.ReadBuildSettings();
  engine.Instantiate(engine.Assets().Load<engine::content::Template>("levels/level_01.json"));
  const NavGrid& grid = engine.Extension<engine::navigation::NavigationWorld>().Grid();
  // The benchmark's queries: seeded walkable points, 256 from seed 5 to 256 from seed 6.
  auto points = [&](unsigned long long seed) {
    engine::Random random(seed);
    const auto& s = grid.Settings();
    std::vector<Vec3> result;
    while (result.size() < 256) {
      const Vec3 p{random.Range(s.min.x + 1, s.max.x - 1), s.min.y, random.Range(s.min.z + 1, s.max.z - 1)};
      if (grid.IsWalkable(p)) result.push_back(p);
    }
    return result;
  };
  const std::vector<Vec3> from = points(5), to = points(6);
  float total = 0, referenceTotal = 0;
  int detours = 0;
  std::vector<Vec3> corners;
  int fenced = 0;
  for (std::size_t i = 0; i < from.size(); ++i) {
    SCOPED_TRACE(i);
    const std::vector<Vec3> referencePath = testsupport::ReferencePath(grid, from[i], to[i]);
    // A point in a closed part of the level (the fenced quarry before it is paid) has no way out:
    // both searches must say so.
    if (referencePath.empty()) {
      EXPECT_FALSE(grid.FindPath(from[i], to[i], corners));
      ++fenced;
      continue;
    }
    ASSERT_TRUE(grid.FindPath(from[i], to[i], corners));
    ASSERT_EQ(corners.front(), from[i]);
    ASSERT_EQ(corners.back(), to[i]);
    for (std::size_t k = 1; k < corners.size(); ++k) ASSERT_TRUE(grid.LineOfSight(corners[k - 1], corners[k])) << k;
    const float length = NavGrid::PathLength(corners), reference = NavGrid::PathLength(referencePath);
    EXPECT_LE(length, reference * 1.03f + 1e-3f);
    total += length;
    referenceTotal += reference;
    detours += corners.size() > 2 ? 1 : 0;
  }
  EXPECT_LE(total, referenceTotal);
  EXPECT_GT(detours, 100) << "most queries must go round something, or the comparison shows little";
  EXPECT_LT(fenced, 16) << "the closed parts are small";
}

}  // namespace
}  // namespace mh
