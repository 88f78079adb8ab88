// Rich text runs, image fills and slider values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/ui/color.h"
#include "platform/ui/rich_text.h"
#include "ui_scene.h"

namespace uitest {
namespace {

// EXPECT is used because gtest's ASSERT macros work only in functions that return void. An unknown
// name is therefore recorded as a failure, and value_or hands back a default Color so the caller
// can go on instead of reading an empty optional.
Color Named(const char* name) {
  auto c = ParseColor(name);
  EXPECT_TRUE(c.has_value()) << name;
  return c.value_or(Color{});
}

TEST(RichTextTest, ColourTagsSplitTheTextIntoRuns) {
  // The base grey matches none of the tag colours below, so a run that wrongly falls back to the
  // base colour, or wrongly leaves it, shows up in the comparison.
  const Color base{0.2f, 0.2f, 0.2f, 1};
  const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1}, lime{0, 1, 0, 1};
  struct Case {
    std::string text;
    std::vector<TextRun> runs;
  };
  std::vector<Case> cases{
      {"plain words", {{"plain words", base}}},
      {"", {}},
      {"Gold <color=red>-5</color> now", {{"Gold ", base}, {"-5", red}, {" now", base}}},
      {"<color=#0000ff>all blue</color>", {{"all blue", blue}}},
      {"<color=#ff000080>faint</color>", {{"faint", red.WithAlpha(128 / 255.0f)}}},
      {R"(<color="red">quoted</color>)", {{"quoted", red}}},
      {"<color=RED>case</color>", {{"case", red}}},
      // Nested: the innermost colour wins, the outer one comes back after it closes.
      {"<color=blue>a<color=#00ff00>b</color>c</color>d", {{"a", blue}, {"b", lime}, {"c", blue}, {"d", base}}},
      // Left open: the colour runs to the end.
      {"x <color=red>rest of it", {{"x ", base}, {"rest of it", red}}},
      // Not ours: kept as written.
      {"<b>bold</b> and a < b", {{"<b>bold</b> and a < b", base}}},
      {"<color=purplish>odd</color>", {{"<color=purplish>odd</color>", base}}},
      {"<color=red", {{"<color=red", base}}},
      {"stray</color>end", {{"stray</color>end", base}}},
      // Same colour side by side is one run; empty tags leave no runs.
      {"<color=red>a</color><color=red>b</color><color=blue></color>", {{"ab", red}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<TextRun> runs = ParseRichText(c.text, base);
    // This has to be an ASSERT: the loop below uses one index for both vectors, and with fewer
    // expected runs than parsed ones it would read past the end of c.runs.
    ASSERT_EQ(runs.size(), c.runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].text, c.runs[i].text) << i;
      // Colours are compared with a tolerance because hex channels come from bytes: 80 in the
      // faint case is 128, and 128 / 255 is about 0.50196, which has no exact float.
      EXPECT_NEAR(runs[i].color.r, c.runs[i].color.r, 1e-6f) << i;
      EXPECT_NEAR(runs[i].color.g, c.runs[i].color.g, 1e-6f) << i;
      EXPECT_NEAR(runs[i].color.b, c.runs[i].color.b, 1e-6f) << i;
      EXPECT_NEAR(runs[i].color.a, c.runs[i].color.a, 1e-6f) << i;
    }
  }
  // Stripping follows the same rules as parsing: the closed pair goes, and so does the last tag,
  // which is never closed, while the text it would have coloured stays.
  EXPECT_EQ(StripRichText("Wave <color=orange>3</color> of <color=#ffffff>10"), "Wave 3 of 10");
}

TEST(RichTextTest, TheGamesColourNamesAreKnown) {
  for (const char* name : {"red", "green", "blue", "white", "black", "yellow", "orange", "darkblue", "grey"}) {
    SCOPED_TRACE(name);
    // An unknown name would also give exactly one run, with the tag kept as text, so the size
    // check alone proves little. The base has alpha 0 while named colours must be opaque, so the
    // alpha check tells a recognised name from a fallback, even for grey.
    std::vector<TextRun> runs = ParseRichText(std::string("<color=") + name + ">x</color>", Color{0.5f, 0.5f, 0.5f, 0});
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].color, Named(name));
    EXPECT_EQ(runs[0].color.a, 1.0f);
  }
  EXPECT_EQ(Named("white"), Color::White());
  EXPECT_EQ(Named("black"), Color::Black());
  EXPECT_EQ(Named("red"), (Color{1, 0, 0, 1}));
  EXPECT_EQ(Named("yellow"), (Color{1, 1, 0, 1}));
  EXPECT_EQ(Named("grey"), Named("gray"));
  EXPECT_NE(Named("blue"), Named("darkblue"));
  // A malformed colour gives no value instead of a partial one: five hex digits, a letter outside
  // a to f, and an empty string are each refused.
  EXPECT_FALSE(ParseColor("#12345").has_value());
  EXPECT_FALSE(ParseColor("#gg0000").has_value());
  EXPECT_FALSE(ParseColor("").has_value());
}

