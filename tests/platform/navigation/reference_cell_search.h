#pragma once
// The plain way of finding a path on the grid, as the tests' reference: A* over every cell
// centre (8 neighbours, no corner cutting, octile costs in thousandths of a cell, ties to the
// lower estimate, then the lower cell), then pulled taut cell by cell (from each corner on to
// the last cell point before the first one out of sight).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/navigation/nav_grid.h"

namespace testsupport {

struct ReferenceSearch {
  bool reached = false;
  float cost = 0;          // thousandths of a cell
  std::vector<int> cells;  // start to goal
};

inline float Octile(int dc, int dr) {
  dc = std::abs(dc);
  dr = std::abs(dr);
  return 1000.f * static_cast<float>(std::max(dc, dr) - std::min(dc, dr)) + 1414.f * static_cast<float>(std::min(dc, dr));
}

// Between two walkable cells (row * columns + column).
inline ReferenceSearch SearchEveryCell(const engine::navigation::NavGrid& grid, int start, int goal) {
  const int cols = grid.Columns(), gc = goal % cols, gr = goal / cols;
  struct Node {
    float f, h;
    int cell;
  };
  auto worse = [](const Node& a, const Node& b) {
    if (a.f != b.f) return a.f > b.f;
    if (a.h != b.h) return a.h > b.h;
    return a.cell > b.cell;
  };
  std::vector<float> g(static_cast<std::size_t>(cols * grid.Rows()), -1.f);
  std::vector<int> parent(g.size(), -1);
  std::vector<char> closed(g.size(), 0);
  const float h0 = Octile(gc - start % cols, gr - start / cols);
  std::vector<Node> open{{h0, h0, start}};
  g[static_cast<std::size_t>(start)] = 0;
  const int dcs[8] = {1, -1, 0, 0, 1, 1, -1, -1}, drs[8] = {0, 0, 1, -1, 1, -1, 1, -1};
  ReferenceSearch result;
  while (!open.empty()) {
    std::pop_heap(open.begin(), open.end(), worse);
    const Node node = open.back();
    open.pop_back();
    if (closed[static_cast<std::size_t>(node.cell)]) continue;
    closed[static_cast<std::size_t>(node.cell)] = 1;
    if (node.cell == goal) {
      result.reached = true;
      break;
    }
    const int c = node.cell % cols, r = node.cell / cols;
    for (int k = 0; k < 8; ++k) {
      const int nc = c + dcs[k], nr = r + drs[k];
      if (!grid.IsCellWalkable(nc, nr)) continue;
      if (k >= 4 && (!grid.IsCellWalkable(nc, r) || !grid.IsCellWalkable(c, nr))) continue;
      const auto next = static_cast<std::size_t>(nr * cols + nc);
      const float cost = g[static_cast<std::size_t>(node.cell)] + (k >= 4 ? 1414.f : 1000.f);
      if (closed[next] || (g[next] >= 0 && cost >= g[next])) continue;
      g[next] = cost;
      parent[next] = node.cell;
      const float h = Octile(gc - nc, gr - nr);
      open.push_back({cost + h, h, static_cast<int>(next)});
      std::push_heap(open.begin(), open.end(), worse);
    }
  }
  if (!result.reached) return result;
  result.cost = g[static_cast<std::size_t>(goal)];
  for (int cell = goal; cell >= 0; cell = parent[static_cast<std::size_t>(cell)]) result.cells.push_back(cell);
  std::reverse(result.cells.begin(), result.cells.end());
  return result;
}

// The reference path between two walkable points; empty when there is no way between them.
inline std::vector<engine::Vec3> ReferencePath(const engine::navigation::NavGrid& grid, engine::Vec3 from, engine::Vec3 to) {
  const auto& s = grid.Settings();
  auto cellOf = [&](engine::Vec3 p) {
    return static_cast<int>(std::floor((p.z - s.min.z) / s.cellSize)) * grid.Columns() +
           static_cast<int>(std::floor((p.x - s.min.x) / s.cellSize));
  };
  const ReferenceSearch search = SearchEveryCell(grid, cellOf(from), cellOf(to));
  if (!search.reached) return {};
  std::vector<engine::Vec3> points{from};
  for (std::size_t k = 1; k + 1 < search.cells.size(); ++k) {
    const int cell = search.cells[k];
    points.push_back({s.min.x + (static_cast<float>(cell % grid.Columns()) + 0.5f) * s.cellSize, s.min.y,
                      s.min.z + (static_cast<float>(cell / grid.Columns()) + 0.5f) * s.cellSize});
  }
  points.push_back(to);
  std::vector<engine::Vec3> corners{from};
  for (std::size_t anchor = 0; anchor + 1 < points.size();) {
    std::size_t j = anchor + 1;
    while (j + 1 < points.size() && grid.LineOfSight(points[anchor], points[j + 1])) ++j;
    corners.push_back(points[j]);
    anchor = j;
  }
  return corners;
}

}  // namespace testsupport
