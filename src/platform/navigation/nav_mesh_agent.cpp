/*
 * Ties a scene object to one agent of the navigation world for as long as the component is
 * enabled. The object's pose seeds the agent in OnEnable; from then on the pose flows the other
 * way, from agent to transform, through SyncTransform.
 */
#include "platform/navigation/nav_mesh_agent.h"

#include "platform/content/field_reader.h"
#include "platform/navigation/navigation_world.h"
#include "platform/scene/engine.h"
#include "platform/scene/transform.h"

namespace engine::navigation {

// Looked up by id on every call, so no pointer outlives the agent. The id is 0 while disabled,
// which gives null.
NavAgent* NavMeshAgent::Agent() const { return _world && _agent ? _world->FindAgent(_agent) : nullptr; }

bool NavMeshAgent::IsOnNavMesh() const {
  const NavAgent* agent = Agent();
  return agent && _world->Grid().IsWalkable(agent->Position());
}

void NavMeshAgent::SetForward(Vec3 forward) {
  NavAgent* agent = Agent();
  if (!agent) return;
  agent->SetForward(forward);
  // Read back from the agent, so both agree even when it ignored the direction.
  GetTransform().SetRotation(agent->Rotation());
}

void NavMeshAgent::ReadFields(content::FieldReader& reader) {
  reader.Float("speed", _params.speed);
  reader.Float("acceleration", _params.acceleration);
  reader.Float("angularSpeed", _params.angularSpeed);
  reader.Float("stoppingDistance", _params.stoppingDistance);
  reader.Float("radius", _params.radius);
  if (_params.speed < 0) reader.Fail("speed", "must not be negative");
  if (_params.acceleration < 0) reader.Fail("acceleration", "must not be negative");
  if (_params.radius < 0) reader.Fail("radius", "must not be negative");
}

void NavMeshAgent::OnEnable() {
  _world = &GetEngine().Extension<NavigationWorld>();
  NavAgent& agent = _world->CreateAgent(GetTransform().Position(), _params);
  agent.SetForward(GetTransform().Forward());  // an authored facing is kept
  _agent = agent.Id();
  _world->Bind(*this);
  SyncTransform();
}

void NavMeshAgent::OnDisable() {
  if (!_world) return;
  if (NavAgent* agent = Agent()) {
    // Has to come before DestroyAgent: tuning changed on the live agent is saved for the next
    // enable. The values are positional and must follow the field order of NavAgentParams.
    _params = {agent->speed, agent->acceleration, agent->angularSpeed, agent->stoppingDistance, agent->radius};
    _world->DestroyAgent(_agent);
  }
  _world->Unbind(*this);
  _agent = 0;
}

void NavMeshAgent::SyncTransform() {
  const NavAgent* agent = Agent();
  if (!agent) return;
  Transform& t = GetTransform();
  t.SetPosition(agent->Position());
  t.SetRotation(agent->Rotation());
}

}  // namespace engine::navigation
