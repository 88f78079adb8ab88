// Window coordinates (points, y down) become pointer pixels (drawable, y up).
#include <gtest/gtest.h>

#include "platform/host/pointer_mapping.h"

namespace {

TEST(PointerMapping, FlipsYAndScalesToTheDrawable) {
  struct Case {
    float x, y;
    int ww, wh, dw, dh;
    float ex, ey;
  };
  const Case cases[] = {
      {0, 0, 540, 960, 540, 960, 0, 960},       // top left is the top of a y-up screen
      {270, 960, 540, 960, 540, 960, 270, 0},   // bottom edge
      {100, 200, 540, 960, 1080, 1920, 200, 1520},  // a high-density display doubles
      {5, 5, 0, 0, 10, 10, 5, 5},               // a window of no size yet does not divide by zero
  };
  for (const Case& c : cases) {
    engine::ui::Vec2 p = engine::host::WindowToScreen(c.x, c.y, c.ww, c.wh, c.dw, c.dh);
    EXPECT_FLOAT_EQ(p.x, c.ex);
    EXPECT_FLOAT_EQ(p.y, c.ey);
  }
}

}  // namespace
