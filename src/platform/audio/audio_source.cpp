/*
 * Keeps a source's playback position and adds its samples to the mixer's buffer. Enabling and
 * disabling enter and remove the source in the mixer's list, while play, pause and stop only
 * change the state that MixInto reads.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/audio/mixer.h"
#include "platform/content/field_reader.h"
#include "platform/scene/engine.h"

namespace engine::audio {

void AudioSource::ReadFields(content::FieldReader& reader) {
  reader.Reference("clip", clip);
  reader.Bool("playOnAwake", playOnAwake);
  reader.Bool("loop", loop);
  reader.Float("volume", volume);
  if (volume < 0 || volume > 1) reader.Fail("volume", "expected a number in [0, 1]");
}

void AudioSource::Awake() {
  if (playOnAwake) Play();
}

void AudioSource::OnEnable() { GetEngine().Extension<Mixer>().sources.push_back(this); }

void AudioSource::OnDisable() { std::erase(GetEngine().Extension<Mixer>().sources, this); }

void AudioSource::Play() {
  // Without a clip, Play leaves the source stopped.
  _playing = clip.Get() != nullptr;
  _paused = false;
  _time = 0;
}

void AudioSource::Pause() {
  // A stopped source cannot become paused.
  if (_playing) _paused = true;
}

void AudioSource::UnPause() { _paused = false; }

void AudioSource::Stop() {
  _playing = false;
  _paused = false;
  _time = 0;
}

void AudioSource::MixInto(float* out, int frames, int sampleRate, float gain) {
  const AudioClip* played = clip.Get();
  if (!_playing || _paused || !played || frames <= 0 || sampleRate <= 0) return;
  const double length = played->Length();
  if (out) {
    const std::vector<float>& samples = played->Samples(sampleRate);
    const auto count = static_cast<long>(samples.size());
    long at = static_cast<long>(std::floor(_time * sampleRate));
    const float g = gain * volume;
    for (int i = 0; i < frames; ++i, ++at) {
      // Covers a loop's wrap inside one buffer, and also a start position that rounding puts at
      // the sample count.
      if (at >= count) {
        if (!loop) break;
        at = 0;
      }
      out[i] += samples[static_cast<std::size_t>(at)] * g;
    }
  }
  // Time moves on even without a buffer, so silent hosts reach the same end.
  _time += static_cast<double>(frames) / sampleRate;
  if (_time >= length) {
    if (loop)
      _time = std::fmod(_time, length);
    else
      Stop();
  }
}

}  // namespace engine::audio
