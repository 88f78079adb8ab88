#pragma once
// Lays out a text's coloured runs into glyph quads inside its rect.
// - Lines break at '\n' and, when a word would cross the rect's right edge, before that word; a
//   word longer than the whole width stays on its own line and overflows (nothing is cut).
// - Alignment places the block of lines in the rect (upper: the first line's ascent at the top;
//   lower: the last line's descent at the bottom; middle: centred) and each line left, centred
//   or right. Texts may overflow the rect vertically, as UI labels do.
// - Glyphs are baked at the size they appear in output pixels, so text stays sharp at any
//   screen scale; positions come back in screen units (the UI's pixels).
#include <vector>

#include "platform/render/glyph_atlas.h"
#include "platform/ui/color.h"
#include "platform/ui/rect.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text.h"

namespace engine::render {

struct GlyphQuad {
  ui::Rect rect;               // screen units, y up
  float u0, v0, u1, v1;        // texture rect; v0 belongs to the quad's top edge
  ui::Color color;
};

struct TextLayoutInput {
  float pixelSize = 14;        // the em in output pixels
  float outputScale = 1;       // output pixels per screen unit
  ui::Rect rect;               // screen units
  ui::TextAlignment alignment = ui::TextAlignment::UpperLeft;
};

// Appends the quads of `runs` to `out` (whitespace makes none); no font gives none.
void LayoutText(GlyphAtlas& atlas, const std::vector<ui::TextRun>& runs, const TextLayoutInput& input,
                std::vector<GlyphQuad>& out);

}  // namespace engine::render
