/*
 * Validates a sound's description at load and turns it into samples on request. Each sample is a
 * waveform value taken from a running phase, scaled by the attack and release envelope and by the
 * volume.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/content/field_reader.h"

namespace engine::audio {

void AudioClip::ReadFields(content::FieldReader& reader) {
  reader.Enum("waveform", waveform, 5);
  reader.Float("frequency", frequency);
  reader.Float("endFrequency", endFrequency);
  reader.Float("duration", duration);
  reader.Float("volume", volume);
  reader.Float("attack", attack);
  reader.Float("release", release);
  if (frequency <= 0) reader.Fail("frequency", "expected Hz > 0");
  if (endFrequency <= 0 && endFrequency != -1) reader.Fail("endFrequency", "expected Hz > 0, or -1 for no sweep");
  if (duration <= 0 || duration > 30) reader.Fail("duration", "expected seconds in (0, 30]");
  if (volume < 0 || volume > 1) reader.Fail("volume", "expected a number in [0, 1]");
  if (attack < 0) reader.Fail("attack", "expected seconds >= 0");
  if (release < 0) reader.Fail("release", "expected seconds >= 0");
}

const std::vector<float>& AudioClip::Samples(int sampleRate) const {
  // One rate is kept at a time. Asking for another refills the same vector, so a reference
  // returned earlier then shows the new samples.
  if (_sampleRate == sampleRate && !_samples.empty()) return _samples;
  _sampleRate = sampleRate;
  // At 48000 Hz, 0.2 seconds gives 9600 samples. The minimum of one keeps the buffer from being
  // empty, which the cache test above depends on.
  const auto count = static_cast<std::size_t>(std::max(1.0, std::round(static_cast<double>(duration) * sampleRate)));
  _samples.assign(count, 0.f);
  const float end = endFrequency > 0 ? endFrequency : frequency;
  // The phase is summed step by step because the frequency may change during a sweep; multiplying
  // the current frequency by the time would overshoot the intended pitch.
  double phase = 0;  // in cycles
  uint32_t noise = 0x9e3779b9u;
  for (std::size_t i = 0; i < count; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(sampleRate);
    float along = static_cast<float>(i) / static_cast<float>(count);
    float f = frequency + (end - frequency) * along;
    float cycle = static_cast<float>(phase - std::floor(phase));
    float value = 0;
    switch (waveform) {
      case Waveform::Sine: value = std::sin(cycle * 6.2831853f); break;
      case Waveform::Square: value = cycle < 0.5f ? 1.f : -1.f; break;
      case Waveform::Triangle: value = 1.f - 4.f * std::fabs(cycle - 0.5f); break;
      case Waveform::Saw: value = 2.f * cycle - 1.f; break;
      case Waveform::Noise:
        noise = noise * 1664525u + 1013904223u;
        // The shift leaves 24 bits, 0 to 16777215, which the division and subtraction map to -1 up
        // to just under 1.
        value = static_cast<float>(noise >> 8) / 8388608.f - 1.f;
        break;
    }
    float envelope = 1;
    if (attack > 0 && t < attack) envelope = t / attack;
    float left = duration - t;
    // Where attack and release overlap, the lower one wins. With a release of 0.05, a sample 0.025
    // seconds before the end is at half level.
    if (release > 0 && left < release) envelope = std::min(envelope, std::max(left, 0.f) / release);
    _samples[i] = value * envelope * volume;
    phase += f / static_cast<double>(sampleRate);
  }
  return _samples;
}

}  // namespace engine::audio
