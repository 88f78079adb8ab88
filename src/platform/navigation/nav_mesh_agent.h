#pragma once
// A scene component that walks its object on the navigation grid: while enabled it owns one agent
// of the engine's NavigationWorld (made at the object's position on enable, removed on disable,
// so a disabled walker leaves the crowd) and after every navigation step writes the agent's
// position and facing to the object's transform. The agent is the authority: code that moves
// the object should Warp or Move the agent instead, then SyncTransform when the object must
// show the move before the next step.
// Content fields: "speed", "acceleration", "angularSpeed", "stoppingDistance", "radius".
#include "platform/navigation/nav_agent.h"
#include "platform/scene/component.h"

namespace engine::navigation {

class NavigationWorld;

class NavMeshAgent : public Component {
 public:
  explicit NavMeshAgent(NavAgentParams params = {}) : _params(params) {}

  // The agent while enabled, else null.
  [[nodiscard]] NavAgent* Agent() const;
  // Enabled, and standing on a walkable cell of the surface.
  [[nodiscard]] bool IsOnNavMesh() const;
  // Writes the agent's pose to the transform (the world does it after each step).
  void SyncTransform();
  // Faces along `forward` (agent and transform together); no length on the XZ plane: no change.
  void SetForward(Vec3 forward);

  // What a new agent starts with (while disabled: what the next one will).
  [[nodiscard]] const NavAgentParams& Params() const { return _params; }

  void ReadFields(content::FieldReader& reader) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  NavAgentParams _params;  // what a new agent starts with; updated from the agent on disable
  NavigationWorld* _world = nullptr;
  NavAgentId _agent = 0;
};

}  // namespace engine::navigation
