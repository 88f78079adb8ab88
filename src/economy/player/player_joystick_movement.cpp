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

engine::Vec3 PlayerJoystickMovement::FreeWay(const engine::physics::Rigidbody* body, engine::Vec3 direction,
                                             float step) {
  engine::physics::SweepHit hit;
  if (!body || !body->SweepTest(direction.Normalized(), step + kSweepMargin, hit)) return direction;
  // Blocked: keep the part of the push that runs along the surface, so a slanted push slides
  // along the wall instead of sticking to it. The normal is flattened: the player walks on the
  // ground, and a rounded obstacle's normal may point up or down.
  engine::Vec3 normal{hit.normal.x, 0, hit.normal.z};
  if (normal.SqrLength() < kMinSlide * kMinSlide) return {};
  normal = normal.Normalized();
  const float into = engine::Dot(direction, normal);
  const engine::Vec3 along = into < 0 ? direction - normal * into : direction;
  if (along.SqrLength() < kMinSlide * kMinSlide) return {};
  // The slide is swept too: in a corner it meets the other wall and stays put.
  if (body->SweepTest(along.Normalized(), along.Length() * step + kSweepMargin, hit)) return {};
  return along;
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
    const engine::Vec3 way = FreeWay(body, _moveDirection, step);
    if (way.SqrLength() > 0) moved = walker->Move(way * step);
    if (body && body->isKinematic) body->velocity = dt > 0 ? moved / dt : engine::Vec3{};
    if (_moveDirection.SqrLength() >= 9.9999994e-11f) agent->SetForward(_moveDirection);
    agent->SyncTransform();  // the object shows the move now, so sweeps and followers see it
  }
}

}  // namespace mh
