// What a player sees when a safe zone opens, in frames the game binary renders: walked into the
// closed zone by the farm, the ground round the player is lit far wider than by its own light just
// before, when the zone was still dark.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/render/png.h"
#include "support/scripts.h"
#include "support/shell.h"
#include "support/temp_assets.h"

namespace {

using testsupport::kWalkToTheFarmZone;

// Lit pixels (the sum of the channels above 150: warm ground under a light, not the dark field)
// in the band of the screen round the player, above the joystick; -1 when unreadable.
int LitPixelsAroundThePlayer(const std::filesystem::path& png) {
  int w = 0, h = 0;
  std::vector<uint8_t> pixels;
  if (!engine::render::ReadPng(png.string(), w, h, pixels)) return -1;
  int lit = 0;
  for (int y = h * 30 / 100; y < h * 66 / 100; ++y)
    for (int x = w / 4; x < w; ++x) {
      const uint8_t* p = &pixels[(static_cast<std::size_t>(y) * w + x) * 4];
      lit += p[0] + p[1] + p[2] > 150;
    }
  return lit;
}

int LitAt(const std::string& seconds) {
  testsupport::TempAssets files;
  files.Write("walk.jsonl", kWalkToTheFarmZone);
  const std::filesystem::path shot = files.Root() / "shot.png";
  const testsupport::ShellResult r = testsupport::RunGame(
      "--headless --seconds " + seconds + " --input " + (files.Root() / "walk.jsonl").string() + " --save-dir " +
      (files.Root() / "save").string() + " --screenshot " + shot.string());
  EXPECT_EQ(r.status, 0) << r.output;
  return LitPixelsAroundThePlayer(shot);
}

TEST(SafeZoneLightScreenshot, AnOpenedZoneLightsTheGroundRoundThePlayer) {
  const int dark = LitAt("6.6");  // beside the closed zone, in the player's own light
  const int open = LitAt("10");   // inside it, grown to its full size
  ASSERT_GT(dark, 0) << "the player's own light shows";
  EXPECT_GT(open, dark * 3 / 2) << "lit pixels before " << dark << ", after " << open;
  std::cout << "lit pixels round the player: " << dark << " beside the closed zone, " << open << " in it opened\n";
}

}  // namespace
