#pragma once
// The turret slots' components.
#include "platform/core/object.h"

namespace mh {

class TurretVisualComponent;

// The entity is a turret slot.
struct Turret {};

// The slot is busy: the delay after the player stepped on it, or the pause after a level-up.
struct ActivationTimer {
  float RemainingTime = 0.f;
};

// The delay has passed: the slot may take payment.
struct ActivatedTag {};

struct TurretVisual {
  engine::Ref<TurretVisualComponent> Component;
};

}  // namespace mh