// The label's fields are plain members that are assigned directly, with no refresh call in
// between. Runs() therefore has to notice a change of text, colour or rich switch by itself, and a
// result kept from an earlier call would fail here.
TEST(TextTest, RunsFollowTheTextColourAndRichSwitch) {
  UiScene ui;
  SceneObject& canvas = ui.MakeCanvas("canvas").Owner();
  Text& label = ui.Element("label", canvas, {{0, 0}, {100, 20}}).AddComponent<Text>();
  label.text = "a<color=red>b</color>";
  ASSERT_EQ(label.Runs().size(), 2u);
  EXPECT_EQ(label.Runs()[0].color, Color::White());
  label.color = Color::Black();
  EXPECT_EQ(label.Runs()[0].color, Color::Black());
  label.text = "c";
  ASSERT_EQ(label.Runs().size(), 1u);
  EXPECT_EQ(label.Runs()[0].text, "c");
  label.text = "a<color=red>b</color>";
  label.richText = false;
  ASSERT_EQ(label.Runs().size(), 1u);
  EXPECT_EQ(label.Runs()[0].text, "a<color=red>b</color>");
}

TEST(ImageTest, FillAmountIsClampedAndShapesTheFilledRect) {
  struct Case {
    float set, kept;
  };
  // Values outside 0 to 1 go to the nearer end. NaN needs its own handling, since it fails every
  // comparison and std::clamp would hand it back unchanged; it must end as 0.
  std::vector<Case> cases{{-0.5f, 0}, {0, 0}, {0.3f, 0.3f}, {1, 1}, {1.7f, 1},
                          {std::numeric_limits<float>::quiet_NaN(), 0}};
  UiScene ui;
  SceneObject& canvas = ui.MakeCanvas("canvas").Owner();
  Image& bar = ui.ImageAt("bar", canvas, {{100, 200}, {200, 40}});
  for (const Case& c : cases) {
    bar.SetFillAmount(c.set);
    EXPECT_FLOAT_EQ(bar.FillAmount(), c.kept) << c.set;
  }

  // The bar spans x 100 to 300 and y 200 to 240. A quarter of the width is 50, so filling from the
  // left covers 100 to 150 and from the right 250 to 300.
  bar.SetFillAmount(0.25f);
  EXPECT_EQ(bar.FilledScreenRect(), (Rect{{100, 200}, {50, 40}}));
  bar.fillOrigin = 1;  // from the right
  EXPECT_EQ(bar.FilledScreenRect(), (Rect{{250, 200}, {50, 40}}));
  // Origin 1 now means the top: a quarter of the height is 10, so the fill starts at 240 - 10 =
  // 230. Origin 0 starts at the bottom, 200.
  bar.fillMethod = FillMethod::Vertical;
  EXPECT_EQ(bar.FilledScreenRect(), (Rect{{100, 230}, {200, 10}}));
  bar.fillOrigin = 0;
  EXPECT_EQ(bar.FilledScreenRect(), (Rect{{100, 200}, {200, 10}}));
  // A radial fill cannot be described by a smaller rect, so the rect stays whole and the amount
  // appears as an angle: 0.25 * 360 = 90.
  bar.fillMethod = FillMethod::Radial360;
  EXPECT_EQ(bar.FilledScreenRect(), bar.ScreenRect());
  EXPECT_FLOAT_EQ(bar.FillSweepDegrees(), 90);
  // The empty part still takes touches.
  EXPECT_EQ(ui.HitName({290, 210}), "bar");
}

TEST(SliderTest, NormalisedValueFollowsTheRangeAndDrivesTheFill) {
  UiScene ui;
  SceneObject& canvas = ui.MakeCanvas("canvas").Owner();
  Image& fill = ui.ImageAt("fill", canvas, {{0, 0}, {100, 10}});
  Slider& slider = ui.Element("slider", canvas, {{0, 0}, {100, 10}}).AddComponent<Slider>();
  slider.minValue = 10;
  slider.maxValue = 20;
  slider.fillImage = &fill;
  std::vector<float> heard;
  slider.onValueChanged.push_back([&](float v) { heard.push_back(v); });

  struct Case {
    float set, value, normalized;
  };
  // Normalised is (value - 10) / (20 - 10), taken after clamping: 12.5 gives 0.25, while 25 is
  // first cut to 20 and gives 1. The closing 10 repeats the value that -3 was clamped to.
  std::vector<Case> cases{{15, 15, 0.5f}, {12.5f, 12.5f, 0.25f}, {25, 20, 1}, {-3, 10, 0}, {10, 10, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    slider.SetValue(c.set);
    EXPECT_FLOAT_EQ(slider.Value(), c.value);
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), c.normalized);
    EXPECT_FLOAT_EQ(fill.FillAmount(), c.normalized);
  }
  // The last set changed nothing, so it was not heard.
  EXPECT_EQ(heard, (std::vector<float>{15, 12.5f, 20, 10}));

  slider.SetNormalizedValue(0.75f);
  EXPECT_FLOAT_EQ(slider.Value(), 17.5f);
  slider.wholeNumbers = true;
  // 10 + 0.34 * 10 is 13.4, which whole numbers turn into 13.
  slider.SetNormalizedValue(0.34f);
  EXPECT_FLOAT_EQ(slider.Value(), 13);
  // With both ends at 10 the range is 0, and dividing by it would give infinity or NaN; the slider
  // must answer 0.
  slider.maxValue = 10;  // an empty range
  EXPECT_FLOAT_EQ(slider.NormalizedValue(), 0);
}

}  // namespace
}  // namespace uitest
