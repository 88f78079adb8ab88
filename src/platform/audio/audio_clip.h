#pragma once
// A sound clip made from a short description instead of a recording, so content needs no binary
// files: a waveform at a frequency (optionally sweeping to `endFrequency`), a length, and an
// envelope (linear attack and release). Samples are mono floats in [-1, 1].
// - Synthesis is deterministic (noise comes from a fixed-seed generator) and cached per sample
//   rate, so every source playing the clip shares one buffer.
#include <vector>

#include "platform/content/asset.h"

namespace engine::audio {

enum class Waveform { Sine = 0, Square = 1, Triangle = 2, Saw = 3, Noise = 4 };

class AudioClip : public content::Asset {
 public:
  Waveform waveform = Waveform::Sine;
  float frequency = 440;     // Hz
  float endFrequency = -1;   // Hz at the end; -1: no sweep
  float duration = 0.2f;     // seconds
  float volume = 1;          // peak amplitude
  float attack = 0.01f;      // seconds
  float release = 0.05f;     // seconds

  void ReadFields(content::FieldReader& reader) override;

  // The clip's samples at `sampleRate`, made on first use.
  [[nodiscard]] const std::vector<float>& Samples(int sampleRate) const;
  [[nodiscard]] float Length() const { return duration; }

 private:
  mutable std::vector<float> _samples;
  mutable int _sampleRate = 0;
};

}  // namespace engine::audio
