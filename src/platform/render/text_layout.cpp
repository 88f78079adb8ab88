#include "platform/render/text_layout.h"

#include <cmath>
#include <cstddef>
#include <string_view>

namespace engine::render {
namespace {

struct Char {
  int codepoint;
  ui::Color color;
};

struct Line {
  std::size_t begin, end;  // into the chars
  float width;             // face pixels
};

}  // namespace

void LayoutText(GlyphAtlas& atlas, const std::vector<ui::TextRun>& runs, const TextLayoutInput& input,
                std::vector<GlyphQuad>& out) {
  const BakedFace* face = atlas.Face(input.pixelSize);
  if (!face) return;
  // Face pixels to screen units (a stand-in size when the atlas had no room for the asked one).
  const float toScreen = input.pixelSize / static_cast<float>(face->pixelSize) / input.outputScale;
  const float maxWidth = input.rect.size.x / toScreen;

  std::vector<Char> chars;
  for (const ui::TextRun& run : runs)
    for (std::size_t i = 0; i < run.text.size();) chars.push_back({DecodeUtf8(run.text, i), run.color});

  // Each char's pen advance with the kerning towards the next, looked up once: wrapping and
  // placing both walk them.
  std::vector<float> advances(chars.size());
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const BakedGlyph* g = atlas.Glyph(*face, chars[i].codepoint);
    advances[i] = g ? g->advance : 0;
    if (i + 1 < chars.size()) advances[i] += atlas.Kerning(*face, chars[i].codepoint, chars[i + 1].codepoint);
  }
  auto advance = [&advances](std::size_t i) { return advances[i]; };
  auto isSpace = [&](std::size_t i) { return chars[i].codepoint == ' ' || chars[i].codepoint == '\t'; };

  // Greedy word wrap: a line ends at '\n', or before the word that would cross the width.
  std::vector<Line> lines;
  std::size_t lineBegin = 0;
  float width = 0;
  std::size_t i = 0;
  while (i <= chars.size()) {
    if (i == chars.size() || chars[i].codepoint == '\n') {
      lines.push_back({lineBegin, i, width});
      lineBegin = i + 1;
      width = 0;
      ++i;
      continue;
    }
    if (isSpace(i)) {
      width += advance(i);
      ++i;
      continue;
    }
    std::size_t wordEnd = i;
    float wordWidth = 0;
    while (wordEnd < chars.size() && chars[wordEnd].codepoint != '\n' && !isSpace(wordEnd))
      wordWidth += advance(wordEnd++);
    if (width > 0 && width + wordWidth > maxWidth && i > lineBegin) {
      // Trailing spaces of the broken line take no room.
      float trimmed = width;
      for (std::size_t k = i; k > lineBegin && isSpace(k - 1); --k) trimmed -= advance(k - 1);
      lines.push_back({lineBegin, i, trimmed});
      lineBegin = i;
      width = 0;
    }
    width += wordWidth;
    i = wordEnd;
  }

  const float lineHeight = face->LineHeight() * toScreen;
  const float blockHeight = lineHeight * static_cast<float>(lines.size()) - face->lineGap * toScreen;
  const ui::Rect& r = input.rect;
  const int column = static_cast<int>(input.alignment) % 3;  // left, centre, right
  const int row = static_cast<int>(input.alignment) / 3;     // upper, middle, lower
  float top = row == 0 ? r.Max().y : row == 1 ? r.Center().y + blockHeight * 0.5f : r.min.y + blockHeight;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const Line& line = lines[l];
    float baseline = top - face->ascent * toScreen - lineHeight * static_cast<float>(l);
    float lineWidth = line.width * toScreen;
    float x = column == 0 ? r.min.x : column == 1 ? r.Center().x - lineWidth * 0.5f : r.Max().x - lineWidth;
    // Whole output pixels keep glyphs crisp.
    x = std::round(x * input.outputScale) / input.outputScale;
    baseline = std::round(baseline * input.outputScale) / input.outputScale;
    float pen = 0;
    for (std::size_t k = line.begin; k < line.end; ++k) {
      const BakedGlyph* g = atlas.Glyph(*face, chars[k].codepoint);
      if (g && g->x1 > g->x0 && g->y1 > g->y0) {
        GlyphQuad q;
        q.rect.min = {x + (pen + g->x0) * toScreen, baseline - g->y1 * toScreen};
        q.rect.size = {(g->x1 - g->x0) * toScreen, (g->y1 - g->y0) * toScreen};
        q.u0 = g->u0;
        q.v0 = g->v0;
        q.u1 = g->u1;
        q.v1 = g->v1;
        q.color = chars[k].color;
        out.push_back(q);
      }
      pen += advance(k);
    }
  }
}

}  // namespace engine::render
