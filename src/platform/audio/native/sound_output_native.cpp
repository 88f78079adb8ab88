/*
 * Opens an SDL device and tops up its queue with mixed sound on each Pump. If Open has failed or
 * was not called, there is no device and Pump only moves the mixer's time.
 */
#include "platform/audio/native/sound_output.h"

#include <SDL2/SDL.h>

#include <vector>

#include "platform/audio/mixer.h"
#include "platform/log/log.h"

namespace engine::audio {

struct SoundOutput::State {
  SDL_AudioDeviceID device = 0;
  // Separate from the device, since the subsystem can start and the device still fail to open; the
  // destructor undoes each on its own.
  bool started = false;
  int sampleRate = 48000;
  std::vector<float> buffer;
};

SoundOutput::SoundOutput() : _state(std::make_unique<State>()) {}

SoundOutput::~SoundOutput() {
  if (_state->device) SDL_CloseAudioDevice(_state->device);
  if (_state->started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SoundOutput::Open() {
  State& s = *_state;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    _error = SDL_GetError();
    log::Info("Audio: no sound system (" + _error + "): the game is silent");
    return false;
  }
  s.started = true;
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;
  SDL_AudioSpec have{};
  // Only the frequency may differ from the request, so it is read back below. Format and channel
  // count stay mono float, which the size arithmetic in Pump relies on.
  s.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (!s.device) {
    _error = SDL_GetError();
    log::Info("Audio: no sound device (" + _error + "): the game is silent");
    return false;
  }
  s.sampleRate = have.freq;
  // SDL opens devices paused.
  SDL_PauseAudioDevice(s.device, 0);
  log::Info(std::string("Audio: ") + SDL_GetCurrentAudioDriver() + " at " + std::to_string(s.sampleRate) + " Hz");
  return true;
}

bool SoundOutput::IsOpen() const { return _state->device != 0; }

int SoundOutput::SampleRate() const { return _state->sampleRate; }

void SoundOutput::Pump(Mixer& mixer, double frameSeconds) {
  State& s = *_state;
  if (!s.device) {
    mixer.Advance(frameSeconds);
    return;
  }
  // SDL counts bytes, and one mono float is one frame. At 48000 Hz the target is 2880 frames, so
  // with 2000 queued 880 are mixed.
  const auto queued = static_cast<int>(SDL_GetQueuedAudioSize(s.device) / sizeof(float));
  const auto wanted = static_cast<int>(kQueueSeconds * s.sampleRate);
  if (queued >= wanted) return;
  const int frames = wanted - queued;
  s.buffer.resize(static_cast<std::size_t>(frames));
  mixer.Mix(s.buffer.data(), frames, s.sampleRate);
  SDL_QueueAudio(s.device, s.buffer.data(), static_cast<Uint32>(frames * sizeof(float)));
}

}  // namespace engine::audio
