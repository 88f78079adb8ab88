// PNG files of frames: what is written reads back pixel for pixel, rows top-down; bad sizes and
// unwritable paths are refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "platform/render/png.h"
#include "support/temp_assets.h"

namespace rendertest {
namespace {

// Writes a pixel buffer with WritePng into a temporary folder and decodes the file with stb_image,
// so the result is judged by a separate reader. The second test passes input that must return
// false and checks that the refused sizes leave no file behind.
TEST(PngTest, WhatIsWrittenReadsBack) {
  testsupport::TempAssets dir;
  const int w = 7, h = 3;
  std::vector<uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
  // The 84 bytes are all different, since 37 shares no factor with 256, so swapped rows, columns
  // or channels would show in the comparison.
  for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 37 + 11);
  std::string path = (dir.Root() / "frame.png").string();
  ASSERT_TRUE(engine::render::WritePng(path, w, h, rgba));
  int rw = 0, rh = 0, channels = 0;
  uint8_t* read = stbi_load(path.c_str(), &rw, &rh, &channels, 4);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(rw, w);
  EXPECT_EQ(rh, h);
  std::vector<uint8_t> back(read, read + rgba.size());
  stbi_image_free(read);
  EXPECT_EQ(back, rgba) << "the first row of the buffer is the image's top row";
}

TEST(PngTest, RefusesAWrongSizeAndAnUnwritablePath) {
  testsupport::TempAssets dir;
  std::vector<uint8_t> rgba(4 * 4 * 4, 255);
  // The buffer holds 64 bytes for 4 x 4 pixels, while 4 x 5 would need 80.
  EXPECT_FALSE(engine::render::WritePng((dir.Root() / "a.png").string(), 4, 5, rgba));
  EXPECT_FALSE(engine::render::WritePng((dir.Root() / "a.png").string(), 0, 0, {}));
  EXPECT_FALSE(std::filesystem::exists(dir.Root() / "a.png"));
  EXPECT_FALSE(engine::render::WritePng((dir.Root() / "no" / "such" / "dir.png").string(), 4, 4, rgba));
}

}  // namespace
}  // namespace rendertest
