#pragma once
// The player's light and its changes, its start position and speed requests. The light's diameter
// lives on its scene component; its Health holds the same light as a fraction (1 = full), so the
// health bar shows the light. Signals here are removed at the end of the frame.
#include <vector>

#include "defence/config/reward_parameters.h"
#include "defence/health/player_death_components.h"
#include "platform/core/object.h"
#include "platform/math/vec.h"

namespace mh {

class PlayerLightComponent;

struct PlayerLight {
  engine::Ref<PlayerLightComponent> Component;
};

// A running growth or shrinkage of the light: it reaches TargetDiameter when RemainingTime runs
// out; InitialTime is the time of a whole change (minimum to full or back), so a change that
// starts part way continues from the light's current diameter.
struct LightChange {
  float InitialTime = 0;
  float RemainingTime = 0;
  float TargetDiameter = 0;
};

// The light's diameter changed this frame.
struct PlayerLightUpdatedSignal {};

// The character's start position: where it reappears when no safe zone is open.
struct SpawnPosition {
  engine::Vec3 Position;
};

// Set the navigation agent's speed (units per second).
struct ChangePlayerSpeedSignal {
  float NewSpeed = 0;
};

// A payout request, on its own entity.
struct GiveRewardsSignal {
  std::vector<RewardParameters> Rewards;
};

}  // namespace mh
