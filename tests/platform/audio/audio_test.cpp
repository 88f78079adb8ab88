// Sounds made from descriptions, and sources that play, pause, stop and loop them through the mixer.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_content.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/mixer.h"
#include "platform/content/content_error.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "support/temp_assets.h"

namespace {

using namespace engine;
using namespace engine::audio;

// Plays a half-second square wave through the engine's mixer and judges playing, pausing, looping,
// volume and clipping by the loudness of the output buffer and the position of the source. The
// fixture owns the asset folder, the engine and one clip, which the sources made by a test share.
// Playback moves on when a test calls Mix or Advance, so the order and length of those calls
// decide where a source stands. At this rate one frame is one millisecond and the fixture's clip
// is 500 frames long.
constexpr int kRate = 1000;

class Audio : public ::testing::Test {
 protected:
  // A square wave without fades keeps one magnitude throughout, so a mix taken anywhere inside the
  // clip peaks at 0.5.
  Audio() : engine({assets.Root(), 1}) {
    clip = std::make_unique<AudioClip>();
    clip->waveform = Waveform::Square;
    clip->frequency = 100;
    clip->duration = 0.5f;
    clip->attack = 0;
    clip->release = 0;
    clip->volume = 0.5f;
  }
  AudioSource& MakeSource() {
    AudioSource& source = engine.CreateObject("Speaker").AddComponent<AudioSource>();
    source.clip = clip.get();
    return source;
  }
  // The buffer starts full of 9s, so a frame the mixer fails to overwrite shows up as a peak of 9.
  std::vector<float> Mix(int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames), 9.f);
    engine.Extension<Mixer>().Mix(out.data(), frames, kRate);
    return out;
  }
  static float Peak(const std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
  }

  // Must stay above engine: members are built in declaration order and the engine's constructor
  // reads assets.Root().
  testsupport::TempAssets assets;
  Engine engine;
  std::unique_ptr<AudioClip> clip;
};

TEST_F(Audio, AClipIsItsDurationLongAndTheSameEveryTime) {
  const std::vector<float>& samples = clip->Samples(kRate);
  EXPECT_EQ(samples.size(), 500u);
  EXPECT_FLOAT_EQ(Peak(samples), 0.5f);
  std::vector<float> first = samples;
  // Two separate clips per waveform must give equal samples. Noise is in the list, so it has to be
  // repeatable too.
  for (Waveform w : {Waveform::Sine, Waveform::Triangle, Waveform::Saw, Waveform::Noise}) {
    AudioClip a;
    a.waveform = w;
    AudioClip b;
    b.waveform = w;
    EXPECT_EQ(a.Samples(8000), b.Samples(8000)) << static_cast<int>(w);
    EXPECT_GT(Peak(a.Samples(8000)), 0.5f);
    EXPECT_LE(Peak(a.Samples(8000)), 1.f);
  }
  // At 2000 Hz the attack lasts 0.1 * 2000 = 200 frames, so sample 10 is a twentieth of the way
  // into the fade.
  clip->attack = 0.1f;
  EXPECT_EQ(clip->Samples(2000).size(), 1000u) << "another rate makes a new buffer";
  EXPECT_LT(std::fabs(clip->Samples(2000)[10]), 0.1f) << "the attack fades in";
}

TEST_F(Audio, ASourceIsSilentUntilPlayedAndStopsAtTheClipsEnd) {
  AudioSource& source = MakeSource();
  EXPECT_EQ(Peak(Mix(100)), 0.f) << "the mixer clears what it is given";
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_FLOAT_EQ(Peak(Mix(100)), 0.5f);
  source.volume = 0.5f;
  EXPECT_FLOAT_EQ(Peak(Mix(100)), 0.25f);
  // 100 + 100 + 400 frames make 600, past the clip's 500, so the end falls inside this mix.
  Mix(400);
  EXPECT_FALSE(source.IsPlaying()) << "a clip that is not looped ends";
  EXPECT_EQ(Peak(Mix(100)), 0.f);
}

