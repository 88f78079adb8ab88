// The desktop's sound device: a device that opens is fed from the mixer; when none opens the game
// goes on silently and clips still end on time.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/mixer.h"
#include "platform/audio/native/sound_output.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "support/temp_assets.h"

namespace {

using namespace engine;
using namespace engine::audio;

// Runs one playback scenario per SDL audio driver name, once with a driver that opens and once
// with a name that does not exist. The fixture gives a speaker a 0.2 s clip; the test then opens
// the output, starts the source and lets Pump move the mixer on. Either way the source must
// advance, and without a device it must also reach its end.
class SoundOutputTest : public ::testing::TestWithParam<const char*> {
 protected:
  SoundOutputTest() {
    clip.duration = 0.2f;
    source = &engine.CreateObject("Speaker").AddComponent<AudioSource>();
    source->clip = &clip;
  }
  testsupport::TempAssets assets;
  Engine engine{{assets.Root(), 1}};
  AudioClip clip;
  AudioSource* source = nullptr;
};

TEST_P(SoundOutputTest, PlaysThroughTheDeviceOrSilentlyAndNeverFails) {
  const std::string driver = GetParam();
  // Set before Open, since SDL takes its audio driver from this variable when audio starts. The
  // inner block destroys the output before the variable is removed again.
  setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
  {
    SoundOutput output;
    bool open = output.Open();
    EXPECT_EQ(open, driver == "dummy") << output.Error();
    EXPECT_EQ(output.IsOpen(), open);
    if (!open) {
      EXPECT_FALSE(output.Error().empty());
    }
    source->Play();
    auto& mixer = engine.Extension<Mixer>();
    output.Pump(mixer, 0.05);
    EXPECT_GT(source->Time(), 0.0) << "the mixer moved on";
    EXPECT_LE(source->Time(), SoundOutput::kQueueSeconds + 1e-6);
    if (!open) {
      // 0.05 + 0.2 = 0.25 s pumped in all, longer than the 0.2 s clip.
      output.Pump(mixer, 0.2);
      EXPECT_FALSE(source->IsPlaying()) << "silent, the clip still ends on time";
    }
  }
  unsetenv("SDL_AUDIODRIVER");
}

INSTANTIATE_TEST_SUITE_P(Drivers, SoundOutputTest, ::testing::Values("dummy", "no-such-driver"));

}  // namespace
