#pragma once
// The walkable surface of a level: a grid of square cells over the XZ plane at one ground height.
// A cell is walkable when it lies inside the ground rectangle and its square touches no enabled
// obstacle inflated by the agent radius (circles grow by the radius, boxes by the radius on each
// half extent). So every point of a walkable cell is at least `agentRadius` clear of every enabled
// obstacle, and any segment whose cells are all walkable (LineOfSight) is clear too.
//
// Obstacles keep a per-cell cover count: enabling adds one over the cells an obstacle covers,
// disabling or removing takes one away, so switching a mined-out deposit off costs its own area.
// Every change of walkability is also recorded (Changes) with the rectangle of cells it touched,
// so walkers can tell whether it concerns their path.
//
// FindPath (nav_path.cpp): the straight segment when it is in line of sight; otherwise a jump
// point search (nav_jump_search.h: the shortest 8-neighbour path without corner cutting, as A*
// over every cell would give), pulled taut: from each corner, the farthest later point of the
// cell path in line of sight becomes the next corner; corners that their neighbours see past
// are dropped, and each remaining corner slides toward the straight line between its
// neighbours for as long as both segments stay in sight. A path still over 2% longer than the
// straight line is searched from its end as well, and the shorter of the two kept (equally
// short cell paths may pass an obstacle on either side, and one side pulls tauter). A query
// always gives the same path. Unreachable goals: see FindPath.
#include <cstdint>
#include <vector>

#include "platform/math/vec.h"
#include "platform/navigation/nav_bit_lines.h"
#include "platform/navigation/nav_jump_search.h"

namespace engine::navigation {

struct NavGridSettings {
  Vec3 min{-30, 0, -40};  // ground rectangle; y is the ground height
  Vec3 max{30, 0, 40};
  float cellSize = 0.5f;
  float agentRadius = 0.5f;  // obstacles are inflated by this much
};

enum class ObstacleShape { Circle, Box };

struct NavObstacle {
  ObstacleShape shape = ObstacleShape::Circle;
  Vec3 center;
  float radius = 0;         // circle
  Vec3 halfExtents;         // box: x and z used
  float yawDegrees = 0;     // box: turn about +y
  bool enabled = true;

  static NavObstacle Circle(Vec3 center, float radius) {
    NavObstacle o;
    o.center = center;
    o.radius = radius;
    return o;
  }
  static NavObstacle Box(Vec3 center, Vec3 halfExtents, float yawDegrees) {
    NavObstacle o;
    o.shape = ObstacleShape::Box;
    o.center = center;
    o.halfExtents = halfExtents;
    o.yawDegrees = yawDegrees;
    return o;
  }
  // Distance on the XZ plane from `p` to the obstacle's shape (0 inside).
  [[nodiscard]] float DistanceTo(Vec3 p) const;
};

using ObstacleId = int;

// A change of walkability: every cell whose walkability changed lies in the rectangle of cells
// [col0, col1] x [row0, row1].
struct NavGridChange {
  std::uint64_t version;  // the grid's Version() once it was made
  int col0, row0, col1, row1;
  bool blocked;  // some cell there became blocked
  bool freed;    // some cell there became walkable
};

class NavGrid {
 public:
  explicit NavGrid(NavGridSettings settings = {});

  // Changes the ground and cell size; obstacles are kept and rasterised again.
  void Reset(NavGridSettings settings);
  [[nodiscard]] const NavGridSettings& Settings() const { return _settings; }
  [[nodiscard]] int Columns() const { return _cols; }
  [[nodiscard]] int Rows() const { return _rows; }
  // Goes up by one whenever walkability changes.
  [[nodiscard]] std::uint64_t Version() const { return _version; }
  // The changes since the last ForgetChanges, oldest first (a Reset is one change over the whole
  // ground; a long run of changes is merged into one over all of them).
  [[nodiscard]] const std::vector<NavGridChange>& Changes() const { return _changes; }
  void ForgetChanges() { _changes.clear(); }
  // The world rectangle (on the XZ plane) of a change's cells.
  void CellRect(const NavGridChange& change, float& minX, float& minZ, float& maxX, float& maxZ) const;

