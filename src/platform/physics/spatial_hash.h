#pragma once
// The broad phase: a spatial hash of axis-aligned boxes on a uniform grid.
// - Boxes are active (they belong to a moving body) or static. Each cell keeps its active and its
//   static boxes apart, and pairs are only formed with an active box in them, so two static boxes
//   are never even compared.
// - A pair sharing several cells is only reported from the first cell they share (the lowest
//   corner of the overlap of their cell ranges), so each pair comes exactly once.
// - A box may be put in the cells of its bounds grown by a margin: the rule above holds for any
//   cells that cover a box, so it can then move within them (TryMove) without a rebuild.
// - A box covering more than kMaxCells cells (a ground, a big zone) is kept out of the grid and
//   compared with every box, so one huge collider cannot fill thousands of cells every step.
// - Built from scratch (Reset, Insert, Build); buffers keep their capacity, so a rebuild at a
//   steady box count allocates nothing. The physics world rebuilds one for the moving colliders on
//   every step and keeps another, of static colliders only, until one of them changes; the two
//   are paired cell by cell (ForEachPairWith), by the same first-shared-cell rule.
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
  // Adds box number Count() (boxes are numbered 0, 1, 2... in order of insertion). It is put in
  // the cells of the box grown by `margin` on every side, so TryMove can move it that far.
  void Insert(const Aabb& box, bool active, float margin = 0);
  // Builds the cells once all boxes are in.
  void Build();

  // Calls f(i, j), i < j, once for every pair of boxes with overlapping bounds of which at least
  // one is active, in no particular order.
  template <class F>
  void ForEachPair(F&& f) const;

  // Calls f(i, j) once for every box i of this hash and j of `other` (built with the same cell
  // size) whose bounds overlap, active or not, in no particular order.
  template <class F>
  void ForEachPairWith(const SpatialHash& other, F&& f) const;

  // Gives box i new bounds if they keep to the cells it was put in (and so need no rebuild);
  // false, with nothing changed, if they do not.
  [[nodiscard]] bool TryMove(std::uint32_t i, const Aabb& box);

  [[nodiscard]] std::size_t Count() const { return _boxes.size(); }
  [[nodiscard]] const Aabb& Box(std::uint32_t i) const { return _boxes[i]; }

 private:
  struct Cell {
    int x, y, z;
  };
  struct Range {
    Cell lo, hi;
    bool oversized;
    bool active;
  };
  // A box's place in one cell; the cells' entries are laid out contiguously, cell by cell, the
  // active ones first, so a cell's pairs are found by walking two short arrays.
  struct Entry {
    Cell lo;
    std::uint32_t id;
  };
  struct CellLists {
    Cell cell;
    std::uint32_t begin;  // into _entries: actives in [begin, begin + active), then statics
    std::uint32_t active;
    std::uint32_t fixed;
  };

  [[nodiscard]] static std::uint64_t Key(int x, int y, int z);
  [[nodiscard]] int CellOf(float v) const;
  [[nodiscard]] Range RangeOf(const Aabb& box, bool active) const;
  // The occupied cell's lists, or null.
  [[nodiscard]] const CellLists* Find(int x, int y, int z) const;
  // Fibonacci hashing: the top bits of the product depend on every bit of the key.
  [[nodiscard]] std::uint64_t Hash(std::uint64_t key) const { return (key * 0x9E3779B97F4A7C15ull) >> _shift; }
  // Reports a pair met in `cell` from the first cell the two share only.
  template <class F>
  void Meet(const Entry& a, const Entry& b, const Cell& cell, F& f) const;

  float _cellSize = 4;
  float _inverseCell = 0.25f;
  std::vector<Aabb> _boxes;
  std::vector<Range> _ranges;
  std::vector<std::uint32_t> _oversized;
  std::vector<Entry> _entries;
  std::vector<std::uint32_t> _entryCell;  // while building: the cell of each (box, cell) in box order
  // The table: a slot is in use when its stamp is this build's, so nothing is cleared per step;
  // one slot is one 16-byte read.
  struct Slot {
    std::uint64_t key;
    std::uint32_t stamp;
    std::uint32_t list;  // index into _lists
  };
  std::vector<Slot> _slots;
  std::uint32_t _stamp = 0;
  std::vector<CellLists> _lists;  // occupied cells, in the order they were first used
  int _shift = 60;
};

template <class F>
void SpatialHash::Meet(const Entry& a, const Entry& b, const Cell& cell, F& f) const {
  if (cell.x != std::max(a.lo.x, b.lo.x) || cell.y != std::max(a.lo.y, b.lo.y) || cell.z != std::max(a.lo.z, b.lo.z))
    return;
  if (_boxes[a.id].Overlaps(_boxes[b.id])) f(std::min(a.id, b.id), std::max(a.id, b.id));
}

template <class F>
void SpatialHash::ForEachPair(F&& f) const {
  for (const CellLists& lists : _lists) {
    const Entry* active = _entries.data() + lists.begin;
    const Entry* fixed = active + lists.active;
    for (std::uint32_t a = 0; a < lists.active; ++a) {
      for (std::uint32_t b = a + 1; b < lists.active; ++b) Meet(active[a], active[b], lists.cell, f);
      for (std::uint32_t b = 0; b < lists.fixed; ++b) Meet(active[a], fixed[b], lists.cell, f);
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

template <class F>
void SpatialHash::ForEachPairWith(const SpatialHash& other, F&& f) const {
  // Cell by cell: one look-up in the other hash for each cell occupied here.
  for (const CellLists& lists : _lists) {
    const CellLists* there = other.Find(lists.cell.x, lists.cell.y, lists.cell.z);
    if (!there) continue;
    const Entry* here = _entries.data() + lists.begin;
    const Entry* theirs = other._entries.data() + there->begin;
    const std::uint32_t count = there->active + there->fixed;
    for (std::uint32_t a = 0; a < lists.active + lists.fixed; ++a)
      for (std::uint32_t b = 0; b < count; ++b) {
        const Entry& e = here[a];
        const Entry& o = theirs[b];
        // Only from the first cell the two share, so boxes over several cells meet once.
        if (lists.cell.x != std::max(e.lo.x, o.lo.x) || lists.cell.y != std::max(e.lo.y, o.lo.y) ||
            lists.cell.z != std::max(e.lo.z, o.lo.z))
          continue;
        if (_boxes[e.id].Overlaps(other._boxes[o.id])) f(e.id, o.id);
      }
  }
  // Oversized boxes meet every box of the other hash (two oversized ones from here).
  for (std::uint32_t o : _oversized)
    for (std::uint32_t j = 0; j < other._boxes.size(); ++j)
      if (_boxes[o].Overlaps(other._boxes[j])) f(o, j);
  for (std::uint32_t o : other._oversized)
    for (std::uint32_t i = 0; i < _boxes.size(); ++i)
      if (!_ranges[i].oversized && _boxes[i].Overlaps(other._boxes[o])) f(i, o);
}

}  // namespace engine::physics
