#pragma once
// The world's record of entity ids: which are alive, their generation and how many components
// each has. Freed ids are reused last-freed-first, so the same operations always hand out the
// same ids.
#include <cstdint>
#include <vector>

#include "platform/ecs/entity.h"

namespace engine::ecs::detail {

struct EntityRecord {
  uint32_t gen = 0;
  uint32_t components = 0;
  bool alive = false;
};

class EntityTable {
 public:
  explicit EntityTable(uint32_t capacity) {
    _records.reserve(capacity);
    _free.reserve(capacity);
  }

  [[nodiscard]] bool IsAlive(Entity e) const {
    return e.index < _records.size() && _records[e.index].alive && _records[e.index].gen == e.gen;
  }

  [[nodiscard]] Entity Create() {
    uint32_t index;
    if (!_free.empty()) {
      index = _free.back();
      _free.pop_back();
    } else {
      index = static_cast<uint32_t>(_records.size());
      _records.emplace_back();
    }
    EntityRecord& r = _records[index];
    r.alive = true;
    r.components = 0;
    ++_alive;
    return Entity{index, r.gen};
  }

  void Free(uint32_t index) {
    EntityRecord& r = _records[index];
    r.alive = false;
    r.components = 0;
    ++r.gen;
    --_alive;
    _free.push_back(index);
  }

  [[nodiscard]] EntityRecord& operator[](uint32_t index) { return _records[index]; }
  [[nodiscard]] const EntityRecord& operator[](uint32_t index) const { return _records[index]; }
  // One past the highest id ever handed out.
  [[nodiscard]] uint32_t Size() const { return static_cast<uint32_t>(_records.size()); }
  [[nodiscard]] uint32_t AliveCount() const { return _alive; }
  [[nodiscard]] uint32_t Capacity() const { return static_cast<uint32_t>(_records.capacity()); }

 private:
  std::vector<EntityRecord> _records;
  std::vector<uint32_t> _free;
  uint32_t _alive = 0;
};

}  // namespace engine::ecs::detail
