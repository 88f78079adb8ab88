#include "platform/haptics/haptics.h"

#include <array>
#include <string>

#include "platform/log/log.h"

namespace engine {
namespace {

// Short taps for the light presets, longer or repeated pulses for the strong and the warning ones.
const std::array<HapticPattern, kHapticPresetCount> kPatterns = {{
    {{10}, 0.3f},              // selection
    {{20, 60, 30}, 0.6f},      // success
    {{30, 80, 30}, 0.8f},      // warning
    {{40, 60, 40, 60, 60}, 1},  // failure
    {{15}, 0.35f},             // light impact
    {{25}, 0.6f},              // medium impact
    {{40}, 1},                 // heavy impact
    {{18}, 0.9f},              // rigid impact
    {{30}, 0.4f},              // soft impact
}};

constexpr std::array<std::string_view, kHapticPresetCount> kNames = {
    "selection",    "success",      "warning",      "failure",     "light impact",
    "medium impact", "heavy impact", "rigid impact", "soft impact"};

}  // namespace

const HapticPattern& PatternOf(HapticPreset preset) { return kPatterns.at(static_cast<std::size_t>(preset)); }

std::string_view NameOf(HapticPreset preset) { return kNames.at(static_cast<std::size_t>(preset)); }

bool PresetFromNumber(int number, HapticPreset& preset) {
  if (number < 0 || number >= kHapticPresetCount) return false;
  preset = static_cast<HapticPreset>(number);
  return true;
}

void Haptics::VibrateMotor() { log::Info("Haptics: vibrate"); }

void Haptics::PlayMotor(HapticPreset preset) {
  log::Info("Haptics: " + std::string(NameOf(preset)));
}

}  // namespace engine
