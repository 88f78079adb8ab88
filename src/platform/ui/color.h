#pragma once
// An RGBA colour with components in 0..1, and the colour names the game's texts use.
// Names are matched case-insensitively ("Red", "red"); "#rrggbb" and "#rrggbbaa" parse as hex.
#include <optional>
#include <string_view>

namespace engine::ui {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  constexpr bool operator==(const Color&) const = default;
  [[nodiscard]] constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  // 0xRRGGBB with full alpha.
  static constexpr Color Hex(unsigned rgb) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, 1};
  }
};

// A colour by name ("red", "darkblue", "grey"...) or by "#rrggbb" / "#rrggbbaa"; none when unknown.
[[nodiscard]] std::optional<Color> ParseColor(std::string_view text);

}  // namespace engine::ui
