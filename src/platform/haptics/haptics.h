#pragma once
// Device vibration: one plain vibration, and the fixed set of presets that phones offer (their
// numbers are what callers store and pass). Every backend plays a preset from the same pattern
// table, so a preset feels alike on a phone's motor, in a browser and on a game pad.
// The default backend has no motor: it writes one log line per request, which is what the
// headless host does and what the desktop does without a game pad.
#include <string_view>
#include <vector>

namespace engine {

enum class HapticPreset {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6,
  RigidImpact = 7,
  SoftImpact = 8,
};
inline constexpr int kHapticPresetCount = 9;

// How a preset is played: motor-on and pause durations in alternation (starting with "on"), and
// the motor's strength in 0..1 where a device can vary it.
struct HapticPattern {
  std::vector<int> milliseconds;
  float strength = 1;
};

[[nodiscard]] const HapticPattern& PatternOf(HapticPreset preset);
[[nodiscard]] std::string_view NameOf(HapticPreset preset);
// The preset with this number, or false for a number outside the set (-1 is "none").
[[nodiscard]] bool PresetFromNumber(int number, HapticPreset& preset);

// Backends override the two motor hooks; the counts are kept here for every backend.
class Haptics {
 public:
  virtual ~Haptics() = default;
  // Vibrates the device once.
  void Vibrate() {
    ++_count;
    VibrateMotor();
  }
  // Plays one preset.
  void Play(HapticPreset preset) {
    ++_count;
    _played.push_back(preset);
    PlayMotor(preset);
  }
  [[nodiscard]] int VibrationCount() const { return _count; }
  // The presets played so far, in order.
  [[nodiscard]] const std::vector<HapticPreset>& Played() const { return _played; }

 protected:
  virtual void VibrateMotor();
  virtual void PlayMotor(HapticPreset preset);

 private:
  int _count = 0;
  std::vector<HapticPreset> _played;
};

}  // namespace engine
