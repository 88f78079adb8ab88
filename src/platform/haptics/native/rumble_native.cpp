/*
 * Plays haptic requests on the first SDL haptic device that supports simple rumble. OpenRumble
 * starts the subsystem and hands the open device to a Rumble, which closes both when destroyed.
 */
#include "platform/haptics/native/rumble.h"

#include <SDL2/SDL.h>

#include "platform/haptics/haptics.h"
#include "platform/log/log.h"

namespace engine::haptics {

namespace {

class Rumble final : public Haptics {
 public:
  explicit Rumble(SDL_Haptic* device) : _device(device) {}
  ~Rumble() override {
    SDL_HapticClose(_device);
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  }
  Rumble(const Rumble&) = delete;
  Rumble& operator=(const Rumble&) = delete;

  void VibrateMotor() override { SDL_HapticRumblePlay(_device, 0.5f, 40); }

  // A pad's rumble cannot pulse without a timer, so a pattern plays as one rumble as long as its
  // pulses, at the preset's strength.
  void PlayMotor(HapticPreset preset) override {
    const HapticPattern& pattern = PatternOf(preset);
    int on = 0;
    // Even positions are the "on" times: 20, 60, 30 gives 20 + 30 = 50 ms, and the pause of 60 is
    // dropped.
    for (std::size_t i = 0; i < pattern.milliseconds.size(); i += 2) on += pattern.milliseconds[i];
    SDL_HapticRumblePlay(_device, pattern.strength, static_cast<Uint32>(on));
  }

 private:
  SDL_Haptic* _device;
};

}  // namespace

std::unique_ptr<Haptics> OpenRumble() {
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return nullptr;
  for (int i = 0; i < SDL_NumHaptics(); ++i) {
    SDL_Haptic* device = SDL_HapticOpen(i);
    if (!device) continue;
    if (SDL_HapticRumbleSupported(device) == SDL_TRUE && SDL_HapticRumbleInit(device) == 0) {
      log::Info(std::string("Haptics: rumble on ") + SDL_HapticName(i));
      // From here the Rumble owns the device and the subsystem start; the paths below must undo
      // both themselves.
      return std::make_unique<Rumble>(device);
    }
    SDL_HapticClose(device);
  }
  SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  return nullptr;
}

}  // namespace engine::haptics
