/*
 * Renders colour tags for log lines by running them through the UI's rich-text functions, and
 * decides whether stderr should get terminal colours.
 */
#include "platform/log/log_markup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef __EMSCRIPTEN__
#include <unistd.h>
#endif

#include "platform/ui/rich_text.h"

namespace engine::log {
namespace {

// No parsed colour has a negative component, so this marks the text outside every tag.
constexpr ui::Color kUntagged{-1, -1, -1, -1};
// Resets only the foreground colour; other terminal attributes stay as they are.
constexpr const char* kDefaultForeground = "\x1b[39m";

// Rounds to the nearest step: 0.5 becomes 128.
int Channel(float value) { return static_cast<int>(value * 255.0f + 0.5f); }

}  // namespace

std::string RenderMarkup(std::string_view text, Markup markup) {
  if (text.find('<') == std::string_view::npos) return std::string(text);
  if (markup == Markup::Plain) return ui::StripRichText(text);
  std::string out;
  bool coloured = false;
  for (const ui::TextRun& run : ui::ParseRichText(text, kUntagged)) {
    if (run.color == kUntagged) {
      // The reset is written only after a coloured run, so untagged text carries no codes.
      if (coloured) out += kDefaultForeground;
      coloured = false;
    } else {
      char code[32];
      std::snprintf(code, sizeof code, "\x1b[38;2;%d;%d;%dm", Channel(run.color.r), Channel(run.color.g),
                    Channel(run.color.b));
      out += code;
      coloured = true;
    }
    out += run.text;
  }
  if (coloured) out += kDefaultForeground;
  return out;
}

bool StderrWantsColour() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  const char* noColour = std::getenv("NO_COLOR");
  // A NO_COLOR that is set but empty counts as unset.
  if (noColour && *noColour) return false;
  const char* term = std::getenv("TERM");
  if (term && std::strcmp(term, "dumb") == 0) return false;
  return isatty(fileno(stderr)) != 0;
#endif
}

}  // namespace engine::log
