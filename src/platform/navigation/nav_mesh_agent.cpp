#include "platform/navigation/nav_mesh_agent.h"

#include "platform/navigation/navigation_world.h"
#include "platform/scene/engine.h"
#include "platform/scene/transform.h"

namespace engine::navigation {

NavAgent* NavMeshAgent::Agent() const { return _world && _agent ? _world->FindAgent(_agent) : nullptr; }

void NavMeshAgent::OnEnable() {
  _world = &GetEngine().Extension<NavigationWorld>();
  _agent = _world->CreateAgent(GetTransform().Position(), _params).Id();
  _world->Bind(*this);
  SyncTransform();
}

void NavMeshAgent::OnDisable() {
  if (!_world) return;
  if (NavAgent* agent = Agent()) {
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
