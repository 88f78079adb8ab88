/*
 * Rasterises glyphs and small sprite masks into one single-channel image and tells where each one
 * lies in it. stb_truetype packs the glyphs into the rows above the last 64, and those last rows
 * are a strip of 64-pixel sprite cells. Face() bakes a size on its first request; Glyph() and
 * Kerning() look that size up again by the face's pixelSize, so Face() has to come first. A bake
 * or a sprite load marks the pixels dirty until ClearDirty().
 */
#include "platform/render/glyph_atlas.h"

#include <algorithm>
#include <cmath>

#include <stb/stb_truetype.h>

#include "platform/log/log.h"
#include "platform/render/font.h"
#include "platform/render/png.h"

namespace engine::render {
namespace {

constexpr int kMinPixelSize = 6;
constexpr int kMaxPixelSize = 200;
constexpr int kAsciiFirst = 32, kAsciiCount = 95;     // ' ' .. '~'
constexpr int kLatinFirst = 160, kLatinCount = 96;    // U+00A0 .. U+00FF
constexpr int kSpriteCell = 64;                       // white block, circle, ring side by side

}  // namespace

// The pack context stays open as long as the atlas lives, so each new size goes into the space the
// earlier ones left. `info` points into the font's bytes, so the Font must outlive the atlas and
// keep its bytes unchanged.
struct GlyphAtlas::Packing {
  stbtt_pack_context context{};
  stbtt_fontinfo info{};
  bool begun = false;
};

// Entries are never erased, so the face and glyph pointers handed out stay valid for the life of
// the atlas.
struct GlyphAtlas::SizeEntry {
  BakedFace face;
  std::vector<stbtt_packedchar> ascii = std::vector<stbtt_packedchar>(kAsciiCount);
  std::vector<stbtt_packedchar> latin = std::vector<stbtt_packedchar>(kLatinCount);
  std::vector<BakedGlyph> glyphs;  // ascii then latin
  float scale = 0;                 // font units to pixels
  bool ok = false;
};

GlyphAtlas::GlyphAtlas(const Font* font)
    : _font(font), _pixels(static_cast<std::size_t>(kWidth) * kHeight, 0), _packing(std::make_unique<Packing>()) {
  // PackBegin clears the rows it is given, here the first 1984, so the sprites in the last 64
  // survive it. Its padding of 1 keeps an empty pixel between glyphs against bleeding under linear
  // filtering.
  DrawSprites();
  if (_font) {
    const auto& bytes = _font->Bytes();
    stbtt_InitFont(&_packing->info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0));
    // Glyphs pack into the rows above the sprite strip (same stride).
    _packing->begun = stbtt_PackBegin(&_packing->context, _pixels.data(), kWidth, kHeight - kSpriteRows, kWidth, 1,
                                      nullptr) != 0;
  }
}

GlyphAtlas::~GlyphAtlas() {
  if (_packing->begun) stbtt_PackEnd(&_packing->context);
}

void GlyphAtlas::DrawSprites() {
  // Turns a coverage of 0..1 into a byte, rounded: 0.5 gives 128. `y` counts from the top of the
  // sprite strip.
  auto put = [this](int cell, int x, int y, float value) {
    _pixels[static_cast<std::size_t>(kHeight - kSpriteRows + y) * kWidth + cell * kSpriteCell + x] =
        static_cast<uint8_t>(std::clamp(value, 0.f, 1.f) * 255.f + 0.5f);
  };
  for (int y = 0; y < kSpriteCell; ++y)
    for (int x = 0; x < kSpriteCell; ++x) {
      put(0, x, y, 1);
      // Distance from the cell's centre in cells of radius 1, with one pixel of soft edge.
      float dx = (static_cast<float>(x) + 0.5f) - kSpriteCell / 2.f, dy = (static_cast<float>(y) + 0.5f) - kSpriteCell / 2.f;
      float d = std::sqrt(dx * dx + dy * dy);
      float outer = kSpriteCell / 2.f - 1;
      // With a radius of 31, coverage is full up to a distance of 30.5 and zero from 31.5 on.
      put(1, x, y, outer - d + 0.5f);
      float ringWidth = kSpriteCell * 0.12f;
      // The smaller of "inside the outer edge" and "outside the inner edge" leaves a band from
      // about 23.3 to 31 pixels.
      put(2, x, y, std::min(outer - d + 0.5f, d - (outer - ringWidth) + 0.5f));
    }
}

