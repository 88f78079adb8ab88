#pragma once
// Device vibration. The default backend has no motor: it writes one log line per request, which
// is what the desktop and headless hosts do. Presets come with the settings that switch them.

namespace engine {

class Haptics {
 public:
  virtual ~Haptics() = default;
  // Vibrates the device once.
  virtual void Vibrate();
  [[nodiscard]] int VibrationCount() const { return _count; }

 protected:
  int _count = 0;
};

}  // namespace engine
