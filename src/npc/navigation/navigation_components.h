#pragma once
// The navigation data of walking characters and of the places they walk to.
// - SetMovementTargetSignal is the one way to give a character a destination; SetMovementTarget
//   turns it into MovementTarget. Entity references may go stale when their entity is
//   destroyed: every reader checks that the entity is alive.
#include "platform/core/object.h"
#include "platform/ecs/entity.h"
#include "platform/scene/scene_fwd.h"

namespace engine::navigation {
class NavMeshAgent;
}

namespace mh {

class WaitingLineComponent;

// Steering data of a walking entity, filled once from its scene object.
struct Navigation {
  engine::Ref<engine::navigation::NavMeshAgent> Agent;
  float StoppingDistance = 0;
  float MaxSpeedWithoutUpgrades = 0;
  float MinSpeedWithoutUpgrades = 0;
};

// Signal: walk to this entity.
struct SetMovementTargetSignal {
  engine::ecs::Entity TargetEntity = engine::ecs::Entity::Null();
};

// The entity the character walks to or works at; absent while the character is idle.
struct MovementTarget {
  engine::ecs::Entity TargetEntity = engine::ecs::Entity::Null();
};

// On a target: where a client and a carrier stand instead of the target's own position.
struct MovementTargetsForNPC {
  engine::Ref<engine::SceneObject> ClientTargetTransform;
  engine::Ref<engine::SceneObject> CarrierTargetTransform;
};

// On a target: how many clients have it as their movement target.
struct TargetedClients {
  int TargetedByClientsCount = 0;
};

// The entity's agent stands still.
struct AgentStoppedTag {};

// The client stands in the waiting line of that entity.
struct IsInWaitingLine {
  engine::ecs::Entity LineEntity = engine::ecs::Entity::Null();
};

// The client is first in its waiting line.
struct FirstInWaitingLineTag {};

// An entity that owns a waiting line.
struct WaitingLine {
  engine::Ref<WaitingLineComponent> Line;
};

}  // namespace mh
