#pragma once
// The game's log texts carry the same colour tags as its UI texts ("<color=darkblue>Corlith:</color>").
// A log line shows them as terminal colours on a terminal and without them anywhere else.
// - Tags are read by the UI's rich-text rules, so a log line says what the HUD would show: nested
//   tags restore the outer colour when they close, a tag left open colours the rest of the line, and
//   a colour the game does not know stays as written text (a typo shows instead of vanishing).
// - Ansi colours are 24-bit foreground codes; a line never leaves the terminal coloured.
#include <string>
#include <string_view>

namespace engine::log {

enum class Markup { Plain, Ansi };

// `text` with its colour tags removed (Plain) or turned into ANSI colour codes (Ansi).
[[nodiscard]] std::string RenderMarkup(std::string_view text, Markup markup);

// Whether the stderr sink should colour: stderr is a terminal, TERM is not "dumb" and NO_COLOR is
// unset. Never in the browser, where stderr is the console.
[[nodiscard]] bool StderrWantsColour();

}  // namespace engine::log
