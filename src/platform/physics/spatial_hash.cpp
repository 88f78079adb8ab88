#include "platform/physics/spatial_hash.h"

#include <bit>
#include <cmath>

namespace engine::physics {
namespace {
constexpr int kCellLimit = (1 << 20) - 1;
}  // namespace

void SpatialHash::Reset(float cellSize) {
  _cellSize = cellSize > 0 ? cellSize : 4.f;
  _inverseCell = 1.f / _cellSize;
  _boxes.clear();
  _ranges.clear();
  _oversized.clear();
  _entries.clear();
  _lists.clear();
}

int SpatialHash::CellOf(float v) const {
  // Cells are centred on multiples of the cell size, so things standing at y = 0 (most of them)
  // fill one layer of cells, not the two on either side of a boundary at 0.
  float c = v * _inverseCell + 0.5f;
  const auto limit = static_cast<float>(kCellLimit);
  c = c > -limit ? c : -limit;  // also NaN; both compile to branch-free min/max
  c = c < limit ? c : limit;
  int i = static_cast<int>(c);  // floor without a libm call or a branch
  return i - (c < static_cast<float>(i) ? 1 : 0);
}

std::uint64_t SpatialHash::Key(int x, int y, int z) {
  auto bits = [](int v) { return static_cast<std::uint64_t>(v + kCellLimit) & 0x1FFFFF; };
  return bits(x) << 42 | bits(y) << 21 | bits(z);
}

SpatialHash::Range SpatialHash::RangeOf(const Aabb& box, bool active) const {
  Range r{{CellOf(box.min.x), CellOf(box.min.y), CellOf(box.min.z)},
          {CellOf(box.max.x), CellOf(box.max.y), CellOf(box.max.z)},
          false,
          active};
  long long cells = static_cast<long long>(r.hi.x - r.lo.x + 1) * (r.hi.y - r.lo.y + 1) * (r.hi.z - r.lo.z + 1);
  r.oversized = cells > kMaxCells;
  return r;
}

void SpatialHash::Insert(const Aabb& box, bool active, float margin) {
  auto id = static_cast<std::uint32_t>(_boxes.size());
  _boxes.push_back(box);
  const Vec3 grow{margin, margin, margin};
  Range r = RangeOf({box.min - grow, box.max + grow}, active);
  _ranges.push_back(r);
  if (r.oversized) _oversized.push_back(id);
}

bool SpatialHash::TryMove(std::uint32_t i, const Aabb& box) {
  // An oversized box is met by comparing it with every other, wherever it is.
  const Range& old = _ranges[i];
  if (!old.oversized) {
    const Range r = RangeOf(box, old.active);
    if (r.oversized || r.lo.x < old.lo.x || r.lo.y < old.lo.y || r.lo.z < old.lo.z || r.hi.x > old.hi.x ||
        r.hi.y > old.hi.y || r.hi.z > old.hi.z)
      return false;
  }
  _boxes[i] = box;
  return true;
}

const SpatialHash::CellLists* SpatialHash::Find(int x, int y, int z) const {
  if (_slots.empty()) return nullptr;
  const std::uint64_t key = Key(x, y, z);
  const std::size_t mask = _slots.size() - 1;
  for (std::size_t slot = Hash(key);; slot = (slot + 1) & mask) {
    const Slot& s = _slots[slot];
    if (s.stamp != _stamp) return nullptr;
    if (s.key == key) return &_lists[s.list];
  }
}

void SpatialHash::Build() {
  std::size_t cellCount = 0;
  for (const Range& r : _ranges)
    if (!r.oversized)
      cellCount += static_cast<std::size_t>(r.hi.x - r.lo.x + 1) * (r.hi.y - r.lo.y + 1) * (r.hi.z - r.lo.z + 1);
  std::size_t capacity = 16;
  while (capacity < cellCount * 2) capacity *= 2;
  if (capacity > _slots.size() || ++_stamp == 0) {  // grown, or the stamps wrapped around
    _slots.assign(capacity, Slot{0, 0, 0});
    _stamp = 1;
  }
  capacity = _slots.size();  // a table grown for a busier step stays
  _shift = 64 - static_cast<int>(std::countr_zero(capacity));
  std::size_t mask = capacity - 1;
  // First the cells of every (box, cell), counting each cell's actives and statics...
  _entryCell.clear();
  for (std::uint32_t id = 0; id < _ranges.size(); ++id) {
    const Range& r = _ranges[id];
    if (r.oversized) continue;
    for (int x = r.lo.x; x <= r.hi.x; ++x)
      for (int y = r.lo.y; y <= r.hi.y; ++y)
        for (int z = r.lo.z; z <= r.hi.z; ++z) {
          std::uint64_t key = Key(x, y, z);
          std::size_t slot = Hash(key);
          while (_slots[slot].stamp == _stamp && _slots[slot].key != key) slot = (slot + 1) & mask;
          Slot& found = _slots[slot];
          if (found.stamp != _stamp) {
            found = {key, _stamp, static_cast<std::uint32_t>(_lists.size())};
            _lists.push_back({{x, y, z}, 0, 0, 0});
          }
          std::uint32_t list = found.list;
          ++(r.active ? _lists[list].active : _lists[list].fixed);
          _entryCell.push_back(list);
        }
  }
  // ...then each cell's place in the flat array, and the entries put there.
  std::uint32_t next = 0;
  for (CellLists& lists : _lists) {
    lists.begin = next;
    next += lists.active + lists.fixed;
    lists.fixed = lists.active;  // from here on: the next free place, actives then statics
    lists.active = 0;
  }
  _entries.resize(next);
  std::size_t k = 0;
  for (std::uint32_t id = 0; id < _ranges.size(); ++id) {
    const Range& r = _ranges[id];
    if (r.oversized) continue;
    std::size_t cells = static_cast<std::size_t>(r.hi.x - r.lo.x + 1) * (r.hi.y - r.lo.y + 1) * (r.hi.z - r.lo.z + 1);
    for (std::size_t c = 0; c < cells; ++c, ++k) {
      CellLists& lists = _lists[_entryCell[k]];
      std::uint32_t place = lists.begin + (r.active ? lists.active++ : lists.fixed++);
      _entries[place] = {r.lo, id};
    }
  }
  for (CellLists& lists : _lists) lists.fixed -= lists.active;
}

}  // namespace engine::physics
