#pragma once
// An entity handle: an id slot plus the generation of that slot.
// - Freeing an id bumps its generation, so a handle kept past DelEntity (a stale handle) never
//   matches the entity that reuses the id; the world detects it instead of touching that entity.
// - Null() is a handle no world ever hands out.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace engine::ecs {

struct Entity {
  static constexpr uint32_t kNullIndex = 0xFFFFFFFFu;

  uint32_t index = kNullIndex;
  uint32_t gen = 0;

  [[nodiscard]] static constexpr Entity Null() { return {}; }
  [[nodiscard]] constexpr bool IsNull() const { return index == kNullIndex; }
  friend constexpr bool operator==(const Entity&, const Entity&) = default;
};

}  // namespace engine::ecs

template <>
struct std::hash<engine::ecs::Entity> {
  std::size_t operator()(engine::ecs::Entity e) const noexcept {
    return std::hash<uint64_t>{}((uint64_t{e.gen} << 32) | e.index);
  }
};
