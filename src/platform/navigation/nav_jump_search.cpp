/*
 * Finds the path by expanding jump points over two bit-line views of the same walkable cells, one
 * by row and one by column. Search pops the best open node and calls Try for each direction worth
 * taking; Try steps one cell, lets Jump run on to the next turning point and pushes that with its
 * cost. Reset must size the arrays before the first Search. A mark in _seen or _closed counts only
 * while it equals _stamp, so starting a query normally clears nothing but the open list.
 */
#include "platform/navigation/nav_jump_search.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine::navigation {
namespace {

constexpr float kStraight = 1000.f;
constexpr float kDiagonal = 1414.f;

// Cost on an empty grid: the shorter offset goes diagonally, the rest straight. Offsets 5 and -2
// give 3 * 1000 + 2 * 1414 = 5828. Obstacles can only lengthen a path, so this never
// overestimates.
float Octile(int dc, int dr) {
  dc = std::abs(dc);
  dr = std::abs(dr);
  return kStraight * static_cast<float>(std::max(dc, dr) - std::min(dc, dr)) +
         kDiagonal * static_cast<float>(std::min(dc, dr));
}

int Sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

// Stands in for "less than" in the std heap calls, which keep the greatest element in front;
// calling the worse node smaller brings the best one there.
bool NavJumpSearch::Worse(const Node& a, const Node& b) {
  if (a.f != b.f) return a.f > b.f;
  if (a.off != b.off) return a.off > b.off;
  if (a.h != b.h) return a.h > b.h;
  return a.cell > b.cell;
}

void NavJumpSearch::Reset(int cols, int rows) {
  _cols = cols;
  const std::size_t n = static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows);
  _g.assign(n, 0.f);
  _parent.assign(n, -1);
  _seen.assign(n, 0);
  _closed.assign(n, 0);
  _open.clear();
  _open.reserve(n);
  _stamp = 0;
}

int NavJumpSearch::Jump(int col, int row, int dc, int dr) const {
  if (dc == 0) {
    // The goal is passed only when it lies on this column, since a straight run could not meet it
    // otherwise; -1 stands for no goal.
    const int r = _columns->Jump(col, row, dr, col == _goalCol ? _goalRow : -1);
    return r < 0 ? -1 : r * _cols + col;
  }
  if (dr == 0) {
    const int c = _rows->Jump(row, col, dc, row == _goalRow ? _goalCol : -1);
    return c < 0 ? -1 : row * _cols + c;
  }
  // Diagonal: a cell is a jump point when it is the goal or a straight jump from it finds one.
  for (;;) {
    if (col == _goalCol && row == _goalRow) return row * _cols + col;
    // The path would have to turn here to follow the straight run, so this cell is returned and
    // not the one the probe found.
    if ((Open(col + dc, row) && Jump(col + dc, row, dc, 0) >= 0) || (Open(col, row + dr) && Jump(col, row + dr, 0, dr) >= 0))
      return row * _cols + col;
    if (!Open(col + dc, row) || !Open(col, row + dr) || !Open(col + dc, row + dr)) return -1;
    col += dc;
    row += dr;
  }
}

void NavJumpSearch::Try(int col, int row, int dc, int dr) {
  const int nc = col + dc, nr = row + dr;
  if (!Open(nc, nr) || (dc != 0 && dr != 0 && (!Open(nc, row) || !Open(col, nr)))) return;
  const int next = Jump(nc, nr, dc, dr);
  if (next < 0) return;
  const auto u = static_cast<std::size_t>(next);
  if (_closed[u] == _stamp) return;
  const int jc = next % _cols, jr = next / _cols;
  // The run is purely straight or purely diagonal, so the larger offset is the step count: (2,3)
  // to (5,6) is 3 steps, costing 4242.
  const int steps = std::max(std::abs(jc - col), std::abs(jr - row));
  const float g = _g[static_cast<std::size_t>(_current)] + static_cast<float>(steps) * (dc != 0 && dr != 0 ? kDiagonal : kStraight);
  // On equal cost the first parent found stays, so the result rests on the fixed order in which
  // directions are tried.
  if (_seen[u] == _stamp && g >= _g[u]) return;
  _seen[u] = _stamp;
  _g[u] = g;
  _parent[u] = _current;
  const float h = Octile(_goalCol - jc, _goalRow - jr);
  const int sc = _start % _cols, sr = _start / _cols;
  // The cross product is left undivided by the line's length, which is the same for the whole
  // query. With start (0,0), goal (4,2) and cell (2,0) it is |4 * 0 - 2 * 2| = 4.
  const float off = std::fabs(static_cast<float>((_goalCol - sc) * (jr - sr) - (_goalRow - sr) * (jc - sc)));
  // A cell reached more cheaply is pushed again; its older entry stays in the heap until Search
  // pops it and finds the cell closed.
  _open.push_back({g + h, h, off, next});
  std::push_heap(_open.begin(), _open.end(), Worse);
}

bool NavJumpSearch::Search(const NavBitLines& rows, const NavBitLines& columns, int start, int goal) {
  _rows = &rows;
  _columns = &columns;
  _start = start;
  _goalCol = goal % _cols;
  _goalRow = goal / _cols;
  if (++_stamp == 0) {  // stamps wrapped: forget every old mark
    std::fill(_seen.begin(), _seen.end(), 0u);
    std::fill(_closed.begin(), _closed.end(), 0u);
    _stamp = 1;
  }
  _open.clear();
  const auto su = static_cast<std::size_t>(start);
  _g[su] = 0;
  _parent[su] = -1;
  _seen[su] = _stamp;
  const float h0 = Octile(_goalCol - start % _cols, _goalRow - start / _cols);
  _open.push_back({h0, h0, 0.f, start});

  while (!_open.empty()) {
    std::pop_heap(_open.begin(), _open.end(), Worse);
    const Node node = _open.back();
    _open.pop_back();
    const auto nu = static_cast<std::size_t>(node.cell);
    if (_closed[nu] == _stamp) continue;  // a stale duplicate
    _closed[nu] = _stamp;
    // Tested on popping and not on pushing, because a cheaper way to the goal may still be waiting
    // in the open list.
    if (node.cell == goal) return true;
    _current = node.cell;
    const int col = node.cell % _cols, row = node.cell / _cols;
    const int parent = _parent[nu];
    if (parent < 0) {
      for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc)
          if (dc != 0 || dr != 0) Try(col, row, dc, dr);
      continue;
    }
    // Only the directions a shortest path through here may take, given where it came from.
    const int dc = Sign(col - parent % _cols), dr = Sign(row - parent / _cols);
    if (dc != 0 && dr != 0) {
      Try(col, row, dc, 0);
      Try(col, row, 0, dr);
      Try(col, row, dc, dr);
    } else if (dc != 0) {
      Try(col, row, dc, 0);
      // Going +col through (5,5), side +1 opens when (5,6) is walkable and (4,6) is not. The
      // diagonal from (4,5) would cut that corner, so (5,6) has to be reached through here.
      for (int side : {1, -1})
        if (Open(col, row + side) && !Open(col - dc, row + side)) {  // the side opens here
          Try(col, row, 0, side);
          Try(col, row, dc, side);
        }
    } else {
      Try(col, row, 0, dr);
      for (int side : {1, -1})
        if (Open(col + side, row) && !Open(col + side, row - dr)) {
          Try(col, row, side, 0);
          Try(col, row, side, dr);
        }
    }
  }
  return false;
}

}  // namespace engine::navigation
