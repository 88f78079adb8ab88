#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"

namespace engine::audio {

namespace {
// The rate at which Advance steps sources; only the time matters, not the samples.
constexpr int kAdvanceRate = 1000;
}  // namespace

void Mixer::Mix(float* out, int frames, int sampleRate) {
  std::fill(out, out + frames, 0.f);
  std::vector<AudioSource*> playing = sources;  // a source may stop (and stay enabled) while mixed
  for (AudioSource* source : playing) source->MixInto(out, frames, sampleRate, volume);
  for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
}

void Mixer::Advance(double seconds) {
  auto frames = static_cast<int>(std::lround(std::max(seconds, 0.0) * kAdvanceRate));
  if (frames <= 0) return;
  std::vector<AudioSource*> playing = sources;
  for (AudioSource* source : playing) source->MixInto(nullptr, frames, kAdvanceRate, 0);
}

}  // namespace engine::audio
