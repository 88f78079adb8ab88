#pragma once
// A sound player on a scene object: a clip, play / pause / stop, loop and volume. The mixer
// (mixer.h) advances every enabled source; a disabled source or an inactive object is silent and
// does not advance. Play restarts from the beginning; UnPause resumes where Pause stopped; a
// clip that is not looped stops by itself at its end.
#include "platform/core/object.h"
#include "platform/scene/component.h"

namespace engine::audio {

class AudioClip;

class AudioSource : public Component {
 public:
  Ref<AudioClip> clip;
  bool playOnAwake = false;
  bool loop = false;
  float volume = 1;

  void ReadFields(content::FieldReader& reader) override;

  void Play();
  void Pause();
  void UnPause();
  void Stop();
  [[nodiscard]] bool IsPlaying() const { return _playing && !_paused; }
  [[nodiscard]] bool IsPaused() const { return _paused; }
  // Seconds into the clip.
  [[nodiscard]] double Time() const { return _time; }

  // Mixer side: adds `frames` samples of this source at `sampleRate` into `out` (times `gain`),
  // or only advances when `out` is null.
  void MixInto(float* out, int frames, int sampleRate, float gain);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool _playing = false;
  bool _paused = false;
  double _time = 0;
};

}  // namespace engine::audio
