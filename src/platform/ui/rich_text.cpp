/*
 * Splits tagged text into coloured runs in one left-to-right scan. `plainStart` marks the first
 * character not yet emitted and `i` the place to search from; a recognised tag first flushes the
 * text before it, then changes the colour stack. Stripping runs the same scan and joins the
 * pieces, so both functions agree on what counts as a tag.
 */
#include "platform/ui/rich_text.h"

namespace engine::ui {
namespace {

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

void Append(std::vector<TextRun>& runs, std::string_view text, Color color) {
  if (text.empty()) return;
  if (!runs.empty() && runs.back().color == color)
    runs.back().text += text;
  else
    runs.push_back({std::string(text), color});
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor) {
  std::vector<TextRun> runs;
  std::vector<Color> stack;
  std::size_t plainStart = 0;
  std::size_t i = 0;
  auto current = [&] { return stack.empty() ? baseColor : stack.back(); };
  // The colour is looked up at the flush, so a flush must come before the push or pop, or the text
  // would take the colour from the wrong side of the tag.
  auto flush = [&](std::size_t end) { Append(runs, text.substr(plainStart, end - plainStart), current()); };
  while ((i = text.find('<', i)) != std::string_view::npos) {
    std::string_view rest = text.substr(i);
    if (rest.substr(0, kClose.size()) == kClose && !stack.empty()) {
      flush(i);
      stack.pop_back();
      i += kClose.size();
      plainStart = i;
      continue;
    }
    if (rest.substr(0, kOpen.size()) == kOpen) {
      std::size_t end = rest.find('>');
      if (end != std::string_view::npos) {
        std::string_view value = rest.substr(kOpen.size(), end - kOpen.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (auto color = ParseColor(value)) {
          flush(i);
          stack.push_back(*color);
          // `end` is counted from the '<', so for "<color=red>x" it is 10 and `i` moves 11
          // characters, onto the "x".
          i += end + 1;
          plainStart = i;
          continue;
        }
      }
    }
    ++i;  // not a tag of ours: it stays in the text
  }
  flush(text.size());
  return runs;
}

std::string StripRichText(std::string_view text) {
  std::string out;
  for (const TextRun& run : ParseRichText(text, Color::White())) out += run.text;
  return out;
}

}  // namespace engine::ui
