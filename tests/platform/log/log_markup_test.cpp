// Colour tags in log lines: terminal colours on a terminal, nothing elsewhere, the message unchanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/log/log_markup.h"

namespace engine::log {
namespace {

const std::string kRed = "\x1b[38;2;255;0;0m";
const std::string kGreen = "\x1b[38;2;0;255;0m";
const std::string kDarkBlue = "\x1b[38;2;0;0;160m";
const std::string kDefault = "\x1b[39m";

TEST(LogMarkupTest, ColourTagsBecomeTerminalColoursOrNothing) {
  struct Case {
    std::string text;
    std::string plain;
    std::string ansi;
  };
  const std::vector<Case> cases{
      {"no tags at all", "no tags at all", "no tags at all"},
      {"", "", ""},
      {"<color=darkblue>Corlith:</color> ready", "Corlith: ready", kDarkBlue + "Corlith:" + kDefault + " ready"},
      {"<color=#ff0000>hex</color>", "hex", kRed + "hex" + kDefault},
      {"<color=#FF000080>alpha is ignored</color>", "alpha is ignored", kRed + "alpha is ignored" + kDefault},
      {R"(<color="red">quoted</color>)", "quoted", kRed + "quoted" + kDefault},
      // Nested: the outer colour comes back when the inner tag closes, the default after both.
      {"<color=red>a<color=#00ff00>b</color>c</color>d", "abcd",
       kRed + "a" + kGreen + "b" + kRed + "c" + kDefault + "d"},
      // Left open: coloured to the end, and the terminal is given its colour back.
      {"x <color=red>rest", "x rest", "x " + kRed + "rest" + kDefault},
      // What the game does not know as a colour tag stays as written.
      {"<color=mauve>typo</color>", "<color=mauve>typo</color>", "<color=mauve>typo</color>"},
      {"<color=#12345>short</color>", "<color=#12345>short</color>", "<color=#12345>short</color>"},
      {"stray</color> close", "stray</color> close", "stray</color> close"},
      {"<b>bold</b> and a < b", "<b>bold</b> and a < b", "<b>bold</b> and a < b"},
      {"<color=red", "<color=red", "<color=red"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(RenderMarkup(c.text, Markup::Plain), c.plain);
    EXPECT_EQ(RenderMarkup(c.text, Markup::Ansi), c.ansi);
  }
}

TEST(LogMarkupTest, CapturedMessagesKeepTheTextAsWrittenWhileTheLineIsRendered) {
  const std::string text = "<color=darkblue>LevelSpawner:</color> failed <color=red>FailedAdress: x</color>";
  ScopedLogCapture capture;
  Warning(text);
  ASSERT_EQ(capture.Messages().size(), 1u);
  Message message = capture.Messages()[0];
  EXPECT_EQ(message.text, text);
  message.time = 1.5;
  EXPECT_TRUE(capture.Contains("<color=darkblue>LevelSpawner:</color>", Level::Warning));
  EXPECT_EQ(Format(message), "[   1.500] warning: LevelSpawner: failed FailedAdress: x");
  EXPECT_EQ(Format(message, Markup::Ansi),
            "[   1.500] warning: " + kDarkBlue + "LevelSpawner:" + kDefault + " failed " + kRed + "FailedAdress: x" + kDefault);
}

}  // namespace
}  // namespace engine::log
