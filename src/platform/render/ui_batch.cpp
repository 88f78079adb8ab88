/*
 * Turns the UI's draw list into one flat triangle list, three vertices per triangle with no index
 * buffer. Build walks the graphics in order and hands each to AddImage or AddText, which go
 * through AddQuad or AddTriangle to append to the shared vertex list. That order is what puts
 * later graphics over earlier ones, so the triangles must not be regrouped. Plain rects, sprites
 * and glyphs all take their texture coordinates from the same atlas, which is what lets them share
 * one list.
 */
#include "platform/render/ui_batch.h"

#include <algorithm>
#include <cmath>

#include "platform/math/vec.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_root.h"

namespace engine::render {
namespace {

// Clamping first keeps the cast in range, and adding 0.5 rounds to nearest: 0.5 becomes 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

UiVertex Vertex(ui::Vec2 p, ui::Vec2 uv, ui::Color c) {
  return {p.x, p.y, uv.x, uv.y, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

// The point where a ray from the rect's centre at `angle` (radians, clockwise from up) leaves it.
ui::Vec2 RectEdgePoint(const ui::Rect& r, float angle) {
  ui::Vec2 c = r.Center();
  float dx = std::sin(angle), dy = std::cos(angle);
  float hx = std::fabs(r.size.x) * 0.5f, hy = std::fabs(r.size.y) * 0.5f;
  // Distance along the ray to the left or right side, and below to the top or bottom; the nearer
  // one is the exit. A ray parallel to a pair of sides gets a huge distance instead of a division
  // by zero.
  float tx = std::fabs(dx) > 1e-6f ? hx / std::fabs(dx) : 1e30f;
  float ty = std::fabs(dy) > 1e-6f ? hy / std::fabs(dy) : 1e30f;
  float t = std::min(tx, ty);
  return {c.x + dx * t, c.y + dy * t};
}

}  // namespace

void UiBatch::Build(Engine& engine, GlyphAtlas& atlas, float outputScale) {
  _vertices.clear();
  _graphics = 0;
  engine.Extension<ui::UiRoot>().CollectDrawList(_drawList);
  for (ui::Graphic* graphic : _drawList) {
    std::size_t before = _vertices.size();
    // A graphic that is neither an image nor a text adds nothing and is not counted.
    if (const auto* image = dynamic_cast<const ui::Image*>(graphic))
      AddImage(*image, atlas);
    else if (const auto* text = dynamic_cast<const ui::Text*>(graphic))
      AddText(*text, atlas, outputScale);
    if (_vertices.size() != before) ++_graphics;
  }
}

void UiBatch::AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
  _vertices.push_back(a);
  _vertices.push_back(b);
  _vertices.push_back(c);
}

void UiBatch::AddQuad(ui::Rect rect, const float uv[4], ui::Color color) {
  // uv[1] is the top row of the texture rect (v grows downwards in the atlas).
  ui::Vec2 lo = rect.min, hi = rect.Max();
  // Both triangles run counter-clockwise with y up, and share the diagonal from bottom left to top
  // right.
  UiVertex bl = Vertex(lo, {uv[0], uv[3]}, color), br = Vertex({hi.x, lo.y}, {uv[2], uv[3]}, color);
  UiVertex tr = Vertex(hi, {uv[2], uv[1]}, color), tl = Vertex({lo.x, hi.y}, {uv[0], uv[1]}, color);
  AddTriangle(bl, br, tr);
  AddTriangle(bl, tr, tl);
}

void UiBatch::AddImage(const ui::Image& image, GlyphAtlas& atlas) {
  ui::Color color = image.EffectiveColor();
  if (color.a <= 0 || image.FillAmount() <= 0) return;
  ui::Rect rect = image.ScreenRect();
  if (rect.size.x <= 0 || rect.size.y <= 0) return;
  float uv[4];
  bool sprite = !image.sprite.empty() && atlas.SpriteUv(image.sprite, uv);
  if (!sprite) {
    ui::Vec2 white = atlas.WhiteUv();
    // All four coordinates collapse to one point, so uvAt below gives the white texel for any
    // position.
    uv[0] = uv[2] = white.x;
    uv[1] = uv[3] = white.y;
  }
  // A point of the rect to its texture coordinate.
  auto uvAt = [&](ui::Vec2 p) {
    // The division relies on the empty-rect check above. At the bottom t is 0 and picks uv[3], at
    // the top it is 1 and picks uv[1].
    float s = (p.x - rect.min.x) / rect.size.x, t = (p.y - rect.min.y) / rect.size.y;
    return ui::Vec2{uv[0] + (uv[2] - uv[0]) * s, uv[3] + (uv[1] - uv[3]) * t};
  };
  if (image.fillMethod != ui::FillMethod::Radial360) {
    ui::Rect filled = image.FilledScreenRect();
    ui::Vec2 a = uvAt(filled.min), b = uvAt(filled.Max());
    // Cropping the texture along with the rect keeps a partly filled sprite from being squeezed:
    // with only the left half filled, the right coordinate is the middle of the sprite.
    const float part[4] = {a.x, b.y, b.x, a.y};
    AddQuad(filled, part, color);
    return;
  }
  if (image.FillAmount() >= 1) {
    AddQuad(rect, uv, color);
    return;
  }
  // A fan of thin wedges from the centre, each ending on the rect's border; the corners the sweep
  // passes are visited too, so a square's sides stay straight.
  const float start = static_cast<float>((6 - std::clamp(image.fillOrigin, 0, 3)) % 4) * (kPi / 2);
  // Angles count clockwise from up, so fillOrigin 0 starts at pi (bottom) and 1 at pi/2 (right).
  const float sweep = image.FillSweepDegrees() * kPi / 180.f;
  std::vector<float> angles{0};
  for (float corner : {std::atan2(rect.size.x, rect.size.y), kPi - std::atan2(rect.size.x, rect.size.y),
                       kPi + std::atan2(rect.size.x, rect.size.y), 2 * kPi - std::atan2(rect.size.x, rect.size.y)}) {
    // Adding two full turns keeps the fmod input positive. For a square filled from the bottom,
    // the lower left corner at 5/4 pi comes out as pi/4, inside a quarter sweep of pi/2.
    float rel = std::fmod(corner - start + 4 * kPi, 2 * kPi);
    if (rel > 0 && rel < sweep) angles.push_back(rel);
  }
  const int steps = 24;
  for (int i = 1; i < steps; ++i) angles.push_back(sweep * static_cast<float>(i) / steps);
  angles.push_back(sweep);
  std::sort(angles.begin(), angles.end());
  // A corner can coincide with a step, and the repeat would make a wedge of no area; unique needs
  // the sort before it.
  angles.erase(std::unique(angles.begin(), angles.end()), angles.end());
  ui::Vec2 centre = rect.Center();
  UiVertex c = Vertex(centre, uvAt(centre), color);
  for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
    ui::Vec2 p = RectEdgePoint(rect, start + angles[i]), q = RectEdgePoint(rect, start + angles[i + 1]);
    // Clockwise on screen: counter-clockwise order is centre, later point, earlier point.
    AddTriangle(c, Vertex(q, uvAt(q), color), Vertex(p, uvAt(p), color));
  }
}

void UiBatch::AddText(const ui::Text& text, GlyphAtlas& atlas, float outputScale) {
  if (!atlas.HasFont() || text.text.empty()) return;
  const ui::Canvas* canvas = ui::CanvasOf(text.Owner());
  if (!canvas) return;
  float groupAlpha = ui::GroupAlpha(text.Owner());
  if (groupAlpha <= 0) return;
  TextLayoutInput input;
  // The font size becomes output pixels here: 14 at a canvas scale of 2 and an output scale of 1.5
  // bakes at 42. The rect stays in screen units.
  input.pixelSize = text.fontSize * canvas->RootCanvas().ScaleFactor() * outputScale;
  input.outputScale = outputScale;
  input.rect = text.ScreenRect();
  input.alignment = text.alignment;
  // LayoutText appends, so without this the previous text's glyphs would be drawn again.
  _glyphs.clear();
  LayoutText(atlas, text.Runs(), input, _glyphs);
  for (const GlyphQuad& g : _glyphs) {
    // Runs can have colours of their own, so the group opacity is applied per glyph.
    ui::Color color = g.color.WithAlpha(g.color.a * groupAlpha);
    if (color.a <= 0) continue;
    const float uv[4] = {g.u0, g.v0, g.u1, g.v1};
    AddQuad(g.rect, uv, color);
  }
}

}  // namespace engine::render
