#pragma once
// Jump point search over the grid's cells: 8 neighbours, a diagonal step only when both cells
// beside it are walkable (no corner cutting), octile costs. It finds paths exactly as short as
// A* over every cell does, but expands only the cells where a shortest path may have to turn
// (jump points); the straight runs between them are scanned on the bit lines, 64 cells at a time.
// - Costs are whole thousandths of a cell (straight 1000, diagonal 1414), exact in a float.
// - Ties in the open list go to the cell nearer the straight line from start to goal (of equally
//   short grid paths, the one that pulls tautest), then to the lower estimate, then to the lower
//   index, so a query always gives the same path.
// - The scratch is sized with the grid, so a query does not allocate.
#include <cstdint>
#include <vector>

#include "platform/navigation/nav_bit_lines.h"

namespace engine::navigation {

class NavJumpSearch {
 public:
  void Reset(int cols, int rows);
  // A shortest path from `start` to `goal` (cell indices, row * cols + col, both walkable); false
  // when `goal` cannot be reached. `rows` has a line per row, `columns` one per column.
  bool Search(const NavBitLines& rows, const NavBitLines& columns, int start, int goal);
  // After a Search that reached its goal: the jump point before `cell` on the path (-1 at the
  // start). The path runs straight or diagonally between one jump point and the next.
  [[nodiscard]] int Parent(int cell) const { return _parent[static_cast<std::size_t>(cell)]; }

 private:
  struct Node {
    float f;
    float h;
    float off;  // distance from the start-goal line, in cells times the line's length
    int cell;
  };
  // Worse-first order for the heap (see the top for the ties).
  [[nodiscard]] static bool Worse(const Node& a, const Node& b);
  // The jump point reached going from (col, row), which the search has just stepped onto, in
  // direction (dc, dr); -1 when there is none.
  [[nodiscard]] int Jump(int col, int row, int dc, int dr) const;
  // A step from (col, row) in (dc, dr), then the jump from there, pushed as a successor.
  void Try(int col, int row, int dc, int dr);
  [[nodiscard]] bool Open(int col, int row) const { return _rows->Get(row, col); }

  int _cols = 0;
  const NavBitLines* _rows = nullptr;
  const NavBitLines* _columns = nullptr;
  int _start = 0;
  int _goalCol = 0;
  int _goalRow = 0;
  int _current = 0;

  std::vector<float> _g;
  std::vector<int> _parent;
  std::vector<std::uint32_t> _seen;    // stamp: cell touched by the current query
  std::vector<std::uint32_t> _closed;  // stamp: cell expanded by the current query
  std::vector<Node> _open;
  std::uint32_t _stamp = 0;
};

}  // namespace engine::navigation
