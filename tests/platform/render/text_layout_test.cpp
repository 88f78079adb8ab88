// Text laid out with the real UI font: alignment in the rect, word wrap, line breaks, run
// colours, and glyphs baked at the size they are shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/render/png.h"
#include "platform/render/text_layout.h"
#include "render_scene.h"

namespace rendertest {
namespace {

using ui::Rect;
using ui::TextAlignment;
using ui::TextRun;

struct Bounds {
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
};

Bounds BoundsOf(const std::vector<GlyphQuad>& quads) {
  Bounds b;
  for (const GlyphQuad& q : quads) {
    b.minX = std::min(b.minX, q.rect.min.x);
    b.minY = std::min(b.minY, q.rect.min.y);
    b.maxX = std::max(b.maxX, q.rect.Max().x);
    b.maxY = std::max(b.maxY, q.rect.Max().y);
  }
  return b;
}

// Lines are told apart by the glyphs' vertical centres: within a line they differ by less than
// half a line (ascenders and descenders), between lines by a whole one.
int LineCount(const std::vector<GlyphQuad>& quads, float lineHeight = 30) {
  std::vector<float> centres;
  for (const GlyphQuad& q : quads) centres.push_back(q.rect.Center().y);
  std::sort(centres.begin(), centres.end());
  int lines = centres.empty() ? 0 : 1;
  for (std::size_t i = 1; i < centres.size(); ++i)
    if (centres[i] - centres[i - 1] > lineHeight * 0.6f) ++lines;
  return lines;
}

class TextLayoutTest : public ::testing::Test {
 protected:
  std::vector<GlyphQuad> Layout(const std::string& text, Rect rect, TextAlignment alignment, float pixelSize = 30,
                                float outputScale = 1) {
    TextLayoutInput input;
    input.pixelSize = pixelSize;
    input.outputScale = outputScale;
    input.rect = rect;
    input.alignment = alignment;
    std::vector<GlyphQuad> out;
    LayoutText(atlas, ui::ParseRichText(text, ui::Color::White()), input, out);
    return out;
  }

