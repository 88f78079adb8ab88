#pragma once
// Rich text as the game writes it: colour tags split a string into runs of one colour.
// - "<color=red>", "<color=#rrggbb>", "<color=#rrggbbaa>" (the value may be quoted) start a colour
//   until the matching "</color>"; tags nest, the innermost colour wins.
// - A colour tag left open colours the rest of the text; a "</color>" with none open, a colour
//   the game does not know, and any other tag ("<b>", "a < b") are kept as plain text, so nothing
//   written is silently lost.
// - Runs are never empty, and neighbours of the same colour are merged.
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/color.h"

namespace engine::ui {

struct TextRun {
  std::string text;
  Color color;
  bool operator==(const TextRun&) const = default;
};

// Runs of `text`, uncoloured parts in `baseColor`.
[[nodiscard]] std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor);
// The text with its colour tags removed.
[[nodiscard]] std::string StripRichText(std::string_view text);

}  // namespace engine::ui
