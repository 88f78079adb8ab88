#pragma once
// The broad phase: a spatial hash of axis-aligned boxes on a uniform grid.
// - Each box is entered in every cell it covers; a query visits the cells of its own box, so each
//   other box whose bounds overlap is reported exactly once: a pair sharing several cells is only
//   reported from the first cell they share (the lowest corner of the overlap of their cell
//   ranges).
// - A box covering more than kMaxCells cells (a ground, a big zone) is kept aside and checked
//   against every query, so one huge collider cannot fill thousands of cells every step.
// - Rebuilt from scratch on every physics step; buffers keep their capacity, so a step at a steady
//   collider count allocates nothing.
// - Cell coordinates are packed exactly into the key (21 bits an axis, clamped), so two cells
//   never share a key; the table itself is open addressing with linear probing.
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
  // Adds box number `id` (ids are 0, 1, 2... in order of insertion).
  void Insert(const Aabb& box);
  // Builds the lookup table once all boxes are in.
  void Build();

  // Calls f(j) once for every other box j whose bounds overlap box `i`.
  template <class F>
  void Query(std::uint32_t i, F&& f) const;

  [[nodiscard]] std::size_t Count() const { return _boxes.size(); }

 private:
  struct Cell {
    int x, y, z;
  };
  struct Range {
    Cell lo, hi;
    bool oversized;
  };
  struct Entry {
    std::uint32_t id;
    std::int32_t next;
  };

  [[nodiscard]] static std::uint64_t Key(int x, int y, int z);
  [[nodiscard]] int CellOf(float v) const;
  [[nodiscard]] std::int32_t Head(std::uint64_t key) const;

  float _cellSize = 4;
  float _inverseCell = 0.25f;
  std::vector<Aabb> _boxes;
  std::vector<Range> _ranges;
  std::vector<std::uint32_t> _oversized;
  std::vector<Entry> _entries;
  std::vector<std::uint64_t> _keys;  // slot -> cell key
  std::vector<std::int32_t> _heads;  // slot -> first entry, -1 when empty
  std::uint64_t _mask = 0;
};

template <class F>
void SpatialHash::Query(std::uint32_t i, F&& f) const {
  const Range& r = _ranges[i];
  const Aabb& box = _boxes[i];
  if (r.oversized) {
    for (std::uint32_t j = 0; j < _boxes.size(); ++j)
      if (j != i && box.Overlaps(_boxes[j])) f(j);
    return;
  }
  for (int x = r.lo.x; x <= r.hi.x; ++x)
    for (int y = r.lo.y; y <= r.hi.y; ++y)
      for (int z = r.lo.z; z <= r.hi.z; ++z)
        for (std::int32_t e = Head(Key(x, y, z)); e >= 0; e = _entries[e].next) {
          std::uint32_t j = _entries[e].id;
          if (j == i) continue;
          const Range& o = _ranges[j];
          // Only from the first cell the two ranges share.
          if (x != std::max(r.lo.x, o.lo.x) || y != std::max(r.lo.y, o.lo.y) || z != std::max(r.lo.z, o.lo.z)) continue;
          if (box.Overlaps(_boxes[j])) f(j);
        }
  for (std::uint32_t j : _oversized)
    if (j != i && box.Overlaps(_boxes[j])) f(j);
}

}  // namespace engine::physics
