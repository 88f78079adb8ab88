/*
 * Carries authored navigation data from scene objects to agents and entities. References are read
 * first, Awake fills in those left unauthored from the object itself, and EntityInit copies the
 * result into components that SetMovementTarget and NpcSteering work with. The baker is apart from
 * this: it has no entity and does its work in Awake.
 */
#include "npc/navigation/navigation_scene_components.h"

#include <stdexcept>

#include "npc/navigation/navigation_components.h"
#include "npc/navigation/navigation_config.h"
#include "platform/content/field_reader.h"
#include "platform/ecs/world.h"
#include "platform/log/log.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/scene/scene_object.h"

namespace mh {

void NavigationComponent::ReadFields(engine::content::FieldReader& reader) {
  reader.Reference("agent", agent);
  reader.Reference("navigationConfig", navigationConfig);
  if (!reader.Has("navigationConfig")) reader.Fail("navigationConfig", "missing");
}

void NavigationComponent::Awake() {
  if (!agent) agent = Owner().GetComponent<engine::navigation::NavMeshAgent>();  // unauthored: the object's own
}

void NavigationComponent::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  // A key can be present and its reference still lead to nothing, so the check in ReadFields does
  // not replace this one.
  const NavigationConfig* config = navigationConfig.Get();
  if (!config) throw std::runtime_error(DebugName() + ": navigationConfig is not set");
  // A missing agent is tolerated: Navigation is still filled, and SteerToTarget returns false for
  // such a walker.
  if (engine::navigation::NavAgent* a = agent ? agent->Agent() : nullptr) {
    a->stoppingDistance = config->stoppingDistance;
    // Only the starting speed: SteerToTarget sets carriers to the minimum speed when it steers
    // them.
    a->speed = config->maxMovementSpeedWithoutUpgrades;
    a->acceleration = config->movementAcceleration;
  }
  Navigation& navigation = world.GetOrAdd<Navigation>(entity);
  navigation.Agent = agent;
  navigation.StoppingDistance = config->stoppingDistance;
  navigation.MaxSpeedWithoutUpgrades = config->maxMovementSpeedWithoutUpgrades;
  navigation.MinSpeedWithoutUpgrades = config->minMovementSpeedWithoutUpgrades;
}

void MovementTargetsForNPCComponent::ReadFields(engine::content::FieldReader& reader) {
  reader.Reference("clientTargetTransform", clientTargetTransform);
  reader.Reference("carrierTargetTransform", carrierTargetTransform);
}

// Either stand point may be empty; SteerToTarget then uses the target's own position.
void MovementTargetsForNPCComponent::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  MovementTargetsForNPC& targets = world.GetOrAdd<MovementTargetsForNPC>(entity);
  targets.ClientTargetTransform = clientTargetTransform;
  targets.CarrierTargetTransform = carrierTargetTransform;
}

void NavMeshBaker::ReadFields(engine::content::FieldReader& reader) { reader.Reference("navMesh", navMesh); }

void NavMeshBaker::Awake() {
  if (!navMesh) navMesh = Owner().GetComponent<engine::navigation::NavMeshSurface>();
  engine::navigation::NavMeshSurface* surface = navMesh.Get();
  // The build happens inside this condition, and only when there is a surface. A failure is logged
  // and does not stop the scene.
  if (!surface || !surface->BuildNavMesh())
    engine::log::Error(DebugName() + ": no navigation surface with a ground collider to build");
}

}  // namespace mh
