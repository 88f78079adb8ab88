#pragma once
// The walkable surface of a level: a grid of square cells over the XZ plane at one ground height.
// A cell is walkable when it lies inside the ground rectangle and its square touches no enabled
// obstacle inflated by the agent radius (circles grow by the radius, boxes by the radius on each
// half extent). So every point of a walkable cell is at least `agentRadius` clear of every enabled
// obstacle, and any segment whose cells are all walkable (LineOfSight) is clear too.
//
// Obstacles keep a per-cell cover count: enabling adds one over the cells an obstacle covers,
// disabling or removing takes one away, so switching a mined-out deposit off costs its own area.
//
// FindPath (nav_path.cpp): A* over cell centres, 8 neighbours, a diagonal only when both cells
// beside it are walkable (no corner cutting), octile costs; ties go to the lower estimate to the
// goal, then to the lower cell index, so a query always gives the same path. The cell path is
// then pulled taut: from each corner, the farthest later point in line of sight becomes the next
// corner. Unreachable goals: see FindPath.
#include <cstdint>
#include <vector>

#include "platform/math/vec.h"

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

class NavGrid {
 public:
  explicit NavGrid(NavGridSettings settings = {});

  // Changes the ground and cell size; obstacles are kept and rasterised again.
  void Reset(NavGridSettings settings);
  [[nodiscard]] const NavGridSettings& Settings() const { return _settings; }
  [[nodiscard]] int Columns() const { return _cols; }
  [[nodiscard]] int Rows() const { return _rows; }
  // Goes up by one whenever walkability changes (agents re-plan on it).
  [[nodiscard]] std::uint64_t Version() const { return _version; }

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
  [[nodiscard]] bool NearestWalkableCell(Vec3 p, int& col, int& row) const;

  NavGridSettings _settings;
  int _cols = 0;
  int _rows = 0;
  std::vector<std::uint16_t> _cover;  // enabled obstacles touching each cell
  std::vector<Entry> _obstacles;      // in id order
  ObstacleId _nextId = 1;
  std::uint64_t _version = 0;

  // A* scratch, sized with the grid so queries do not allocate (beyond the caller's corners).
  struct Node {
    float f, h;
    int cell;
  };
  mutable std::vector<float> _g;
  mutable std::vector<int> _parent;
  mutable std::vector<std::uint32_t> _seen;    // stamp: cell touched by the current query
  mutable std::vector<std::uint32_t> _closed;  // stamp: cell expanded by the current query
  mutable std::vector<Node> _open;
  mutable std::vector<Vec3> _cellPath;
  mutable std::uint32_t _stamp = 0;
};

}  // namespace engine::navigation
