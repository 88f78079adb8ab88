#pragma once
// The UI of an engine as one list of textured, coloured triangles (the glyph atlas is the only
// texture), so the renderer draws all of it in one call.
// - Graphics come in UiRoot's draw order, each with its colour times the opacity of the canvas
//   groups above it.
// - Image: a plain rect (the white block), or a built-in sprite; an unknown sprite name is drawn
//   as a plain rect. Horizontal and vertical fills draw only the filled part; radial360 draws a
//   clockwise wedge of fillAmount * 360 degrees starting at fillOrigin (0 bottom, 1 right, 2 top,
//   3 left). Fully transparent graphics add nothing.
// - Text: its rich-text runs laid out in its rect (see text_layout.h); glyphs are baked at the
//   size they appear, in output pixels.
// - Vertices are in screen units (the UI's pixels, origin bottom-left, y up).
#include <cstdint>
#include <vector>

#include "platform/render/glyph_atlas.h"
#include "platform/render/text_layout.h"
#include "platform/scene/scene_fwd.h"
#include "platform/ui/rect.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace engine::render {

struct UiVertex {
  float x, y, u, v;
  uint8_t r, g, b, a;
};

class UiBatch {
 public:
  // Rebuilds the triangles of the engine's UI; outputScale is output pixels per screen unit.
  void Build(Engine& engine, GlyphAtlas& atlas, float outputScale);

  [[nodiscard]] const std::vector<UiVertex>& Vertices() const { return _vertices; }
  // How many graphics added triangles.
  [[nodiscard]] int GraphicCount() const { return _graphics; }

 private:
  void AddImage(const ui::Image& image, GlyphAtlas& atlas);
  void AddText(const ui::Text& text, GlyphAtlas& atlas, float outputScale);
  void AddQuad(ui::Rect rect, const float uv[4], ui::Color color);
  void AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c);

  std::vector<UiVertex> _vertices;
  std::vector<GlyphQuad> _glyphs;
  std::vector<ui::Graphic*> _drawList;
  int _graphics = 0;
};

}  // namespace engine::render
