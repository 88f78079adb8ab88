// The jump point search finds paths exactly as short as A* over every cell does, and says so
// when there is none, on grids cluttered with turned boxes and discs (walls, gaps, pockets) and
// as wide as one, two and three 64-cell words of its bit lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/core/random.h"
#include "platform/navigation/nav_grid.h"
#include "platform/navigation/nav_jump_search.h"
#include "platform/navigation/reference_cell_search.h"

namespace engine::navigation {
namespace {

struct GridCase {
  float width;  // metres, at 0.5 m cells
  int obstacles;
};

TEST(NavJumpSearchTest, PathsAreAsShortAsAStarOverEveryCellAndUnreachableGoalsAreSeen) {
  for (const GridCase c : {GridCase{30, 40}, GridCase{60, 120}, GridCase{65, 160}}) {
    SCOPED_TRACE(c.width);
    NavGridSettings s;
    s.min = {0, 0, 0};
    s.max = {c.width, 0, 40};
    NavGrid grid(s);
    Random random(11);
    for (int i = 0; i < c.obstacles; ++i) {
      const Vec3 at{random.Range(0.f, c.width), 0, random.Range(0.f, 40.f)};
      if (i % 2) {
        grid.AddObstacle(NavObstacle::Circle(at, random.Range(0.2f, 2.f)));
      } else {
        grid.AddObstacle(NavObstacle::Box(at, {random.Range(0.3f, 4.f), 0, random.Range(0.2f, 0.8f)}, random.Range(0.f, 360.f)));
      }
    }
    const int cols = grid.Columns(), rows = grid.Rows();
    NavBitLines byRow, byColumn;
    byRow.Reset(rows, cols);
    byColumn.Reset(cols, rows);
    for (int r = 0; r < rows; ++r)
      for (int col = 0; col < cols; ++col) {
        byRow.Set(r, col, grid.IsCellWalkable(col, r));
        byColumn.Set(col, r, grid.IsCellWalkable(col, r));
      }
    NavJumpSearch search;
    search.Reset(cols, rows);
    int compared = 0, unreachable = 0;
    while (compared < 300) {
      const int start = static_cast<int>(random.Range(0.f, static_cast<float>(cols * rows - 1)));
      const int goal = static_cast<int>(random.Range(0.f, static_cast<float>(cols * rows - 1)));
      if (!grid.IsCellWalkable(start % cols, start / cols) || !grid.IsCellWalkable(goal % cols, goal / cols)) continue;
      ++compared;
      const testsupport::ReferenceSearch reference = testsupport::SearchEveryCell(grid, start, goal);
      ASSERT_EQ(search.Search(byRow, byColumn, start, goal), reference.reached) << start << " to " << goal;
      if (!reference.reached) {
        ++unreachable;
        continue;
      }
      // The cost along the jump points: straight or diagonal runs between them, every cell open
      // and no diagonal step past a blocked corner.
      float cost = 0;
      for (int cell = goal; cell != start; cell = search.Parent(cell)) {
        const int from = search.Parent(cell);
        ASSERT_GE(from, 0);
        const int dc = cell % cols - from % cols, dr = cell / cols - from / cols;
        ASSERT_TRUE(dc == 0 || dr == 0 || std::abs(dc) == std::abs(dr)) << from << " to " << cell;
        const int steps = std::max(std::abs(dc), std::abs(dr)), sc = dc / steps, sr = dr / steps;
        for (int k = 0; k < steps; ++k) {
          const int x = from % cols + sc * k, z = from / cols + sr * k;
          ASSERT_TRUE(grid.IsCellWalkable(x + sc, z + sr));
          ASSERT_TRUE(grid.IsCellWalkable(x + sc, z) && grid.IsCellWalkable(x, z + sr));
        }
        cost += testsupport::Octile(dc, dr);
      }
      EXPECT_EQ(cost, reference.cost) << start << " to " << goal;
    }
    EXPECT_GT(unreachable, 0) << "no pocket was asked for: the cases show nothing of it";
  }
}

}  // namespace
}  // namespace engine::navigation
