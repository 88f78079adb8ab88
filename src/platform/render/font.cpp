/*
 * Reads a whole font file into memory and checks that stb_truetype can open the first font in it,
 * so a loaded asset's Bytes() can be parsed again from the same buffer.
 */
#include "platform/render/font.h"

#include <fstream>
#include <iterator>

#include <stb/stb_truetype.h>

#include "platform/content/field_reader.h"

namespace engine::render {

void Font::ReadFields(content::FieldReader& reader) {
  Asset::ReadFields(reader);
  reader.String("file", file);
  if (file.empty()) reader.Fail("file", "expected the path of a TrueType font file");
  std::ifstream in(file, std::ios::binary);
  if (!in) reader.Fail("file", "cannot read the font file " + file);
  _bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // The offset lookup gives -1 for data it does not recognise.
  if (_bytes.empty() || stbtt_GetFontOffsetForIndex(_bytes.data(), 0) < 0)
    reader.Fail("file", "not a TrueType font: " + file);
  stbtt_fontinfo info;
  if (!stbtt_InitFont(&info, _bytes.data(), stbtt_GetFontOffsetForIndex(_bytes.data(), 0)))
    reader.Fail("file", "not a TrueType font: " + file);
}

}  // namespace engine::render
