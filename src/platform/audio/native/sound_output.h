#pragma once
// The desktop's sound device: SDL audio, fed from the main thread (queued, no callback thread).
// - Open never fails the game: when no device opens (no sound server, ALSA refusing, as on
//   build machines) it logs one line and the output is silent; Pump then only advances the
//   mixer by the frame time, so sources still end on time.
// - Pump keeps about `kQueueSeconds` of sound queued ahead of the device.
#include <memory>
#include <string>

namespace engine::audio {

class Mixer;

class SoundOutput {
 public:
  static constexpr double kQueueSeconds = 0.06;

  SoundOutput();
  ~SoundOutput();
  SoundOutput(const SoundOutput&) = delete;
  SoundOutput& operator=(const SoundOutput&) = delete;

  // True when a device is open; false means silent (see Error()).
  bool Open();
  [[nodiscard]] bool IsOpen() const;
  [[nodiscard]] const std::string& Error() const { return _error; }
  [[nodiscard]] int SampleRate() const;

  // Tops the device's queue up from the mixer; silent: advances the mixer by `frameSeconds`.
  void Pump(Mixer& mixer, double frameSeconds);

 private:
  struct State;
  std::unique_ptr<State> _state;
  std::string _error;
};

}  // namespace engine::audio
