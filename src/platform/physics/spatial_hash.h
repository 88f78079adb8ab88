#pragma once
// The broad phase: a spatial hash of axis-aligned boxes on a uniform grid.
// - Boxes are active (they belong to a moving body) or static. Each cell keeps its active and its
//   static boxes apart, and pairs are only formed with an active box in them, so two static boxes
//   are never even compared.
// - A pair sharing several cells is only reported from the first cell they share (the lowest
//   corner of the overlap of their cell ranges), so each pair comes exactly once.
// - A box covering more than kMaxCells cells (a ground, a big zone) is kept out of the grid and
//   compared with every box, so one huge collider cannot fill thousands of cells every step.
// - Rebuilt from scratch on every physics step; buffers keep their capacity, so a step at a steady
//   collider count allocates nothing.
// - Cell coordinates are packed exactly into the key (21 bits an axis, clamped), so two cells
//   never share a key; the table is open addressing with linear probing and Fibonacci hashing.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/physics/shapes.h"

namespace engine::physics {

class SpatialHash {
 public:
  static constexpr int kMaxCells = 64;

  // Forgets every box; `cellSize` is in world units.
  void Reset(float cellSize);
  // Adds box number Count() (boxes are numbered 0, 1, 2... in order of insertion).
  void Insert(const Aabb& box, bool active);
  // Builds the cells once all boxes are in.
  void Build();

  // Calls f(i, j), i < j, once for every pair of boxes with overlapping bounds of which at least
  // one is active. The order of the calls is not specified.
  template <class F>
  void ForEachPair(F&& f) const;

  [[nodiscard]] std::size_t Count() const { return _boxes.size(); }

 private:
  struct Cell {
    int x, y, z;
  };
  struct Range {
    Cell lo, hi;
    bool oversized;
    bool active;
  };
  struct Entry {
    std::uint32_t id;
    std::int32_t next;
  };
  struct CellLists {
    Cell cell;
    std::int32_t active;  // first entry of each list, -1 when empty
    std::int32_t fixed;
  };

  [[nodiscard]] static std::uint64_t Key(int x, int y, int z);
  [[nodiscard]] int CellOf(float v) const;
  // Fibonacci hashing: the top bits of the product depend on every bit of the key.
  [[nodiscard]] std::uint64_t Hash(std::uint64_t key) const { return (key * 0x9E3779B97F4A7C15ull) >> _shift; }
  // Called for i and j met in `cell`; reports the pair from the first cell they share only.
  template <class F>
  void Meet(std::uint32_t i, std::uint32_t j, const Cell& cell, F& f) const;

  float _cellSize = 4;
  float _inverseCell = 0.25f;
  std::vector<Aabb> _boxes;
  std::vector<Range> _ranges;
  std::vector<std::uint32_t> _oversized;
  std::vector<Entry> _entries;
  // The table: a slot is in use when its stamp is this build's, so nothing is cleared per step.
  std::vector<std::uint64_t> _keys;
  std::vector<std::uint32_t> _stamps;
  std::vector<std::uint32_t> _listOf;  // slot -> index into _lists
  std::uint32_t _stamp = 0;
  std::vector<CellLists> _lists;  // occupied cells, in the order they were first used
  int _shift = 60;
};

template <class F>
void SpatialHash::Meet(std::uint32_t i, std::uint32_t j, const Cell& cell, F& f) const {
  const Range& a = _ranges[i];
  const Range& b = _ranges[j];
  if (cell.x != std::max(a.lo.x, b.lo.x) || cell.y != std::max(a.lo.y, b.lo.y) || cell.z != std::max(a.lo.z, b.lo.z))
    return;
  if (_boxes[i].Overlaps(_boxes[j])) f(std::min(i, j), std::max(i, j));
}

template <class F>
void SpatialHash::ForEachPair(F&& f) const {
  for (const CellLists& lists : _lists) {
    for (std::int32_t a = lists.active; a >= 0; a = _entries[a].next) {
      std::uint32_t i = _entries[a].id;
      for (std::int32_t b = _entries[a].next; b >= 0; b = _entries[b].next) Meet(i, _entries[b].id, lists.cell, f);
      for (std::int32_t b = lists.fixed; b >= 0; b = _entries[b].next) Meet(i, _entries[b].id, lists.cell, f);
    }
  }
  for (std::uint32_t o : _oversized) {
    bool active = _ranges[o].active;
    for (std::uint32_t j = 0; j < _boxes.size(); ++j) {
      if (j == o || (_ranges[j].oversized && j < o)) continue;  // two oversized: met once, from the first
      if (!active && !_ranges[j].active) continue;
      if (_boxes[o].Overlaps(_boxes[j])) f(std::min(o, j), std::max(o, j));
    }
  }
}

}  // namespace engine::physics