ui::Vec2 GlyphAtlas::WhiteUv() const {
  // The middle of cell 0, pixel (32, 2016), has white on all sides, so filtering still reads 1.
  return {(kSpriteCell / 2.f) / kWidth, (static_cast<float>(kHeight - kSpriteRows) + kSpriteCell / 2.f) / kHeight};
}

int GlyphAtlas::LoadSprite(const std::string& name) {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  const std::string path = _spriteFolder + "/" + name + ".png";
  if (_spriteFolder.empty() || !ReadPng(path, width, height, rgba)) {
    log::Warning("UI sprite \"" + name + "\" has no file " + path + ": drawn as a plain rect");
    return -1;
  }
  // The strip has 2048 / 64 = 32 cells and three are built in, so 29 files fit. A rejected file
  // uses up no cell.
  if (width > kSpriteCell || height > kSpriteCell || _nextSpriteCell >= kWidth / kSpriteCell) {
    log::Warning("UI sprite " + path + " is larger than " + std::to_string(kSpriteCell) +
                 " pixels or the sprite strip is full: drawn as a plain rect");
    return -1;
  }
  const int cell = _nextSpriteCell++;
  // Centred in its cell, the rest of the cell empty.
  const int left = (kSpriteCell - width) / 2, top = (kSpriteCell - height) / 2;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
      // The strongest channel counts as brightness, so a coloured icon keeps its full strength.
      // Alpha 128 with brightness 200 stores 100.
      const int brightness = std::max({p[0], p[1], p[2]});
      _pixels[static_cast<std::size_t>(kHeight - kSpriteRows + top + y) * kWidth + cell * kSpriteCell + left + x] =
          static_cast<uint8_t>((p[3] * brightness + 127) / 255);
    }
  _dirty = true;
  return cell;
}

bool GlyphAtlas::SpriteUv(std::string_view name, float uv[4]) {
  int cell = name == "circle" ? 1 : name == "ring" ? 2 : -1;
  if (cell < 0) {
    auto found = _spriteCells.find(name);
    // A result of -1 is kept too, so a missing file is tried and logged once. A name asked for
    // before SetSpriteFolder() therefore stays unknown afterwards.
    if (found == _spriteCells.end()) found = _spriteCells.emplace(std::string(name), LoadSprite(std::string(name))).first;
    cell = found->second;
  }
  if (cell < 0) return false;
  // Half a texel inside the cell: linear filtering at the edge must not reach the neighbour
  // (the white block left of the circle showed as a line at its left edge).
  uv[0] = (static_cast<float>(cell * kSpriteCell) + 0.5f) / kWidth;
  // Cell 1 spans 64.5 to 127.5 across and 1984.5 to 2047.5 down, in texels.
  uv[1] = (static_cast<float>(kHeight - kSpriteRows) + 0.5f) / kHeight;
  uv[2] = (static_cast<float>((cell + 1) * kSpriteCell) - 0.5f) / kWidth;
  uv[3] = (static_cast<float>(kHeight - kSpriteRows + kSpriteCell) - 0.5f) / kHeight;
  return true;
}

