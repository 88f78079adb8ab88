#pragma once
// 2D values of the UI: points and sizes (the math's Vec2) and axis-aligned rectangles (Rect) in
// canvas units or screen pixels, y up. A rect holds its bottom-left corner and its size; Contains
// takes the edges as inside, so a point on a border between two widgets hits both (the top-most wins).
#include "platform/math/vec.h"

namespace engine::ui {

using engine::Scale;
using engine::Vec2;

struct Rect {
  Vec2 min;   // bottom-left corner
  Vec2 size;  // may be negative when anchors and size delta fold it over; Contains is then false

  [[nodiscard]] constexpr Vec2 Max() const { return min + size; }
  [[nodiscard]] constexpr Vec2 Center() const { return min + size * 0.5f; }
  [[nodiscard]] constexpr bool Contains(Vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
  [[nodiscard]] constexpr Rect Scaled(float s) const { return {min * s, size * s}; }
  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine::ui
