// The game is not silent: the camp's ambience plays from the game scene's start, through the mixer
// that every host's sound output reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/mixer.h"
#include "support/game_scene.h"

TEST(Ambience, TheGameSceneSoundsFromItsStart) {
  testsupport::GameScene game;
  ASSERT_TRUE(game.Run());
  std::vector<float> samples(48000 / 2);
  game.engine.Extension<engine::audio::Mixer>().Mix(samples.data(), static_cast<int>(samples.size()), 48000);
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  EXPECT_GT(peak, 0.001f) << "half a second of the game scene is silent";
}
