// What a player sees of the first level's loading, in frames the game binary renders: a long band
// of the bar's warm fill at full brightness (drawn above the opening fade) while the level loads,
// and none once it is there.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "support/shell.h"
#include "support/temp_assets.h"

namespace {

// The longest run, in any row, of pixels of the bar's fill colour (a bright warm yellow), or -1
// when the screenshot cannot be read.
int LongestFillRun(const std::filesystem::path& png) {
  int w = 0, h = 0, channels = 0;
  uint8_t* pixels = stbi_load(png.string().c_str(), &w, &h, &channels, 3);
  if (!pixels) return -1;
  int longest = 0;
  for (int y = 0; y < h; ++y) {
    int run = 0;
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = pixels + (static_cast<std::size_t>(y) * w + x) * 3;
      const bool fill = p[0] > 220 && p[1] > 160 && p[1] < 230 && p[2] < 130;
      run = fill ? run + 1 : 0;
      longest = std::max(longest, run);
    }
  }
  stbi_image_free(pixels);
  return longest;
}

struct Moment {
  std::string seconds;  // when the frame is rendered
  bool loading;         // the level is still loading then
};
void PrintTo(const Moment& m, std::ostream* out) { *out << m.seconds << " s"; }

class LoadingScreenshot : public ::testing::TestWithParam<Moment> {};

TEST_P(LoadingScreenshot, TheBarIsSeenOnlyWhileTheLevelLoads) {
  const auto& [seconds, loading] = GetParam();
  testsupport::TempAssets save;
  const std::filesystem::path shot = save.Root() / "shot.png";
  // The game scene opens at 0.93 s and its level spawns about 0.3 s later.
  testsupport::ShellResult r = testsupport::RunGame("--headless --save-dir " + save.Root().string() + " --seconds " +
                                                    seconds + " --screenshot " + shot.string());
  ASSERT_EQ(r.status, 0) << r.output;
  const int run = LongestFillRun(shot);
  ASSERT_GE(run, 0) << "no screenshot: " << r.output;
  if (loading) {
    EXPECT_GE(run, 100) << "at " << seconds << " s the bar should be up and more than a quarter full";
  } else {
    EXPECT_LT(run, 20) << "at " << seconds << " s the level is there and the bar gone";
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, LoadingScreenshot,
                         ::testing::Values(Moment{"1.15", true}, Moment{"3", false}),
                         [](const auto& info) { return info.param.loading ? "Loading" : "Loaded"; });

}  // namespace