TEST_F(Audio, PauseHoldsThePlaceStopRewindsAndLoopWraps) {
  AudioSource& source = MakeSource();
  source.Play();
  Mix(200);
  source.Pause();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(Peak(Mix(100)), 0.f);
  source.UnPause();
  EXPECT_NEAR(source.Time(), 0.2, 1e-9) << "a paused source does not advance";
  source.Stop();
  EXPECT_EQ(source.Time(), 0);
  EXPECT_EQ(Peak(Mix(100)), 0.f);

  source.loop = true;
  source.Play();
  // Two full lengths of the clip in one call: frame 750 is frame 250 of the second round.
  std::vector<float> twice = Mix(1000);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_FLOAT_EQ(std::fabs(twice[750]), 0.5f) << "the second time round still sounds";
}

TEST_F(Audio, TheMixerVolumeMutesAndTheSumIsClipped) {
  AudioSource& a = MakeSource();
  AudioSource& b = MakeSource();
  AudioSource& c = MakeSource();
  a.Play();
  b.Play();
  c.Play();
  // The three start on the same frame and stay in phase, so they add up to 1.5 before clipping.
  EXPECT_FLOAT_EQ(Peak(Mix(10)), 1.f) << "three halves clip at one";
  engine.Extension<Mixer>().volume = 0;
  EXPECT_EQ(Peak(Mix(10)), 0.f);
  // Without c the sum is 2 * 0.5 = 1, which reaches full scale with nothing to clip.
  c.SetEnabled(false);
  engine.Extension<Mixer>().volume = 1;
  EXPECT_FLOAT_EQ(Peak(Mix(10)), 1.f);
  EXPECT_EQ(engine.Extension<Mixer>().sources.size(), 2u) << "a disabled source is not mixed";
}

TEST_F(Audio, AdvanceEndsClipsOnTimeWithoutADevice) {
  AudioSource& source = MakeSource();
  source.Play();
  engine.Extension<Mixer>().Advance(0.3);
  EXPECT_TRUE(source.IsPlaying());
  // 0.3 + 0.25 = 0.55 s, just past the 0.5 s clip, with no samples asked for.
  engine.Extension<Mixer>().Advance(0.25);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(Audio, ContentDescribesClipsAndSourcesAndRefusesNonsense) {
  testsupport::TempAssets content;
  content.Write("build_settings.json", R"({"scenes": ["scenes/s0.json"]})");
  content.Write("audio/hit.json",
                R"({"type": "AudioClip", "waveform": 4, "frequency": 300, "duration": 0.1, "volume": 0.8})");
  content.Write("scenes/s0.json", R"({"objects": [{"id": "s", "components": [
    {"type": "AudioSource", "clip": {"asset": "audio/hit.json"}, "playOnAwake": true, "loop": true, "volume": 0.5}]}]})");
  Engine local({content.Root(), 1});
  RegisterAudioContent(local.Registry());
  local.LoadSceneNow(0);
  ASSERT_EQ(local.Extension<Mixer>().sources.size(), 1u);
  AudioSource& source = *local.Extension<Mixer>().sources.front();
  EXPECT_TRUE(source.IsPlaying()) << "playOnAwake";
  EXPECT_TRUE(source.loop);
  ASSERT_NE(source.clip.Get(), nullptr);
  EXPECT_EQ(source.clip->waveform, Waveform::Noise);
  EXPECT_EQ(source.clip->Samples(1000).size(), 100u);

  content.Write("audio/hit.json", R"({"type": "AudioClip", "frequency": -3})");
  // A second engine loads the same scene again, now with the rewritten clip file.
  Engine bad({content.Root(), 1});
  RegisterAudioContent(bad.Registry());
  try {
    bad.LoadSceneNow(0);
    FAIL() << "a negative frequency loads";
  } catch (const content::ContentError& error) {
    EXPECT_NE(std::string(error.what()).find("frequency"), std::string::npos) << error.what();
  }
}

}  // namespace
