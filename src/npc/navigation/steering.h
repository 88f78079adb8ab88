#pragma once
// The steering step shared by the walking NPCs (carriers and clients), run each frame for each
// of them that has a MovementTarget:
//  1. nothing while the agent is off the walkable surface (or its target is gone);
//  2. the agent's stopping distance is the Navigation's, every frame; a carrier also walks at
//     its MinSpeedWithoutUpgrades, every frame;
//  3. its destination is set to the target's stand point for its kind (MovementTargetsForNPC),
//     else to the target's own position, every frame (the agent plans only when it changes, and
//     walks back by itself when pushed off it);
//  4. when nearly still (speed < 0.5) and close (remaining distance < minimumDistanceToRotate) it
//     turns, by deltaTime x 5 of the way, to face from the stand point towards the target.
// TurnTowards never turns toward a direction without length on the ground: it keeps the facing.
#include "platform/ecs/entity.h"
#include "platform/math/vec.h"

namespace engine::ecs {
class World;
}
namespace engine::navigation {
class NavMeshAgent;
}

namespace mh {

enum class SteeringKind { Carrier, Client };

struct NpcSteering {
  static constexpr float MininimumAgentVelocityToRotate = 0.5f;
  static constexpr float RotationSpeed = 5.f;

  // One frame of walking to the entity's MovementTarget; false when it was not steered.
  static bool SteerToTarget(engine::ecs::World& world, engine::ecs::Entity walker, SteeringKind kind, float deltaTime,
                            float minimumDistanceToTargetToRotate);
  // Whether an agent this slow and this close may turn on the spot.
  [[nodiscard]] static bool MayTurn(const engine::navigation::NavMeshAgent& agent, float minimumDistanceToTargetToRotate);
  // Turns the agent's facing from its current (flattened) forward toward `direction` (flattened)
  // by `fraction` of the angle between them (clamped to [0, 1]).
  static void TurnTowards(engine::navigation::NavMeshAgent& agent, engine::Vec3 direction, float fraction);
  // The direction `fraction` of the way from `from` to `to` on the XZ plane (unit length), or
  // `from` itself when either has no length there.
  [[nodiscard]] static engine::Vec3 FlatSlerp(engine::Vec3 from, engine::Vec3 to, float fraction);
};

}  // namespace mh
