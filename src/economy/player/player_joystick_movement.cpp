#include "economy/player/player_joystick_movement.h"

#include <algorithm>
#include <limits>

#include "economy/resources/interactor_tags.h"
#include "frame/physics/physics_listeners.h"
#include "frame/runner/time_service.h"
#include "frame/states/game_states.h"
#include "frame/views/scene_view.h"
#include "npc/navigation/navigation_components.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/rigidbody.h"
#include "services/input/joystick_config.h"
#include "services/input/joystick_data.h"

namespace mh {

void PlayerJoystickMovement::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  in.Required(_time);
  _joysticks = &in.Filter<JoystickData>().End();
  _gamePlay = &in.Filter<GamePlayState>().End();
  _players = &in.Filter<PlayerInteractorTag, Navigation, RigidbodyComponent, SceneView>().End();
}

void PlayerJoystickMovement::Run() {
  for (engine::ecs::Entity joystick : *_joysticks) {
    const JoystickData& data = _world->Get<JoystickData>(joystick);
    if (!_gamePlay->Empty() && _config->isEnabled) {
      _moveDirection = {data.Input.x, 0, data.Input.y};
    } else {
      _moveDirection = {};
    }
  }
  const float s = std::min(_moveDirection.SqrLength(), 1.f);
  const float dt = _time->DeltaTime;

  for (engine::ecs::Entity player : *_players) {
    engine::physics::Rigidbody* body = _world->Get<RigidbodyComponent>(player).Body.Get();
    if (s <= std::numeric_limits<float>::denorm_min()) {
      _world->GetOrAdd<AgentStoppedTag>(player);
      if (body && body->isKinematic) body->velocity = {};
      break;
    }
    _world->Del<AgentStoppedTag>(player);
    engine::navigation::NavMeshAgent* agent = _world->Get<Navigation>(player).Agent.Get();
    engine::navigation::NavAgent* walker = agent ? agent->Agent() : nullptr;
    if (!walker) continue;
    const float step = dt * walker->speed;
    engine::Vec3 moved;
    engine::physics::SweepHit hit;
    if (!body || !body->SweepTest(_moveDirection.Normalized(), step + kSweepMargin, hit))
      moved = walker->Move(_moveDirection * step);
    if (body && body->isKinematic) body->velocity = dt > 0 ? moved / dt : engine::Vec3{};
    if (_moveDirection.SqrLength() >= 9.9999994e-11f) agent->SetForward(_moveDirection);
    agent->SyncTransform();  // the object shows the move now, so sweeps and followers see it
  }
}

}  // namespace mh
