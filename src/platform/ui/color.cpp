/*
 * Turns colour text into a Color: a leading # selects strict hex parsing, and anything else is
 * looked up in a small name table. Failure in either gives nullopt.
 */
#include "platform/ui/color.h"

#include <array>
#include <cctype>
#include <utility>

namespace engine::ui {
namespace {

// The usual rich-text colour names; grey and gray are both spelled in texts.
constexpr std::array<std::pair<std::string_view, unsigned>, 24> kNamed{{
    {"aqua", 0x00ffff},  {"black", 0x000000},     {"blue", 0x0000ff},   {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},  {"darkblue", 0x0000a0},  {"fuchsia", 0xff00ff}, {"green", 0x008000},
    {"grey", 0x808080},  {"gray", 0x808080},      {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
    {"magenta", 0xff00ff}, {"maroon", 0x800000},  {"navy", 0x000080},   {"olive", 0x808000},
    {"orange", 0xffa500}, {"purple", 0x800080},   {"red", 0xff0000},    {"silver", 0xc0c0c0},
    {"teal", 0x008080},  {"white", 0xffffff},     {"yellow", 0xffff00}, {"darkgreen", 0x006400},
}};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // Lets ParseColor reject the whole text on one bad character.
  return -1;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The cast matters: std::tolower is undefined for negative values other than EOF, which a plain
  // char can hold for non-ASCII bytes.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

std::optional<Color> ParseColor(std::string_view text) {
  if (!text.empty() && text[0] == '#') {
    std::string_view digits = text.substr(1);
    // Only even lengths pass, so digits[i + 1] stays in range; the three-digit short form is
    // refused.
    if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
    // Alpha stays 1 with six digits; #ff000080 gives red 1 and alpha 128/255, about 0.5.
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < digits.size(); i += 2) {
      int hi = HexDigit(digits[i]), lo = HexDigit(digits[i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{c[0], c[1], c[2], c[3]};
  }
  for (const auto& [name, rgb] : kNamed)
    if (EqualsIgnoreCase(name, text)) return Color::Hex(rgb);
  return std::nullopt;
}

}  // namespace engine::ui
