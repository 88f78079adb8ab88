// Grid rasterisation, walkability and the on-surface queries (paths are in nav_path.cpp).
#include "platform/navigation/nav_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/log/log.h"
#include "platform/math/vec.h"

namespace engine::navigation {
namespace {

// The box's local axes on the XZ plane (x axis, z axis) after turning `yaw` about +y.
void BoxAxes(float yawDegrees, float& ux, float& uz, float& vx, float& vz) {
  // At 90 degrees the local x axis is (0, -1) and the local z axis (1, 0) in (x, z), so the box's
  // +z side faces +x, like an agent with that yaw.
  float s = std::sin(yawDegrees * kDegToRad), c = std::cos(yawDegrees * kDegToRad);
  ux = c;
  uz = -s;
  vx = s;
  vz = c;
}

}  // namespace

// Flat distance to the obstacle's own outline, without the agent radius, and 0 inside it. For a
// box the offset is projected on the local axes and only the part beyond each half extent counts:
// half extents 1 and 2 with a local offset of (4, 6) leave 3 and 4, so 5.
float NavObstacle::DistanceTo(Vec3 p) const {
  float dx = p.x - center.x, dz = p.z - center.z;
  if (shape == ObstacleShape::Circle) return std::max(0.f, std::sqrt(dx * dx + dz * dz) - radius);
  float ux, uz, vx, vz;
  BoxAxes(yawDegrees, ux, uz, vx, vz);
  float qx = std::max(0.f, std::fabs(dx * ux + dz * uz) - halfExtents.x);
  float qz = std::max(0.f, std::fabs(dx * vx + dz * vz) - halfExtents.z);
  return std::sqrt(qx * qx + qz * qz);
}

NavGrid::NavGrid(NavGridSettings settings) { Reset(settings); }

void NavGrid::Reset(NavGridSettings settings) {
  // Written as a negation so that NaN falls back too, along with zero and negative sizes.
  if (!(settings.cellSize > 0)) settings.cellSize = 0.5f;
  settings.agentRadius = std::max(0.f, settings.agentRadius);
  // A grid of more cells than this would not fit a phone's memory (nor bake in time): its cells
  // grow until it fits, and one warning says so.
  constexpr double kMaxCells = 16.0 * 1024 * 1024;
  const double width = std::max(static_cast<double>(settings.max.x - settings.min.x), 0.0);
  const double depth = std::max(static_cast<double>(settings.max.z - settings.min.z), 0.0);
  if (width * depth / (static_cast<double>(settings.cellSize) * settings.cellSize) > kMaxCells) {
    // For 8192 x 8192 m the root gives 2 m cells, and the small factor makes them 2.002 so that
    // rounding cannot push the count back over the limit.
    const float fitted = static_cast<float>(std::sqrt(width * depth / kMaxCells)) * 1.001f;
    log::Warning("NavGrid: " + std::to_string(width) + " x " + std::to_string(depth) + " m in cells of " +
                 std::to_string(settings.cellSize) + " m is too many cells; using cells of " + std::to_string(fitted) +
                 " m");
    settings.cellSize = fitted;
  }
  _settings = settings;
  _perCell = 1.f / settings.cellSize;
  const float cs = settings.cellSize;
  // The small addition keeps a quotient that rounds to just below a whole number from losing a
  // cell. A remainder at the far edge is left out: 10 m in cells of 0.3 m gives 33 columns,
  // covering 9.9 m. An empty rectangle still gets one cell.
  _cols = std::max(1, static_cast<int>(std::floor((settings.max.x - settings.min.x) / cs + 1e-4f)));
  _rows = std::max(1, static_cast<int>(std::floor((settings.max.z - settings.min.z) / cs + 1e-4f)));
  const std::size_t n = static_cast<std::size_t>(_cols) * static_cast<std::size_t>(_rows);
  _cover.assign(n, 0);
  _rowLines.Reset(_rows, _cols);
  _columnLines.Reset(_cols, _rows);
  // Opens every cell to match the zeroed cover counts. This has to precede the obstacles, since
  // Rasterise writes only the bits of cells whose state flips.
  for (int row = 0; row < _rows; ++row)
    for (int col = 0; col < _cols; ++col) {
      _rowLines.Set(row, col, true);
      _columnLines.Set(col, row, true);
    }
  _search.Reset(_cols, _rows);
  _cellPath.clear();
  _cellPath.reserve(n);
  _runEnds.clear();
  _runEnds.reserve(n);
  _flood.clear();
  _flood.reserve(n);
  _floodSeen.assign(n, 0);
  _floodStamp = 0;
  // Obstacles outlive a reset and are laid down again with the new cell size and agent radius.
  for (const Entry& e : _obstacles)
    if (e.alive && e.obstacle.enabled) Rasterise(e.obstacle, +1);
  // The changes just recorded obstacle by obstacle give way to one that spans the whole grid and
  // counts as both blocked and freed. The version is not restarted, so a path planned before the
  // reset still carries an older number.
  _changes.clear();
  Record({0, 0, 0, _cols - 1, _rows - 1, true, true});
}

void NavGrid::Record(NavGridChange change) {
  change.version = ++_version;
  // Nobody took the changes for long (a grid without walkers): one change holds them all.
  constexpr std::size_t kMaxChanges = 64;
  if (_changes.size() >= kMaxChanges) {
    // The merged change starts from the newest one and so keeps its version, while its rectangle
    // grows to hold all the others.
    NavGridChange all = change;
    for (const NavGridChange& c : _changes) {
      all.col0 = std::min(all.col0, c.col0);
      all.row0 = std::min(all.row0, c.row0);
      all.col1 = std::max(all.col1, c.col1);
      all.row1 = std::max(all.row1, c.row1);
      all.blocked = all.blocked || c.blocked;
      all.freed = all.freed || c.freed;
    }
    _changes.clear();
    change = all;
  }
  _changes.push_back(change);
}

void NavGrid::CellRect(const NavGridChange& change, float& minX, float& minZ, float& maxX, float& maxZ) const {
  const float cs = _settings.cellSize;
  minX = _settings.min.x + static_cast<float>(change.col0) * cs;
  minZ = _settings.min.z + static_cast<float>(change.row0) * cs;
  // The last column and row belong to the change, hence the + 1: columns 2 to 3 of 0.5 m cells,
  // with the grid starting at 0, span 1 to 2 m.
  maxX = _settings.min.x + static_cast<float>(change.col1 + 1) * cs;
  maxZ = _settings.min.z + static_cast<float>(change.row1 + 1) * cs;
}

ObstacleId NavGrid::AddObstacle(const NavObstacle& obstacle) {
  const ObstacleId id = _nextId++;
  _obstacles.push_back({obstacle, id, true});
  // A disabled obstacle is stored but adds nothing to the cover counts until it is enabled.
  if (obstacle.enabled) Rasterise(obstacle, +1);
  return id;
}

bool NavGrid::SetObstacleEnabled(ObstacleId id, bool enabled) {
  for (Entry& e : _obstacles) {
    if (e.id != id || !e.alive) continue;
    // Only a real switch may touch the counts: enabling twice would add 2, and a single disable
    // would then leave the cells blocked.
    if (e.obstacle.enabled != enabled) {
      e.obstacle.enabled = enabled;
      Rasterise(e.obstacle, enabled ? +1 : -1);
    }
    return true;
  }
  return false;
}

bool NavGrid::RemoveObstacle(ObstacleId id) {
  for (auto it = _obstacles.begin(); it != _obstacles.end(); ++it) {
    if (it->id != id || !it->alive) continue;
    // A disabled obstacle has already taken its count back. Subtracting again would wrap an
    // unsigned count of 0 to 65535 and block the cell.
    if (it->obstacle.enabled) Rasterise(it->obstacle, -1);
    _obstacles.erase(it);
    return true;
  }
  return false;
}

// The pointer leads into the grid's own list, so adding or removing an obstacle may invalidate it.
const NavObstacle* NavGrid::FindObstacle(ObstacleId id) const {
  for (const Entry& e : _obstacles)
    if (e.id == id && e.alive) return &e.obstacle;
  return nullptr;
}

bool NavGrid::CellOf(Vec3 p, int& col, int& row) const {
  // Cut toward zero is the floor here: negatives are refused first.
  const float fx = (p.x - _settings.min.x) * _perCell, fz = (p.z - _settings.min.z) * _perCell;
  // The far edges are exclusive, so a point exactly on them has no cell. NaN fails the comparisons
  // and is refused before the casts.
  if (!(fx >= 0 && fz >= 0 && fx < static_cast<float>(_cols) && fz < static_cast<float>(_rows))) return false;
  col = static_cast<int>(fx);
  row = static_cast<int>(fz);
  return true;
}

Vec3 NavGrid::CellCenter(int col, int row) const {
  const float cs = _settings.cellSize;
  return {_settings.min.x + (static_cast<float>(col) + 0.5f) * cs, GroundHeight(),
          _settings.min.z + (static_cast<float>(row) + 0.5f) * cs};
}

bool NavGrid::CellTouches(const NavObstacle& o, int col, int row) const {
  const float h = _settings.cellSize * 0.5f;
  const float inflate = _settings.agentRadius;
  const Vec3 c = CellCenter(col, row);
  if (o.shape == ObstacleShape::Circle) {
    // Tests the point of the cell square nearest to the circle's centre. The comparison is strict,
    // so touching does not block: a square starting 2 m away stays open for a radius of 1.5 plus
    // an agent radius of 0.5.
    float px = std::clamp(o.center.x, c.x - h, c.x + h), pz = std::clamp(o.center.z, c.z - h, c.z + h);
    float dx = px - o.center.x, dz = pz - o.center.z, r = o.radius + inflate;
    return dx * dx + dz * dz < r * r;
  }
  // Separating axes of the cell square and the inflated box.
  float ux, uz, vx, vz;
  BoxAxes(o.yawDegrees, ux, uz, vx, vz);
  // The box grows by the agent radius along both its axes and keeps square corners, so the
  // clearance at a corner is larger than along a side.
  const float ex = o.halfExtents.x + inflate, ez = o.halfExtents.z + inflate;
  const float dx = c.x - o.center.x, dz = c.z - o.center.z;
  // World x and z axes.
  if (std::fabs(dx) >= h + ex * std::fabs(ux) + ez * std::fabs(vx)) return false;
  // Each test compares the distance of the centres along an axis with the summed half widths of
  // both shapes there. One axis with a gap is enough to prove them apart.
  if (std::fabs(dz) >= h + ex * std::fabs(uz) + ez * std::fabs(vz)) return false;
  // Box axes.
  if (std::fabs(dx * ux + dz * uz) >= ex + h * (std::fabs(ux) + std::fabs(uz))) return false;
  if (std::fabs(dx * vx + dz * vz) >= ez + h * (std::fabs(vx) + std::fabs(vz))) return false;
  return true;
}

// Adds `delta` to the cover count of each touched cell; a count is the number of enabled obstacles
// over that cell. Only going from or to 0 flips walkability: with two overlapping obstacles 0 to 1
// blocks, 1 to 2 and 2 to 1 change nothing, and 1 to 0 frees. A removal must use the same shape
// and settings as its addition, or the counts no longer cancel out.
void NavGrid::Rasterise(const NavObstacle& o, int delta) {
  float reach = _settings.agentRadius;
  if (o.shape == ObstacleShape::Circle) {
    reach += o.radius;
  } else {
    // Half the diagonal bounds the box at whatever yaw it has.
    reach += std::sqrt(o.halfExtents.x * o.halfExtents.x + o.halfExtents.z * o.halfExtents.z);
  }
  const float cs = _settings.cellSize;
  // The extra cell on each side absorbs rounding, and CellTouches makes the real decision. For an
  // obstacle wholly off the grid the ranges end up empty after clamping.
  int c0 = static_cast<int>(std::floor((o.center.x - reach - _settings.min.x) / cs)) - 1;
  int c1 = static_cast<int>(std::floor((o.center.x + reach - _settings.min.x) / cs)) + 1;
  int r0 = static_cast<int>(std::floor((o.center.z - reach - _settings.min.z) / cs)) - 1;
  int r1 = static_cast<int>(std::floor((o.center.z + reach - _settings.min.z) / cs)) + 1;
  c0 = std::max(c0, 0);
  r0 = std::max(r0, 0);
  c1 = std::min(c1, _cols - 1);
  r1 = std::min(r1, _rows - 1);
  // Starts as an inverted rectangle, so the first flipped cell sets all four bounds.
  NavGridChange change{0, _cols, _rows, -1, -1, false, false};
  for (int row = r0; row <= r1; ++row)
    for (int col = c0; col <= c1; ++col)
      if (CellTouches(o, col, row)) {
        auto& cover = _cover[static_cast<std::size_t>(Index(col, row))];
        const bool was = cover == 0;
        cover = static_cast<std::uint16_t>(static_cast<int>(cover) + delta);
        const bool now = cover == 0;
        if (was == now) continue;
        // Both bit sets must follow the cover count, or scans along rows and columns would
        // disagree with IsCellWalkable.
        _rowLines.Set(row, col, now);
        _columnLines.Set(col, row, now);
        change.col0 = std::min(change.col0, col);
        change.row0 = std::min(change.row0, row);
        change.col1 = std::max(change.col1, col);
        change.row1 = std::max(change.row1, row);
        (now ? change.freed : change.blocked) = true;
      }
  // Without a flipped cell the version stays put, so nothing looks changed to holders of a path.
  if (change.blocked || change.freed) Record(change);
}

bool NavGrid::IsCellWalkable(int col, int row) const {
  if (col < 0 || row < 0 || col >= _cols || row >= _rows) return false;
  return _cover[static_cast<std::size_t>(Index(col, row))] == 0;
}

bool NavGrid::IsWalkable(Vec3 point) const {
  int col, row;
  return CellOf(point, col, row) && IsCellWalkable(col, row);
}

bool NavGrid::SamplePosition(Vec3 point, float maxDistance, Vec3& result) const {
  if (IsWalkable(point)) {
    result = {point.x, GroundHeight(), point.z};
    return true;
  }
  if (!(maxDistance >= 0)) return false;
  const float cs = _settings.cellSize;
  // Callers pass the largest float for "anywhere"; capping it at width plus depth keeps the casts
  // to int below within range.
  const float reach = std::min(maxDistance, (_settings.max.x - _settings.min.x) + (_settings.max.z - _settings.min.z));
  const int c0 = std::max(0, static_cast<int>(std::floor((point.x - reach - _settings.min.x) / cs)));
  const int c1 = std::min(_cols - 1, static_cast<int>(std::floor((point.x + reach - _settings.min.x) / cs)));
  const int r0 = std::max(0, static_cast<int>(std::floor((point.z - reach - _settings.min.z) / cs)));
  const int r1 = std::min(_rows - 1, static_cast<int>(std::floor((point.z + reach - _settings.min.z) / cs)));
  if (c0 > c1 || r0 > r1) return false;
  // Rings of cells round the point's cell (held just outside the rectangle when the point is
  // beyond it): a cell of ring k is at least (k - 1) cells from the point, so once the best is
  // nearer than that no later ring can win. Ties go to the lower cell index.
  const float fx = std::floor((point.x - _settings.min.x) / cs), fz = std::floor((point.z - _settings.min.z) / cs);
  const int pc = static_cast<int>(std::clamp(fx, static_cast<float>(c0 - 1), static_cast<float>(c1 + 1)));
  const int pr = static_cast<int>(std::clamp(fz, static_cast<float>(r0 - 1), static_cast<float>(r1 + 1)));
  // Points are kept a hair inside their cell so they stay in it after rounding.
  const float inset = cs * 1e-3f, h = cs * 0.5f - inset;
  float best = std::numeric_limits<float>::infinity();
  int bestIndex = -1;
  Vec3 bestPoint;
  // Takes the spot of a walkable cell that is nearest to the point and keeps it if it beats the
  // best so far. Distances stay squared until the end.
  auto visit = [&](int col, int row) {
    if (col < c0 || col > c1 || row < r0 || row > r1 || !IsCellWalkable(col, row)) return;
    const Vec3 c = CellCenter(col, row);
    const Vec3 q{std::clamp(point.x, c.x - h, c.x + h), GroundHeight(), std::clamp(point.z, c.z - h, c.z + h)};
    const float dx = q.x - point.x, dz = q.z - point.z, d = dx * dx + dz * dz;
    const int index = Index(col, row);
    if (d < best || (d == best && index < bestIndex)) {
      best = d;
      bestIndex = index;
      bestPoint = q;
    }
  };
  // The number of the ring that reaches the farthest side of the search rectangle.
  const int rings = std::max({pc - c0, c1 - pc, pr - r0, r1 - pr});
  for (int k = 0; k <= rings; ++k) {
    const float gap = static_cast<float>(k - 1) * cs;
    // With 0.5 m cells and a best of 0.3 m, ring 2 has a gap of 0.5 and 0.25 > 0.09 ends the
    // search. Rings 0 and 1 have no positive gap and are not skipped.
    if (bestIndex >= 0 && gap > 0 && gap * gap > best) break;
    if (k == 0) {
      visit(pc, pr);
      continue;
    }
    for (int col = std::max(c0, pc - k); col <= std::min(c1, pc + k); ++col) {
      visit(col, pr - k);
      visit(col, pr + k);
    }
    // The sides leave out the corners, which the two rows above have already visited.
    for (int row = std::max(r0, pr - k + 1); row <= std::min(r1, pr + k - 1); ++row) {
      visit(pc - k, row);
      visit(pc + k, row);
    }
  }
  // The search rectangle has corners farther away than maxDistance, so the true distance is
  // checked last.
  if (bestIndex < 0 || std::sqrt(best) > maxDistance) return false;
  result = bestPoint;
  return true;
}

// Walks cell by cell from `a` to `b`, each time crossing whichever cell edge comes first along the
// segment, and fails at the first blocked cell. Points outside the grid have no line of sight; two
// points in one open cell do.
bool NavGrid::LineOfSight(Vec3 a, Vec3 b) const {
  int col, row, endCol, endRow;
  if (!CellOf(a, col, row) || !CellOf(b, endCol, endRow)) return false;
  // Cells are read by index; a walk that rounding takes out of the box of the two cells (so
  // perhaps out of the grid) is refused.
  const int colLo = std::min(col, endCol), colHi = std::max(col, endCol);
  const int rowLo = std::min(row, endRow), rowHi = std::max(row, endRow);
  const std::uint16_t* cover = _cover.data();
  int index = Index(col, row);
  if (cover[index] != 0) return false;
  const float cs = _settings.cellSize;
  const float dx = b.x - a.x, dz = b.z - a.z;
  const int stepX = dx > 0 ? 1 : (dx < 0 ? -1 : 0), stepZ = dz > 0 ? 1 : (dz < 0 ? -1 : 0);
  const int stepRow = stepZ * _cols;
  const float inf = std::numeric_limits<float>::infinity();
  // Parametric distance (0..1 along the segment) to the next vertical and horizontal cell edge.
  auto nextEdge = [&](float origin, float d, float minEdge, int cell, int step) {
    // Infinity makes the other axis win each comparison when the segment does not move along this
    // one.
    if (step == 0) return inf;
    float edge = minEdge + static_cast<float>(cell + (step > 0 ? 1 : 0)) * cs;
    return (edge - origin) / d;
  };
  float tMaxX = nextEdge(a.x, dx, _settings.min.x, col, stepX);
  float tMaxZ = nextEdge(a.z, dz, _settings.min.z, row, stepZ);
  // The share of the segment that crosses one cell: 0.5 m cells and a dx of 2 give 0.25.
  const float tDeltaX = stepX ? cs / std::fabs(dx) : inf, tDeltaZ = stepZ ? cs / std::fabs(dz) : inf;
  const int maxSteps = _cols + _rows + 4;
  for (int i = 0; i < maxSteps && (col != endCol || row != endRow); ++i) {
    // The segment ends before the next edge: `b` is on this cell's boundary, shared with its own
    // cell (closed cell squares keep the clearance, so both being open is enough).
    if (std::min(tMaxX, tMaxZ) >= 1.f - 1e-6f) return cover[Index(endCol, endRow)] == 0;
    if (std::fabs(tMaxX - tMaxZ) < 1e-6f) {
      // Through a cell corner: both cells beside it must be open (no squeezing between blocks).
      if (col + stepX < colLo || col + stepX > colHi || row + stepZ < rowLo || row + stepZ > rowHi) return false;
      // Reached only after the box test, which keeps both side cells inside the grid.
      if (cover[index + stepX] != 0 || cover[index + stepRow] != 0) return false;
      col += stepX;
      row += stepZ;
      index += stepX + stepRow;
      tMaxX += tDeltaX;
      tMaxZ += tDeltaZ;
    } else if (tMaxX < tMaxZ) {
      col += stepX;
      index += stepX;
      tMaxX += tDeltaX;
    } else {
      row += stepZ;
      index += stepRow;
      tMaxZ += tDeltaZ;
    }
    // The order matters: the box test has to pass before `index` may be used to read the cover.
    if (col < colLo || col > colHi || row < rowLo || row > rowHi || cover[index] != 0) return false;
  }
  return col == endCol && row == endRow;
}

Vec3 NavGrid::Slide(Vec3 from, Vec3 offset) const {
  Vec3 p{from.x, GroundHeight(), from.z};
  // A start off the surface is first moved to the nearest walkable point, which becomes part of
  // the displacement. If none is found, p is still the start at ground height.
  if (!IsWalkable(p) && !SamplePosition(p, std::numeric_limits<float>::max(), p)) return p;
  const float length = std::sqrt(offset.x * offset.x + offset.z * offset.z);
  if (!(length > 0)) return p;
  // Steps stay under half a cell so that none leaps over a blocked one: 1 m over 0.5 m cells gives
  // 4.44, so 5 steps of 0.2 m.
  const int steps = static_cast<int>(std::ceil(length / (_settings.cellSize * 0.45f)));
  const float sx = offset.x / static_cast<float>(steps), sz = offset.z / static_cast<float>(steps);
  // p is captured by reference, so each test starts from the latest position. The line of sight
  // also refuses a diagonal step between blocked cells, which the end cell alone would not show.
  auto open = [&](Vec3 q) { return IsWalkable(q) && LineOfSight(p, q); };
  for (int i = 0; i < steps; ++i) {
    // The full step is tried first, then its x part, then its z part. Sliding drops the other part
    // for this step only; the next one tries both again.
    const Vec3 both{p.x + sx, p.y, p.z + sz}, alongX{p.x + sx, p.y, p.z}, alongZ{p.x, p.y, p.z + sz};
    if (open(both)) {
      p = both;
    } else if (sx != 0 && open(alongX)) {
      p = alongX;
    } else if (sz != 0 && open(alongZ)) {
      p = alongZ;
    } else {
      break;  // a blocked corner: nothing left to slide along
    }
  }
  return p;
}

float NavGrid::PathLength(const std::vector<Vec3>& corners) {
  float total = 0;
  // Starts at 1 because each corner adds the leg from the one before it; an empty list or a single
  // corner gives 0.
  for (std::size_t i = 1; i < corners.size(); ++i) {
    float dx = corners[i].x - corners[i - 1].x, dz = corners[i].z - corners[i - 1].z;
    total += std::sqrt(dx * dx + dz * dz);
  }
  return total;
}

}  // namespace engine::navigation