  RenderScene scene;
  GlyphAtlas atlas{&scene.LoadFont()};
};

TEST_F(TextLayoutTest, AlignmentPlacesTheTextInItsRect) {
  const Rect rect{{100, 100}, {300, 200}};
  struct Case {
    TextAlignment alignment;
    int column, row;  // 0 left / upper, 1 centre, 2 right / lower
  };
  std::vector<Case> cases{{TextAlignment::UpperLeft, 0, 0},    {TextAlignment::UpperCenter, 1, 0},
                          {TextAlignment::UpperRight, 2, 0},   {TextAlignment::MiddleLeft, 0, 1},
                          {TextAlignment::MiddleCenter, 1, 1}, {TextAlignment::MiddleRight, 2, 1},
                          {TextAlignment::LowerLeft, 0, 2},    {TextAlignment::LowerCenter, 1, 2},
                          {TextAlignment::LowerRight, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.alignment));
    std::vector<GlyphQuad> quads = Layout("Hello", rect, c.alignment);
    ASSERT_EQ(quads.size(), 5u);
    Bounds b = BoundsOf(quads);
    EXPECT_GE(b.minX, rect.min.x - 2);
    EXPECT_LE(b.maxX, rect.Max().x + 2);
    float left = b.minX - rect.min.x, right = rect.Max().x - b.maxX;
    if (c.column == 0) {
      EXPECT_LT(left, 5);
    }
    if (c.column == 1) {
      EXPECT_NEAR(left, right, 4);
    }
    if (c.column == 2) {
      EXPECT_LT(right, 5);
    }
    float top = rect.Max().y - b.maxY, bottom = b.minY - rect.min.y;
    if (c.row == 0) {
      EXPECT_LT(top, 12) << "the ascent sits at the top";
    }
    if (c.row == 1) {
      EXPECT_NEAR(top, bottom, 8);
    }
    if (c.row == 2) {
      EXPECT_LT(bottom, 12);
    }
  }
}

TEST_F(TextLayoutTest, LongTextWrapsBetweenWordsWithinTheWidth) {
  const Rect narrow{{0, 0}, {200, 400}};
  std::vector<GlyphQuad> quads = Layout("carry the stones to the gate before night", narrow, TextAlignment::UpperLeft);
  EXPECT_GE(LineCount(quads), 3);
  Bounds b = BoundsOf(quads);
  EXPECT_LE(b.maxX, narrow.Max().x + 1);
  // A word longer than the whole width stays whole on its own line.
  std::vector<GlyphQuad> word = Layout("Unbreakablewordhere", {{0, 0}, {60, 400}}, TextAlignment::UpperLeft);
  EXPECT_EQ(LineCount(word), 1);
  EXPECT_EQ(word.size(), 19u);
  // Explicit breaks always break.
  EXPECT_EQ(LineCount(Layout("a\nb\nc", {{0, 0}, {500, 400}}, TextAlignment::UpperLeft)), 3);
}

TEST_F(TextLayoutTest, RunsKeepTheirColoursAndSpacesDrawNothing) {
  std::vector<GlyphQuad> quads =
      Layout("ab <color=red>cd</color> e", {{0, 0}, {500, 100}}, TextAlignment::MiddleLeft);
  ASSERT_EQ(quads.size(), 5u);
  std::vector<ui::Color> colours;
  for (const GlyphQuad& q : quads) colours.push_back(q.color);
  ui::Color red = *ui::ParseColor("red");
  EXPECT_EQ(colours, (std::vector<ui::Color>{ui::Color::White(), ui::Color::White(), red, red, ui::Color::White()}));
  // Left to right along one line.
  for (std::size_t i = 1; i < quads.size(); ++i) EXPECT_GT(quads[i].rect.min.x, quads[i - 1].rect.min.x);
}

TEST_F(TextLayoutTest, GlyphsAreBakedAtTheOutputSize) {
  // The same text at twice the output scale takes the same screen room but twice the pixels.
  std::vector<GlyphQuad> one = Layout("H", {{0, 0}, {200, 100}}, TextAlignment::LowerLeft, 40, 1);
  std::vector<GlyphQuad> two = Layout("H", {{0, 0}, {200, 100}}, TextAlignment::LowerLeft, 80, 2);
  ASSERT_EQ(one.size(), 1u);
  ASSERT_EQ(two.size(), 1u);
  EXPECT_NEAR(one[0].rect.size.y, two[0].rect.size.y, 1.0f);
  float texelsOne = (one[0].v1 - one[0].v0) * GlyphAtlas::kHeight, texelsTwo = (two[0].v1 - two[0].v0) * GlyphAtlas::kHeight;
  EXPECT_NEAR(texelsTwo, 2 * texelsOne, 2.5f);
  // A capital H at a 40 px em is roughly 29 px high in DejaVu Sans.
  EXPECT_NEAR(one[0].rect.size.y, 29, 3);
}

TEST(GlyphAtlasTest, WithoutAFontOnlyPlainShapesAreThere) {
  GlyphAtlas atlas(nullptr);
  EXPECT_EQ(atlas.Face(20), nullptr);
  ui::Vec2 white = atlas.WhiteUv();
  int x = static_cast<int>(white.x * GlyphAtlas::kWidth), y = static_cast<int>(white.y * GlyphAtlas::kHeight);
  EXPECT_EQ(atlas.Pixels()[static_cast<std::size_t>(y) * GlyphAtlas::kWidth + x], 255);
  float uv[4];
  EXPECT_TRUE(atlas.SpriteUv("circle", uv));
  EXPECT_FALSE(atlas.SpriteUv("ui/unknown", uv));
  // The circle is full at its centre and empty in its corner.
  int cx = static_cast<int>((uv[0] + uv[2]) * 0.5f * GlyphAtlas::kWidth),
      cy = static_cast<int>((uv[1] + uv[3]) * 0.5f * GlyphAtlas::kHeight);
  EXPECT_EQ(atlas.Pixels()[static_cast<std::size_t>(cy) * GlyphAtlas::kWidth + cx], 255);
  int corner = static_cast<int>(uv[1] * GlyphAtlas::kHeight) * GlyphAtlas::kWidth + static_cast<int>(uv[0] * GlyphAtlas::kWidth);
  EXPECT_EQ(atlas.Pixels()[static_cast<std::size_t>(corner)], 0);
}

// Sprite files of the content folder go into cells of their own: a white pixel with half alpha
// becomes half coverage, a dark one none; missing and oversized files are refused and drawn as
// plain rects.
TEST(GlyphAtlasTest, SpriteFilesAreReadAsMasksIntoCellsOfTheirOwn) {
  testsupport::TempAssets folder;
  // 2 x 1: white at half alpha, then black at full alpha.
  const std::vector<uint8_t> pixels{255, 255, 255, 128, 0, 0, 0, 255};
  std::filesystem::create_directories(folder.Root() / "icons");
  ASSERT_TRUE(WritePng((folder.Root() / "icons" / "dot.png").string(), 2, 1, pixels));
  ASSERT_TRUE(WritePng((folder.Root() / "icons" / "big.png").string(), 65, 1, std::vector<uint8_t>(65 * 4, 255)));
  GlyphAtlas atlas(nullptr);
  atlas.SetSpriteFolder(folder.Root().string());
  float uv[4], ring[4];
  ASSERT_TRUE(atlas.SpriteUv("icons/dot", uv));
  ASSERT_TRUE(atlas.SpriteUv("ring", ring));
  EXPECT_GT(uv[0], ring[2]) << "a cell after the built-in shapes";
  // The file sits in the middle of its 64-pixel cell.
  const int cellLeft = static_cast<int>(uv[0] * GlyphAtlas::kWidth), cellTop = static_cast<int>(uv[1] * GlyphAtlas::kHeight);
  const std::size_t row = static_cast<std::size_t>(cellTop + 31) * GlyphAtlas::kWidth;
  EXPECT_NEAR(atlas.Pixels()[row + cellLeft + 31], 128, 1);
  EXPECT_EQ(atlas.Pixels()[row + cellLeft + 32], 0) << "a black pixel covers nothing";
  EXPECT_EQ(atlas.Pixels()[row + cellLeft + 30], 0) << "the cell around it is empty";
  float again[4];
  ASSERT_TRUE(atlas.SpriteUv("icons/dot", again));
  EXPECT_EQ(again[0], uv[0]) << "read once";
  EXPECT_FALSE(atlas.SpriteUv("icons/missing", uv));
  EXPECT_FALSE(atlas.SpriteUv("icons/big", uv)) << "larger than a cell";
}

TEST(Utf8Test, DecodesCodepointsAndReplacesBrokenBytes) {
  std::string text = "a\xC3\xA9\xE2\x82\xAC\xFF";  // a, e-acute, euro sign, a stray byte
  std::vector<int> codepoints;
  for (std::size_t i = 0; i < text.size();) codepoints.push_back(DecodeUtf8(text, i));
  EXPECT_EQ(codepoints, (std::vector<int>{'a', 0xE9, 0x20AC, 0xFFFD}));
}

}  // namespace
}  // namespace rendertest
