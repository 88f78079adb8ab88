#pragma once
// A TrueType font as a content asset: {"type": "Font", "file": "/usr/share/fonts/.../x.ttf"}.
// The file is read when the asset loads; a missing or unreadable file fails the load naming the
// asset and the field. The path is the file system's (the web build packs the file at the same
// path), because fonts are system files, not game content.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/content/asset.h"

namespace engine::render {

class Font : public content::Asset {
 public:
  std::string file;

  [[nodiscard]] const std::vector<uint8_t>& Bytes() const { return _bytes; }

  void ReadFields(content::FieldReader& reader) override;

 private:
  std::vector<uint8_t> _bytes;
};

}  // namespace engine::render
