#pragma once
// The player's dying and death, read by the camp (a dying or dead player opens no safe zone) and
// kept by the player's respawn rules.

namespace mh {

// The light is at its minimum; the grace countdown runs or has run out.
struct StartRespawnTag {};

// The grace countdown before death.
struct DelayedStartRespawnTimer {
  float RemainingTime = 0;
};

// The character is dead and waits to reappear.
struct PlayerRespawnTag {};

// Time until the dead character reappears.
struct RespawnDelayTimer {
  float RemainingTime = 0;
};

}  // namespace mh
