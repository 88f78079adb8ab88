#pragma once
// One single-channel texture holding everything the UI draws with, so the whole UI is one
// batch: glyphs of the font baked at each pixel size asked for, a white block for plain quads,
// the built-in sprite shapes ("circle", "ring") and sprites from the content folder.
// - Any other sprite name is a PNG of the sprite folder ("icons/iron": <folder>/icons/iron.png),
//   at most kSpriteCell pixels square, read on its first use into a cell of the sprite strip as
//   a mask (its alpha, times its brightness), tinted by the image's colour. A name without such
//   a file, or past the strip's last cell, draws as a plain rect; it is logged once.
// - A size is baked on its first use (printable ASCII and Latin-1), rounded to whole pixels
//   (6..200). When the atlas is full, the nearest baked size stands in and is scaled.
// - Baking changes the pixels and sets Dirty(); the renderer uploads and clears it. Bake every
//   text of a frame before drawing it, so that one upload serves the frame.
// - Texture coordinates have v = 0 at the first row of Pixels().
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/rect.h"

namespace engine::render {

class Font;

// One glyph at one size, in pixels of that size: the quad relative to the pen on the baseline
// (y down, as in the font), its texture rect, and the advance of the pen.
struct BakedGlyph {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  float advance = 0;
};

// A face at one size: metrics in pixels of `pixelSize` (ascent up positive, descent negative).
struct BakedFace {
  int pixelSize = 0;
  float ascent = 0, descent = 0, lineGap = 0;
  [[nodiscard]] float LineHeight() const { return ascent - descent + lineGap; }
};

class GlyphAtlas {
 public:
  static constexpr int kWidth = 2048;
  static constexpr int kHeight = 2048;
  static constexpr int kSpriteRows = 64;  // the last rows: white block and sprite shapes

  // Without a font only the white block and the sprites are there.
  explicit GlyphAtlas(const Font* font);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  [[nodiscard]] const Font* GetFont() const { return _font; }
  [[nodiscard]] bool HasFont() const { return _font != nullptr; }
  // The face baked at (about) `pixelSize`; null without a font. The face may differ in size from
  // the one asked for when the atlas is full; scale by asked / face.pixelSize.
  const BakedFace* Face(float pixelSize);
  // A glyph of a face (codepoints not baked give '?'); null when the face has none.
  [[nodiscard]] const BakedGlyph* Glyph(const BakedFace& face, int codepoint) const;
  // Kerning between two codepoints, in pixels of the face.
  [[nodiscard]] float Kerning(const BakedFace& face, int left, int right) const;

  // The centre of the white block: a texture point that reads 1.
  [[nodiscard]] ui::Vec2 WhiteUv() const;
  // Where sprite files are read from (the content folder); none: only the built-in shapes.
  void SetSpriteFolder(std::string folder) { _spriteFolder = std::move(folder); }
  // The texture rect (u0, v0, u1, v1) of a sprite, read on first use; false for an unknown name.
  bool SpriteUv(std::string_view name, float uv[4]);

  [[nodiscard]] const std::vector<uint8_t>& Pixels() const { return _pixels; }
  [[nodiscard]] bool Dirty() const { return _dirty; }
  void ClearDirty() { _dirty = false; }

 private:
  struct Packing;
  struct SizeEntry;
  void DrawSprites();
  // The cell of a sprite file read into the strip, or -1.
  int LoadSprite(const std::string& name);

  const Font* _font;
  std::vector<uint8_t> _pixels;
  std::unique_ptr<Packing> _packing;
  std::map<int, std::unique_ptr<SizeEntry>> _sizes;  // by pixel size; failed bakes kept as empty
  bool _full = false;
  bool _dirty = true;
  std::string _spriteFolder;
  std::map<std::string, int, std::less<>> _spriteCells;  // by name; -1: no such sprite
  int _nextSpriteCell = 3;  // after the white block, circle and ring
};

// Decodes one UTF-8 codepoint at `i` and advances it; malformed bytes give U+FFFD.
int DecodeUtf8(std::string_view text, std::size_t& i);

}  // namespace engine::render
