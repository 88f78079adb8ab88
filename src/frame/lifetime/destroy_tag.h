#pragma once

namespace mh {

// Seconds left until the entity is destroyed, counted by TimedDestructorSystem.
struct DestroyTag {
  float DestroyTime = 0;
};

// The same countdown, for the objects-lifetime service (TimedDestruction).
struct TimedDestructionTag {
  float DestroyTime = 0;
};

}  // namespace mh
