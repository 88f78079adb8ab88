#pragma once
// From a window's event coordinates (points, origin top left, y down) to the pointer's screen
// pixels (drawable pixels, origin bottom left, y up). On high-density displays the drawable has
// more pixels than the window has points.
#include "platform/ui/rect.h"

namespace engine::host {

inline ui::Vec2 WindowToScreen(float x, float y, int windowWidth, int windowHeight, int drawableWidth,
                               int drawableHeight) {
  float sx = windowWidth > 0 ? static_cast<float>(drawableWidth) / static_cast<float>(windowWidth) : 1.f;
  float sy = windowHeight > 0 ? static_cast<float>(drawableHeight) / static_cast<float>(windowHeight) : 1.f;
  return {x * sx, static_cast<float>(drawableHeight) - y * sy};
}

}  // namespace engine::host
