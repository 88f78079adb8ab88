// Path queries on the grid: A* over cells, then pulling the cell path taut by line of sight.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/navigation/nav_grid.h"

namespace engine::navigation {
namespace {

// Costs in whole thousandths of a cell: sums stay exact in a float (far below 2^24), so the
// many equally short mixes of straight and diagonal steps really tie, and the tie-break (lower
// estimate to the goal) then follows one of them instead of widening over all of them.
constexpr float kStraight = 1000.f;
constexpr float kDiagonal = 1414.f;

float Octile(int dc, int dr) {
  dc = std::abs(dc);
  dr = std::abs(dr);
  return kStraight * static_cast<float>(std::max(dc, dr) - std::min(dc, dr)) + kDiagonal * static_cast<float>(std::min(dc, dr));
}

}  // namespace

bool NavGrid::FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const {
  corners.clear();
  const float far = std::numeric_limits<float>::max();
  Vec3 start{from.x, GroundHeight(), from.z};
  if (!IsWalkable(start) && !SamplePosition(from, far, start)) return false;
  Vec3 goal{to.x, GroundHeight(), to.z};
  const bool goalOnSurface = IsWalkable(goal);
  if (!goalOnSurface && !SamplePosition(to, far, goal)) return false;

  int sc, sr, gc, gr;
  if (!CellOf(start, sc, sr) || !CellOf(goal, gc, gr)) return false;
  const int startCell = Index(sc, sr), goalCell = Index(gc, gr);

  if (++_stamp == 0) {  // stamps wrapped: forget every old mark
    std::fill(_seen.begin(), _seen.end(), 0u);
    std::fill(_closed.begin(), _closed.end(), 0u);
    _stamp = 1;
  }
  // Worse-first order for the heap: higher f, then higher h, then higher index.
  auto worse = [](const Node& a, const Node& b) {
    if (a.f != b.f) return a.f > b.f;
    if (a.h != b.h) return a.h > b.h;
    return a.cell > b.cell;
  };
  _open.clear();
  auto su = static_cast<std::size_t>(startCell);
  _g[su] = 0;
  _parent[su] = -1;
  _seen[su] = _stamp;
  const float h0 = Octile(gc - sc, gr - sr);
  _open.push_back({h0, h0, startCell});

  // The expanded cell nearest to `to`, for when it cannot be reached.
  int nearestCell = startCell;
  float nearestDist = std::numeric_limits<float>::infinity();
  bool reached = false;
  static constexpr int kDc[8] = {1, -1, 0, 0, 1, 1, -1, -1};
  static constexpr int kDr[8] = {0, 0, 1, -1, 1, -1, 1, -1};

  while (!_open.empty()) {
    std::pop_heap(_open.begin(), _open.end(), worse);
    const Node node = _open.back();
    _open.pop_back();
    const auto nu = static_cast<std::size_t>(node.cell);
    if (_closed[nu] == _stamp) continue;  // a stale duplicate
    _closed[nu] = _stamp;
    const int col = node.cell % _cols, row = node.cell / _cols;
    {
      const Vec3 c = CellCenter(col, row);
      const float d = (c.x - to.x) * (c.x - to.x) + (c.z - to.z) * (c.z - to.z);
      if (d < nearestDist || (d == nearestDist && node.cell < nearestCell)) {
        nearestDist = d;
        nearestCell = node.cell;
      }
    }
    if (node.cell == goalCell) {
      reached = true;
      break;
    }
    for (int k = 0; k < 8; ++k) {
      const int nc = col + kDc[k], nr = row + kDr[k];
      if (!IsCellWalkable(nc, nr)) continue;
      const bool diagonal = k >= 4;
      if (diagonal && (!IsCellWalkable(nc, row) || !IsCellWalkable(col, nr))) continue;
      const int next = Index(nc, nr);
      const auto xu = static_cast<std::size_t>(next);
      if (_closed[xu] == _stamp) continue;
      const float g = _g[nu] + (diagonal ? kDiagonal : kStraight);
      if (_seen[xu] == _stamp && g >= _g[xu]) continue;
      _seen[xu] = _stamp;
      _g[xu] = g;
      _parent[xu] = node.cell;
      const float h = Octile(gc - nc, gr - nr);
      _open.push_back({g + h, h, next});
      std::push_heap(_open.begin(), _open.end(), worse);
    }
  }

  const int endCell = reached ? goalCell : nearestCell;
  Vec3 end = goal;
  if (!reached) {
    // The point of the nearest reachable cell closest to `to`, a hair inside the cell.
    const Vec3 c = CellCenter(endCell % _cols, endCell / _cols);
    const float h = _settings.cellSize * (0.5f - 1e-3f);
    end = {std::clamp(to.x, c.x - h, c.x + h), GroundHeight(), std::clamp(to.z, c.z - h, c.z + h)};
  }

  // Cell centres between the start and end cells, in order; the end points stand for their cells.
  _cellPath.clear();
  _cellPath.push_back(end);
  for (int cell = _parent[static_cast<std::size_t>(endCell)]; cell >= 0 && cell != startCell;
       cell = _parent[static_cast<std::size_t>(cell)])
    _cellPath.push_back(CellCenter(cell % _cols, cell / _cols));
  _cellPath.push_back(start);
  std::reverse(_cellPath.begin(), _cellPath.end());

  // Pull taut: from each corner, walk on while the next point is still in sight.
  corners.push_back(start);
  std::size_t anchor = 0;
  while (anchor + 1 < _cellPath.size()) {
    std::size_t j = anchor + 1;
    while (j + 1 < _cellPath.size() && LineOfSight(_cellPath[anchor], _cellPath[j + 1])) ++j;
    corners.push_back(_cellPath[j]);
    anchor = j;
  }
  return reached && goalOnSurface;
}

}  // namespace engine::navigation
