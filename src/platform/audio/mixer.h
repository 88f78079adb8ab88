#pragma once
// The engine's mixer (engine.Extension<Mixer>()): sums the enabled, playing audio sources into a
// mono buffer for the host's sound device. A host without a device (headless, or no device could
// be opened) calls Advance with the frame time instead, so clips still end on time.
// - Sources are mixed in the order they were enabled; the sum is clipped to [-1, 1].
// - `volume` scales everything (0 mutes, as the settings' sound switch does).
#include <vector>

#include "platform/scene/scene_fwd.h"

namespace engine::audio {

class AudioSource;

class Mixer {
 public:
  explicit Mixer(Engine&) {}

  float volume = 1;

  // Fills `out` with `frames` mixed samples at `sampleRate`.
  void Mix(float* out, int frames, int sampleRate);
  // Moves every playing source on by `seconds` without producing sound.
  void Advance(double seconds);

  std::vector<AudioSource*> sources;  // enabled, in enable order
};

}  // namespace engine::audio
