#pragma once
// Vibration on a desktop: the rumble motor of the first haptic device (a game pad) when one is
// plugged in; without one the engine keeps its default, a log line per vibration.
#include <memory>

namespace engine {
class Haptics;
}

namespace engine::haptics {

// A rumble backend, or null when no device can rumble.
std::unique_ptr<Haptics> OpenRumble();

}  // namespace engine::haptics
