#pragma once
// Pixel checks on rendered frames (RGBA rows top-down): luminance of patches and rects, so that
// tests state what a frame must show (lit against dark, readable text) instead of comparing
// golden images.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/render/png.h"

namespace testsupport {

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;

  // Relative luminance in 0..1 of the pixel at column x, row y (row 0 at the top).
  [[nodiscard]] float Luminance(int x, int y) const {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    const uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return (0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2]) / 255.f;
  }
  // The luminances of a rect of pixels (columns x0..x1, rows y0..y1 from the top, inclusive, clipped).
  [[nodiscard]] std::vector<float> Luminances(int x0, int y0, int x1, int y1) const {
    std::vector<float> out;
    for (int y = std::max(0, y0); y <= std::min(height - 1, y1); ++y)
      for (int x = std::max(0, x0); x <= std::min(width - 1, x1); ++x) out.push_back(Luminance(x, y));
    return out;
  }
  // The median luminance of a square patch around a point given with y up from the bottom, as
  // the camera's screen points are.
  [[nodiscard]] float PatchMedian(float screenX, float screenYUp, int half) const {
    int x = static_cast<int>(screenX), y = height - 1 - static_cast<int>(screenYUp);
    return Quantile(Luminances(x - half, y - half, x + half, y + half), 0.5f);
  }

  static float Quantile(std::vector<float> values, float q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(q * static_cast<float>(values.size() - 1))];
  }
};

// The contrast ratio of two luminances as accessibility guides define it (1..21).
inline float ContrastRatio(float a, float b) { return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f); }

// Writes the frame to $MURKHOLD_RENDER_OUT/<name>.png when that folder is set, to look at it.
inline void SaveForInspection(const Image& image, const std::string& name) {
  if (const char* dir = std::getenv("MURKHOLD_RENDER_OUT"); dir && *dir)
    engine::render::WritePng(std::string(dir) + "/" + name + ".png", image.width, image.height, image.rgba);
}

}  // namespace testsupport