const BakedFace* GlyphAtlas::Face(float pixelSize) {
  if (!_font || !_packing->begun) return nullptr;
  // 13.5 becomes 14, 3 becomes 6 and 500 becomes 200.
  int size = std::clamp(static_cast<int>(std::lround(pixelSize)), kMinPixelSize, kMaxPixelSize);
  auto found = _sizes.find(size);
  // After one size has failed to fit, no further size is tried, not even a smaller one.
  if (found == _sizes.end() && !_full) {
    auto entry = std::make_unique<SizeEntry>();
    stbtt_pack_range ranges[2]{};
    ranges[0].font_size = STBTT_POINT_SIZE(static_cast<float>(size));  // the size is the em, as UI font sizes are
    ranges[0].first_unicode_codepoint_in_range = kAsciiFirst;
    ranges[0].num_chars = kAsciiCount;
    ranges[0].chardata_for_range = entry->ascii.data();
    ranges[1] = ranges[0];
    ranges[1].first_unicode_codepoint_in_range = kLatinFirst;
    ranges[1].num_chars = kLatinCount;
    ranges[1].chardata_for_range = entry->latin.data();
    entry->ok = stbtt_PackFontRanges(&_packing->context, _font->Bytes().data(), 0, ranges, 2) != 0;
    // Set on failure as well, because a failed pack may have drawn some of its glyphs.
    _dirty = true;
    if (entry->ok) {
      // Must be the em mapping, to match the em size the glyphs were packed with; otherwise
      // metrics and kerning would not fit them.
      entry->scale = stbtt_ScaleForMappingEmToPixels(&_packing->info, static_cast<float>(size));
      int ascent = 0, descent = 0, gap = 0;
      stbtt_GetFontVMetrics(&_packing->info, &ascent, &descent, &gap);
      entry->face = {size, static_cast<float>(ascent) * entry->scale, static_cast<float>(descent) * entry->scale,
                     static_cast<float>(gap) * entry->scale};
      entry->glyphs.resize(kAsciiCount + kLatinCount);
      for (int i = 0; i < kAsciiCount + kLatinCount; ++i) {
        // Rows are counted from the top of the whole image, so v is divided by the full kHeight
        // although the packer was given fewer rows.
        const stbtt_packedchar& c = i < kAsciiCount ? entry->ascii[i] : entry->latin[i - kAsciiCount];
        entry->glyphs[i] = {c.xoff,
                            c.yoff,
                            c.xoff2,
                            c.yoff2,
                            static_cast<float>(c.x0) / kWidth,
                            static_cast<float>(c.y0) / kHeight,
                            static_cast<float>(c.x1) / kWidth,
                            static_cast<float>(c.y1) / kHeight,
                            c.xadvance};
      }
    } else {
      _full = true;  // part of the range may be in; the size is not used
    }
    found = _sizes.emplace(size, std::move(entry)).first;
  }
  if (found != _sizes.end() && found->second->ok) return &found->second->face;
  // The nearest size that made it in.
  const BakedFace* best = nullptr;
  // Sizes come in ascending order and the comparison is strict, so a tie goes to the smaller: with
  // 12 and 16 baked, 14 gets 12. The result is null when no size was baked.
  for (const auto& [baked, entry] : _sizes)
    if (entry->ok && (!best || std::abs(baked - size) < std::abs(best->pixelSize - size))) best = &entry->face;
  return best;
}

const BakedGlyph* GlyphAtlas::Glyph(const BakedFace& face, int codepoint) const {
  auto found = _sizes.find(face.pixelSize);
  if (found == _sizes.end() || !found->second->ok) return nullptr;
  const auto& glyphs = found->second->glyphs;
  if (codepoint >= kAsciiFirst && codepoint < kAsciiFirst + kAsciiCount) return &glyphs[codepoint - kAsciiFirst];
  // Latin-1 glyphs follow the 95 ASCII ones: U+00E9 (233) is at 95 + 233 - 160 = 168.
  if (codepoint >= kLatinFirst && codepoint < kLatinFirst + kLatinCount)
    return &glyphs[kAsciiCount + codepoint - kLatinFirst];
  return &glyphs['?' - kAsciiFirst];
}

float GlyphAtlas::Kerning(const BakedFace& face, int left, int right) const {
  auto found = _sizes.find(face.pixelSize);
  if (found == _sizes.end() || !found->second->ok) return 0;
  // The font gives kerning in font units, usually negative where a pair moves closer, and the
  // entry's scale turns it into pixels.
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&_packing->info, left, right)) * found->second->scale;
}

// `i` must be below text.size(), as the first byte is read unchecked. Each call moves `i` on by at
// least one byte, so a loop over the text ends.
int DecodeUtf8(std::string_view text, std::size_t& i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char c = byte(i);
  int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
    ++i;
    return 0xFFFD;
  }
  // The mask keeps the payload bits of the first byte: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. C3
  // A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
  int codepoint = length == 1 ? c : c & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    unsigned char next = byte(i + static_cast<std::size_t>(k));
    if ((next >> 6) != 0x2) {
      // Skips just the lead byte, so a valid character after a broken sequence survives: C3 41
      // gives U+FFFD, then 'A'.
      ++i;
      return 0xFFFD;
    }
    codepoint = (codepoint << 6) | (next & 0x3F);
  }
  i += static_cast<std::size_t>(length);
  return codepoint;
}

}  // namespace engine::render
