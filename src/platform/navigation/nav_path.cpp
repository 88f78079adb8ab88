// Path queries on the grid: a jump point search over cells, then pulling the cell path taut by
// line of sight (the order of the steps is in nav_grid.h).
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/navigation/nav_grid.h"

namespace engine::navigation {
namespace {

// Halvings with which a corner slides toward its neighbours' line, and the rounds of sliding.
constexpr int kSlideHalvings = 5;
constexpr int kSlideRounds = 1;
// A path this much longer than the straight line is searched from its end too.
constexpr float kDetourToSearchBack = 1.02f;

}  // namespace

bool NavGrid::FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const {
  corners.clear();
  const float far = std::numeric_limits<float>::max();
  Vec3 start{from.x, GroundHeight(), from.z};
  if (!IsWalkable(start) && !SamplePosition(from, far, start)) return false;
  Vec3 goal{to.x, GroundHeight(), to.z};
  const bool goalOnSurface = IsWalkable(goal);
  if (!goalOnSurface && !SamplePosition(to, far, goal)) return false;
  if (LineOfSight(start, goal)) {
    corners.push_back(start);
    corners.push_back(goal);
    return goalOnSurface;
  }

  int sc, sr, gc, gr;
  if (!CellOf(start, sc, sr) || !CellOf(goal, gc, gr)) return false;
  const int startCell = Index(sc, sr);
  int endCell = Index(gc, gr);
  Vec3 end = goal;
  const bool reached = _search.Search(_rowLines, _columnLines, startCell, endCell);
  if (!reached) {
    // The point of the nearest reachable cell closest to `to`, a hair inside the cell.
    endCell = NearestReachableCell(startCell, to);
    const Vec3 c = CellCenter(endCell % _cols, endCell / _cols);
    const float h = _settings.cellSize * (0.5f - 1e-3f);
    end = {std::clamp(to.x, c.x - h, c.x + h), GroundHeight(), std::clamp(to.z, c.z - h, c.z + h)};
    _search.Search(_rowLines, _columnLines, startCell, endCell);  // reachable: it was flooded
  }
  PullTaut(startCell, endCell, start, end, corners);
  // Of the many equally short cell paths, the search may have taken one round the side of an
  // obstacle that pulls less taut; searched from the end, it may take the other.
  const float straight = std::hypot(end.x - start.x, end.z - start.z);
  if (reached && corners.size() > 2 && PathLength(corners) > straight * kDetourToSearchBack) {
    _search.Search(_rowLines, _columnLines, endCell, startCell);
    _backCorners.clear();
    PullTaut(endCell, startCell, end, start, _backCorners);
    if (PathLength(_backCorners) < PathLength(corners)) corners.assign(_backCorners.rbegin(), _backCorners.rend());
  }
  return reached && goalOnSurface;
}

int NavGrid::NearestReachableCell(int start, Vec3 to) const {
  // Without corner cutting, every diagonal step can be made of two straight ones: a flood over
  // the four straight neighbours finds everything the search can reach.
  if (++_floodStamp == 0) {
    std::fill(_floodSeen.begin(), _floodSeen.end(), 0u);
    _floodStamp = 1;
  }
  _flood.clear();
  _flood.push_back(start);
  _floodSeen[static_cast<std::size_t>(start)] = _floodStamp;
  int nearest = start;
  float nearestDist = std::numeric_limits<float>::infinity();
  for (std::size_t k = 0; k < _flood.size(); ++k) {
    const int cell = _flood[k];
    const int col = cell % _cols, row = cell / _cols;
    const Vec3 c = CellCenter(col, row);
    const float d = (c.x - to.x) * (c.x - to.x) + (c.z - to.z) * (c.z - to.z);
    if (d < nearestDist || (d == nearestDist && cell < nearest)) {
      nearestDist = d;
      nearest = cell;
    }
    const int next[4][2] = {{col + 1, row}, {col - 1, row}, {col, row + 1}, {col, row - 1}};
    for (const auto& n : next) {
      if (!IsCellWalkable(n[0], n[1])) continue;
      const auto u = static_cast<std::size_t>(Index(n[0], n[1]));
      if (_floodSeen[u] == _floodStamp) continue;
      _floodSeen[u] = _floodStamp;
      _flood.push_back(static_cast<int>(u));
    }
  }
  return nearest;
}

void NavGrid::PullTaut(int startCell, int endCell, Vec3 start, Vec3 end, std::vector<Vec3>& corners) const {
  // Jump points from the end back to the start, then every cell between them, in order.
  _flood.clear();
  for (int cell = endCell; cell >= 0; cell = _search.Parent(cell)) {
    _flood.push_back(cell);
    if (cell == startCell) break;
  }
  std::reverse(_flood.begin(), _flood.end());
  _cellPath.clear();
  _runEnds.clear();
  _cellPath.push_back(start);
  for (std::size_t k = 1; k < _flood.size(); ++k) {
    const int c0 = _flood[k - 1] % _cols, r0 = _flood[k - 1] / _cols;
    const int c1 = _flood[k] % _cols, r1 = _flood[k] / _cols;
    const int dc = (c1 > c0) - (c1 < c0), dr = (r1 > r0) - (r1 < r0);
    const int steps = std::max(std::abs(c1 - c0), std::abs(r1 - r0));
    for (int s = 1; s <= steps; ++s) _cellPath.push_back(CellCenter(c0 + dc * s, r0 + dr * s));
    _runEnds.push_back(_cellPath.size() - 1);
  }
  if (_cellPath.size() == 1) {  // the end is in the start's cell
    _cellPath.push_back(end);
    _runEnds.push_back(1);
  }
  _cellPath.back() = end;

  corners.push_back(start);
  for (std::size_t anchor = 0; anchor + 1 < _cellPath.size();) {
    anchor = FarthestInSight(anchor);
    corners.push_back(_cellPath[anchor]);
  }
  DropCornersSeenPast(corners);
  for (int round = 0; round < kSlideRounds; ++round) SlideCornersInward(corners);
  DropCornersSeenPast(corners);
}

std::size_t NavGrid::FarthestInSight(std::size_t anchor) const {
  // Run by run: a run's end in sight takes the whole run; in the first run whose end is out of
  // sight, halving finds the last point still in sight.
  const Vec3 from = _cellPath[anchor];
  std::size_t best = anchor + 1;
  for (std::size_t run = 0; run < _runEnds.size(); ++run) {
    const std::size_t e = _runEnds[run];
    if (e <= best) continue;
    if (LineOfSight(from, _cellPath[e])) {
      best = e;
      continue;
    }
    std::size_t lo = best, hi = e;
    while (hi - lo > 1) {
      const std::size_t mid = (lo + hi) / 2;
      (LineOfSight(from, _cellPath[mid]) ? lo : hi) = mid;
    }
    return lo;
  }
  return best;
}

void NavGrid::DropCornersSeenPast(std::vector<Vec3>& corners) const {
  std::size_t kept = 1;
  for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
    if (LineOfSight(corners[kept - 1], corners[i + 1])) continue;
    corners[kept++] = corners[i];
  }
  corners[kept++] = corners.back();
  corners.resize(kept);
}

void NavGrid::SlideCornersInward(std::vector<Vec3>& corners) const {
  // Each inner corner moves toward the nearest point of the line between its neighbours, as far
  // as both its segments stay in sight (a cell path's corner sits at a cell centre, often well
  // off the obstacle it turns round).
  for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
    const Vec3 p = corners[i - 1], n = corners[i + 1], c = corners[i];
    const float dx = n.x - p.x, dz = n.z - p.z, dd = dx * dx + dz * dz;
    if (!(dd > 0)) continue;
    const float s = std::clamp(((c.x - p.x) * dx + (c.z - p.z) * dz) / dd, 0.f, 1.f);
    const Vec3 q{p.x + dx * s, c.y, p.z + dz * s};
    float lo = 0, hi = 1;
    for (int k = 0; k < kSlideHalvings; ++k) {
      const float mid = (lo + hi) * 0.5f;
      const Vec3 m = Lerp(c, q, mid);
      (LineOfSight(p, m) && LineOfSight(m, n) ? lo : hi) = mid;
    }
    if (lo > 0) corners[i] = Lerp(c, q, lo);
  }
}

}  // namespace engine::navigation
