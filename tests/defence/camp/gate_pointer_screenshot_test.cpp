// The gate pointer as a player sees it, in frames the game binary renders: while the gate is in
// view its health icon stands over the gate in the middle of the screen; walked east to the farm,
// with the gate off screen to the left, the icon stands at the screen's left edge.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/render/png.h"
#include "support/scripts.h"
#include "support/shell.h"
#include "support/temp_assets.h"

namespace {

using testsupport::kWalkToTheFarmZone;

struct Fill {
  int count = 0;
  double meanX = -1, meanY = -1;  // pixels from the top left
};

// The pixels of the pointer's health fill (a full, bright green nothing else in the level has),
// below the HUD's top band, whose money icon is green too.
Fill GreenFill(const std::filesystem::path& png) {
  int w = 0, h = 0;
  Fill fill;
  std::vector<uint8_t> pixels;
  if (!engine::render::ReadPng(png.string(), w, h, pixels)) return fill;
  double sx = 0, sy = 0;
  constexpr int kHudBand = 100;  // pixels from the top
  for (int y = kHudBand; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = &pixels[(static_cast<std::size_t>(y) * w + x) * 4];
      if (p[1] > 180 && p[0] < 140 && p[2] < 150) {
        ++fill.count;
        sx += x;
        sy += y;
      }
    }
  if (fill.count > 0) fill.meanX = sx / fill.count, fill.meanY = sy / fill.count;
  return fill;
}

struct Moment {
  const char* seconds;
  bool gateInView;
};
void PrintTo(const Moment& m, std::ostream* out) { *out << m.seconds << " s"; }

class GatePointerScreenshot : public ::testing::TestWithParam<Moment> {};

TEST_P(GatePointerScreenshot, ThePointerStandsOverTheGateOrAtTheScreensEdge) {
  testsupport::TempAssets files;
  files.Write("walk.jsonl", kWalkToTheFarmZone);
  const std::filesystem::path shot = files.Root() / "shot.png";
  const testsupport::ShellResult r = testsupport::RunGame(
      "--headless --seconds " + std::string(GetParam().seconds) + " --input " + (files.Root() / "walk.jsonl").string() +
      " --save-dir " + (files.Root() / "save").string() + " --screenshot " + shot.string());
  ASSERT_EQ(r.status, 0) << r.output;
  const Fill fill = GreenFill(shot);
  std::cout << "pointer fill: " << fill.count << " px around (" << fill.meanX << ", " << fill.meanY << ")\n";
  ASSERT_GT(fill.count, 500) << "the pointer shows, filled with the gate's full health";
  if (GetParam().gateInView) {
    EXPECT_GT(fill.meanX, 200);
    EXPECT_LT(fill.meanX, 340) << "over the gate, straight ahead";
  } else {
    EXPECT_LT(fill.meanX, 50) << "at the left edge, towards the gate";
    EXPECT_GT(fill.meanX, 25) << "and whole on the screen";
  }
}

INSTANTIATE_TEST_SUITE_P(Walk, GatePointerScreenshot, ::testing::Values(Moment{"3", true}, Moment{"10", false}));

}  // namespace
