#include "platform/physics/spatial_hash.h"

#include <algorithm>
#include <cmath>

namespace engine::physics {
namespace {
constexpr int kCellLimit = (1 << 20) - 1;
constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
}  // namespace

void SpatialHash::Reset(float cellSize) {
  _cellSize = cellSize > 0 ? cellSize : 4.f;
  _inverseCell = 1.f / _cellSize;
  _boxes.clear();
  _ranges.clear();
  _oversized.clear();
  _entries.clear();
}

int SpatialHash::CellOf(float v) const {
  float c = std::floor(v * _inverseCell);
  if (!(c > -kCellLimit)) return -kCellLimit;  // also NaN
  if (c > kCellLimit) return kCellLimit;
  return static_cast<int>(c);
}

std::uint64_t SpatialHash::Key(int x, int y, int z) {
  auto bits = [](int v) { return static_cast<std::uint64_t>(v + kCellLimit) & 0x1FFFFF; };
  return bits(x) << 42 | bits(y) << 21 | bits(z);
}

void SpatialHash::Insert(const Aabb& box) {
  auto id = static_cast<std::uint32_t>(_boxes.size());
  _boxes.push_back(box);
  Range r{{CellOf(box.min.x), CellOf(box.min.y), CellOf(box.min.z)},
          {CellOf(box.max.x), CellOf(box.max.y), CellOf(box.max.z)},
          false};
  long long cells = static_cast<long long>(r.hi.x - r.lo.x + 1) * (r.hi.y - r.lo.y + 1) * (r.hi.z - r.lo.z + 1);
  r.oversized = cells > kMaxCells;
  _ranges.push_back(r);
  if (r.oversized) _oversized.push_back(id);
}

void SpatialHash::Build() {
  std::size_t cellCount = 0;
  for (const Range& r : _ranges)
    if (!r.oversized)
      cellCount += static_cast<std::size_t>(r.hi.x - r.lo.x + 1) * (r.hi.y - r.lo.y + 1) * (r.hi.z - r.lo.z + 1);
  std::size_t capacity = 16;
  while (capacity < cellCount * 2) capacity *= 2;
  _keys.assign(capacity, kEmpty);
  _heads.assign(capacity, -1);
  _mask = capacity - 1;
  for (std::uint32_t id = 0; id < _ranges.size(); ++id) {
    const Range& r = _ranges[id];
    if (r.oversized) continue;
    for (int x = r.lo.x; x <= r.hi.x; ++x)
      for (int y = r.lo.y; y <= r.hi.y; ++y)
        for (int z = r.lo.z; z <= r.hi.z; ++z) {
          std::uint64_t key = Key(x, y, z);
          std::uint64_t slot = (key * 0x9E3779B97F4A7C15ull) >> 20 & _mask;
          while (_keys[slot] != kEmpty && _keys[slot] != key) slot = (slot + 1) & _mask;
          _keys[slot] = key;
          _entries.push_back({id, _heads[slot]});
          _heads[slot] = static_cast<std::int32_t>(_entries.size() - 1);
        }
  }
}

std::int32_t SpatialHash::Head(std::uint64_t key) const {
  std::uint64_t slot = (key * 0x9E3779B97F4A7C15ull) >> 20 & _mask;
  while (_keys[slot] != kEmpty) {
    if (_keys[slot] == key) return _heads[slot];
    slot = (slot + 1) & _mask;
  }
  return -1;
}

}  // namespace engine::physics
