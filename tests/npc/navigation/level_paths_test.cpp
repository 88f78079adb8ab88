// Paths on the first level, between the seeded point pairs the navigation benchmark times: each
// one stays on the surface and is no more than a few percent longer than the plain way of
// finding it, A* over every cell pulled taut cell by cell (written out below as the reference).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "frame/frame_content.h"
#include "platform/content/asset.h"
#include "platform/core/random.h"
#include "platform/host/engine_content.h"
#include "platform/navigation/navigation_world.h"
#include "platform/scene/engine.h"

namespace mh {
namespace {

using engine::Vec3;
using engine::navigation::NavGrid;

// A* over cell centres (8 neighbours, no corner cutting, octile costs in thousandths of a cell,
// ties to the lower estimate, then the lower cell), then from each corner on to the last cell
// point before the first one out of sight. For walkable start and goal in reach.
std::vector<Vec3> ReferencePath(const NavGrid& grid, Vec3 from, Vec3 to) {
  const int cols = grid.Columns(), rows = grid.Rows();
  const auto& s = grid.Settings();
  auto cellOf = [&](Vec3 p) {
    return static_cast<int>(std::floor((p.z - s.min.z) / s.cellSize)) * cols +
           static_cast<int>(std::floor((p.x - s.min.x) / s.cellSize));
  };
  auto centre = [&](int cell) {
    return Vec3{s.min.x + (static_cast<float>(cell % cols) + 0.5f) * s.cellSize, s.min.y,
                s.min.z + (static_cast<float>(cell / cols) + 0.5f) * s.cellSize};
  };
  auto octile = [](int dc, int dr) {
    dc = std::abs(dc);
    dr = std::abs(dr);
    return 1000.f * static_cast<float>(std::max(dc, dr) - std::min(dc, dr)) + 1414.f * static_cast<float>(std::min(dc, dr));
  };
  struct Node {
    float f, h;
    int cell;
  };
  auto worse = [](const Node& a, const Node& b) {
    if (a.f != b.f) return a.f > b.f;
    if (a.h != b.h) return a.h > b.h;
    return a.cell > b.cell;
  };
  const int start = cellOf(from), goal = cellOf(to), gc = goal % cols, gr = goal / cols;
  std::vector<float> g(static_cast<std::size_t>(cols * rows), -1.f);
  std::vector<int> parent(g.size(), -1);
  std::vector<char> closed(g.size(), 0);
  std::vector<Node> open{{octile(gc - start % cols, gr - start / cols), octile(gc - start % cols, gr - start / cols), start}};
  g[static_cast<std::size_t>(start)] = 0;
  const int dcs[8] = {1, -1, 0, 0, 1, 1, -1, -1}, drs[8] = {0, 0, 1, -1, 1, -1, 1, -1};
  while (!open.empty()) {
    std::pop_heap(open.begin(), open.end(), worse);
    const Node node = open.back();
    open.pop_back();
    if (closed[static_cast<std::size_t>(node.cell)]) continue;
    closed[static_cast<std::size_t>(node.cell)] = 1;
    if (node.cell == goal) break;
    const int c = node.cell % cols, r = node.cell / cols;
    for (int k = 0; k < 8; ++k) {
      const int nc = c + dcs[k], nr = r + drs[k];
      if (!grid.IsCellWalkable(nc, nr) || (k >= 4 && (!grid.IsCellWalkable(nc, r) || !grid.IsCellWalkable(c, nr)))) continue;
      const auto next = static_cast<std::size_t>(nr * cols + nc);
      const float cost = g[static_cast<std::size_t>(node.cell)] + (k >= 4 ? 1414.f : 1000.f);
      if (closed[next] || (g[next] >= 0 && cost >= g[next])) continue;
      g[next] = cost;
      parent[next] = node.cell;
      const float h = octile(gc - nc, gr - nr);
      open.push_back({cost + h, h, static_cast<int>(next)});
      std::push_heap(open.begin(), open.end(), worse);
    }
  }
  std::vector<Vec3> cells{to};
  for (int cell = parent[static_cast<std::size_t>(goal)]; cell >= 0 && cell != start; cell = parent[static_cast<std::size_t>(cell)])
    cells.push_back(centre(cell));
  cells.push_back(from);
  std::reverse(cells.begin(), cells.end());
  std::vector<Vec3> corners{from};
  for (std::size_t anchor = 0; anchor + 1 < cells.size();) {
    std::size_t j = anchor + 1;
    while (j + 1 < cells.size() && grid.LineOfSight(cells[anchor], cells[j + 1])) ++j;
    corners.push_back(cells[j]);
    anchor = j;
  }
  return corners;
}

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
  for (std::size_t i = 0; i < from.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(grid.FindPath(from[i], to[i], corners));
    ASSERT_EQ(corners.front(), from[i]);
    ASSERT_EQ(corners.back(), to[i]);
    for (std::size_t k = 1; k < corners.size(); ++k) ASSERT_TRUE(grid.LineOfSight(corners[k - 1], corners[k])) << k;
    const float length = NavGrid::PathLength(corners), reference = NavGrid::PathLength(ReferencePath(grid, from[i], to[i]));
    EXPECT_LE(length, reference * 1.03f + 1e-3f);
    total += length;
    referenceTotal += reference;
    detours += corners.size() > 2 ? 1 : 0;
  }
  EXPECT_LE(total, referenceTotal);
  EXPECT_GT(detours, 100) << "most queries must go round something, or the comparison shows little";
}

}  // namespace
}  // namespace mh
