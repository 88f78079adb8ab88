/*
 * Steers a walker towards its MovementTarget and turns it to face that target once it has nearly
 * stopped. SteerToTarget refreshes the agent's settings, picks the point to stand on, sets the
 * destination and then asks MayTurn whether to call TurnTowards. All turning is done on the ground
 * plane.
 */
#include "npc/navigation/steering.h"

#include <algorithm>
#include <cmath>

#include "frame/views/scene_view.h"
#include "npc/navigation/navigation_components.h"
#include "platform/ecs/world.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace mh {

engine::Vec3 NpcSteering::FlatSlerp(engine::Vec3 from, engine::Vec3 to, float fraction) {
  from.y = 0;
  to.y = 0;
  const float fromLength = from.FlatLength(), toLength = to.FlatLength();
  // Without a heading on either side there is no angle to blend. The result is the flattened
  // start, not scaled to length 1.
  if (fromLength <= 1e-6f || toLength <= 1e-6f) return from;
  const float a = std::atan2(from.x, from.z), b = std::atan2(to.x, to.z);
  // Headings are measured from +z, and the loops below choose the shorter way round. From 170 to
  // -170 degrees the difference is -340, which becomes 20; at fraction 0.5 the result is 180
  // degrees.
  float delta = b - a;
  while (delta > engine::kPi) delta -= 2 * engine::kPi;
  while (delta < -engine::kPi) delta += 2 * engine::kPi;
  const float angle = a + delta * std::clamp(fraction, 0.f, 1.f);
  return {std::sin(angle), 0, std::cos(angle)};
}

void NpcSteering::TurnTowards(engine::navigation::NavMeshAgent& agent, engine::Vec3 direction, float fraction) {
  const engine::Vec3 forward = agent.GetTransform().Forward();
  const engine::Vec3 turned = FlatSlerp(forward, direction, fraction);
  if (turned.FlatLength() <= 1e-6f) return;  // facing straight up or down: nothing to turn on the ground
  agent.SetForward(turned);
}

bool NpcSteering::MayTurn(const engine::navigation::NavMeshAgent& agent, float minimumDistanceToTargetToRotate) {
  const engine::navigation::NavAgent* a = agent.Agent();
  return a && a->Velocity().Length() < MininimumAgentVelocityToRotate &&
         a->RemainingDistance() < minimumDistanceToTargetToRotate;
}

// The walker must already have Navigation and MovementTarget, as both are fetched unchecked. True
// means a destination was set, not that the walker has arrived.
bool NpcSteering::SteerToTarget(engine::ecs::World& world, engine::ecs::Entity walker, SteeringKind kind,
                                float deltaTime, float minimumDistanceToTargetToRotate) {
  const Navigation& navigation = world.Get<Navigation>(walker);
  engine::navigation::NavMeshAgent* agent = navigation.Agent.Get();
  if (!agent || !agent->IsOnNavMesh()) return false;
  engine::navigation::NavAgent& a = *agent->Agent();
  a.stoppingDistance = navigation.StoppingDistance;
  if (kind == SteeringKind::Carrier) a.speed = navigation.MinSpeedWithoutUpgrades;

  const engine::ecs::Entity target = world.Get<MovementTarget>(walker).TargetEntity;
  if (!world.Has<SceneView>(target)) return false;  // gone: the task systems find a new one
  const SceneView& view = world.Get<SceneView>(target);
  if (!view.SceneObject) return false;
  const engine::Vec3 p = view.SceneObject->GetTransform().Position();
  engine::Vec3 s = p;
  if (world.Has<MovementTargetsForNPC>(target)) {
    const MovementTargetsForNPC& stands = world.Get<MovementTargetsForNPC>(target);
    const engine::SceneObject* stand =
        (kind == SteeringKind::Carrier ? stands.CarrierTargetTransform : stands.ClientTargetTransform).Get();
    if (stand) s = stand->GetTransform().Position();
  }

  // Set again on each call, so a target that moves is followed.
  a.SetDestination(s);

  if (MayTurn(*agent, minimumDistanceToTargetToRotate)) {
    // Looks from the stand point to the target, wherever the walker actually stopped. With the
    // target at x = 5 and the stand at x = 3 the look is (1, 0, 0). Without a separate stand it is
    // zero, and FlatSlerp keeps the present heading.
    const engine::Vec3 d = p - s;
    const float length = d.Length();
    const engine::Vec3 look = length > 0.00001f ? d / length : engine::Vec3{};
    // The fraction applies to the angle still left, so the turn slows down as it closes. FlatSlerp
    // caps it at 1, so a long frame cannot overshoot.
    TurnTowards(*agent, look, deltaTime * RotationSpeed);
  }
  return true;
}

}  // namespace mh
