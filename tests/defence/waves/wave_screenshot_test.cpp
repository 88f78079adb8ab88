// What a player sees during a wave, in frames the game binary renders with four built turrets:
// the enemies' glowing eyes on the path north of the gate, the turrets' level panels, and the wave
// panel's bar turned from the countdown's yellow to the spawning red; before the wave, on its
// countdown, the path is empty.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/render/png.h"
#include "support/saved_progress.h"
#include "support/shell.h"
#include "support/temp_assets.h"

namespace {

// Tap to start and walk up to the gate, so the camera looks down the path beyond it.
constexpr const char* kToTheGate = R"({"t":2,"type":"down","x":270,"y":480}
{"t":2.1,"type":"up","x":270,"y":480}
{"t":3,"type":"down","x":270,"y":700}
{"t":3.2,"type":"move","x":270,"y":600}
{"t":6.2,"type":"up","x":270,"y":600}
)";

struct Frame {
  int eyes = -1;  // glowing red pixels on the field north of the gate (below the panel, the upper 35 %)
  int panelText = 0;  // bright text pixels of the turrets' level panels (LEVEL n)
  uint8_t bar[3] = {0, 0, 0};  // the wave bar's colour near its left end
};

Frame Look(const std::filesystem::path& png) {
  Frame f;
  int w = 0, h = 0;
  std::vector<uint8_t> pixels;
  if (!engine::render::ReadPng(png.string(), w, h, pixels)) return f;
  auto at = [&](int x, int y) { return pixels.data() + (static_cast<std::size_t>(y) * w + x) * 4; };
  f.eyes = 0;
  for (int y = h * 150 / 960; y < h * 35 / 100; ++y)  // below the wave panel
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = at(x, y);
      f.eyes += p[0] > 150 && p[1] < 90 && p[2] < 90;
    }
  for (int y = h * 46 / 100; y < h * 56 / 100; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = at(x, y);
      f.panelText += p[0] > 200 && p[1] > 170 && p[2] > 90 && p[2] < 200;
    }
  const uint8_t* b = at(w * 35 / 100, 130 * h / 960);
  for (int i = 0; i < 3; ++i) f.bar[i] = b[i];
  return f;
}

Frame At(const std::string& seconds) {
  testsupport::TempAssets files;
  files.Write("walk.jsonl", kToTheGate);
  const auto save = files.Root() / "save";
  const testsupport::ShellResult stored =
      testsupport::StoreProgressRecord(save, R"({"TurretsLevels":{"Levels":[1,2,3,4]}})");
  EXPECT_EQ(stored.status, 0) << stored.output;
  const std::filesystem::path shot = files.Root() / "shot.png";
  const testsupport::ShellResult r = testsupport::RunGame(
      "--headless --seconds " + seconds + " --input " + (files.Root() / "walk.jsonl").string() + " --save-dir " +
      save.string() + " --screenshot " + shot.string());
  EXPECT_EQ(r.status, 0) << r.output;
  return Look(shot);
}

TEST(WaveScreenshot, DuringAWaveItsEnemiesTheTurretsAndThePanelShow) {
  const Frame before = At("30");  // on the first countdown
  const Frame during = At("64");  // the wave on the path, the first enemies near the gate
  ASSERT_GE(before.eyes, 0) << "the frame was rendered";
  std::cout << "eye pixels: " << before.eyes << " on the countdown, " << during.eyes << " during the wave; "
            << "panel text pixels " << during.panelText << "; bar " << int(before.bar[0]) << "," << int(before.bar[1])
            << "," << int(before.bar[2]) << " then " << int(during.bar[0]) << "," << int(during.bar[1]) << ","
            << int(during.bar[2]) << "\n";
  EXPECT_GT(during.eyes, before.eyes + 25) << "the enemies' eyes glow on the path";
  EXPECT_GT(during.panelText, 100) << "the built turrets show their levels";
  EXPECT_GT(before.bar[1], 150) << "the countdown's bar is yellow";
  EXPECT_LT(during.bar[1], 120) << "the spawning bar is red";
  EXPECT_GT(during.bar[0], 180);
}

}  // namespace