  // --- obstacles (ids are never reused)
  ObstacleId AddObstacle(const NavObstacle& obstacle);
  // False when there is no such obstacle.
  bool SetObstacleEnabled(ObstacleId id, bool enabled);
  bool RemoveObstacle(ObstacleId id);
  [[nodiscard]] const NavObstacle* FindObstacle(ObstacleId id) const;

  // --- surface
  [[nodiscard]] bool IsWalkable(Vec3 point) const;
  [[nodiscard]] bool IsCellWalkable(int col, int row) const;
  // The nearest walkable point within `maxDistance` (on the XZ plane, at ground height), the
  // point itself when it is walkable. False, `result` untouched, when there is none.
  [[nodiscard]] bool SamplePosition(Vec3 point, float maxDistance, Vec3& result) const;
  // True when every cell the segment from `a` to `b` crosses is walkable.
  [[nodiscard]] bool LineOfSight(Vec3 a, Vec3 b) const;

  // Where a move of `offset` from `from` ends when it may not leave the surface: a blocked step
  // keeps whichever of its x and z parts is free, so the mover slides along what is in the way.
  // Moves go in substeps under half a cell, so no cell is stepped over. A `from` off the surface
  // is first snapped onto it.
  [[nodiscard]] Vec3 Slide(Vec3 from, Vec3 offset) const;

  // --- paths
  // Corners from `from` to `to`, `from` first (snapped onto the surface, at any distance, when
  // it is off it). True when the path ends at `to` itself. False otherwise: when `to` is off the
  // surface the path ends at the nearest walkable point to it if that is reachable; when it is
  // out of reach, at the point of the reachable cell nearest to `to`. `corners` is cleared first
  // and left empty only when there is no walkable cell at all.
  bool FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const;
  // Length of a polyline on the XZ plane.
  [[nodiscard]] static float PathLength(const std::vector<Vec3>& corners);

  [[nodiscard]] float GroundHeight() const { return _settings.min.y; }

 private:
  struct Entry {
    NavObstacle obstacle;
    ObstacleId id;
    bool alive;
  };
  [[nodiscard]] int Index(int col, int row) const { return row * _cols + col; }
  [[nodiscard]] bool CellOf(Vec3 p, int& col, int& row) const;
  [[nodiscard]] Vec3 CellCenter(int col, int row) const;
  [[nodiscard]] bool CellTouches(const NavObstacle& o, int col, int row) const;
  void Rasterise(const NavObstacle& o, int delta);
  void Record(NavGridChange change);
  // The reachable cell whose centre is nearest to `to` (ties: the lower index), by a flood from
  // `start`.
  [[nodiscard]] int NearestReachableCell(int start, Vec3 to) const;
  // The cell path of the last search from `startCell` to `endCell`, with `start` and `end`
  // standing for their cells, pulled taut into `corners`.
  void PullTaut(int startCell, int endCell, Vec3 start, Vec3 end, std::vector<Vec3>& corners) const;
  [[nodiscard]] std::size_t FarthestInSight(std::size_t anchor) const;
  void DropCornersSeenPast(std::vector<Vec3>& corners) const;
  void SlideCornersInward(std::vector<Vec3>& corners) const;

  NavGridSettings _settings;
  float _perCell = 2;  // 1 / cellSize
  int _cols = 0;
  int _rows = 0;
  std::vector<std::uint16_t> _cover;  // enabled obstacles touching each cell
  NavBitLines _rowLines;              // walkability by row (bit = column)
  NavBitLines _columnLines;           // and by column (bit = row)
  std::vector<Entry> _obstacles;      // in id order
  ObstacleId _nextId = 1;
  std::uint64_t _version = 0;
  std::vector<NavGridChange> _changes;

  // Query scratch, sized with the grid so queries do not allocate (beyond the caller's corners).
  mutable NavJumpSearch _search;
  mutable std::vector<Vec3> _cellPath;  // the searched path, cell by cell
  mutable std::vector<std::size_t> _runEnds;  // where in _cellPath its straight runs end
  mutable std::vector<Vec3> _backCorners;     // the path searched from its end
  mutable std::vector<int> _flood;
  mutable std::vector<std::uint32_t> _floodSeen;
  mutable std::uint32_t _floodStamp = 0;
};

}  // namespace engine::navigation
