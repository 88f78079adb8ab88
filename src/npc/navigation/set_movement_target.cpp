/*
 * Turns movement requests into movement targets. The walker is first detached from waiting lines
 * and from its old target's count, and only then given the new target, because the old one is read
 * from the same MovementTarget that the last step overwrites.
 */
#include "npc/navigation/set_movement_target.h"

#include "frame/states/game_states.h"
#include "frame/views/scene_view.h"
#include "npc/navigation/navigation_components.h"
#include "npc/navigation/waiting_line_component.h"

namespace mh {

void SetMovementTarget::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _gamePlay = &in.Filter<GamePlayState>().End();
  _requests = &in.Filter<Navigation, SetMovementTargetSignal, SceneView>().End();
  _lines = &in.Filter<WaitingLine>().End();
}

void SetMovementTarget::Run() {
  if (_gamePlay->Empty()) return;
  // The components added and removed in this loop are not among those _requests selects by, so the
  // iterated set stays the same.
  for (engine::ecs::Entity walker : *_requests) {
    for (engine::ecs::Entity owner : *_lines) {
      if (WaitingLineComponent* line = _world->Get<WaitingLine>(owner).Line.Get()) line->Remove(walker);
    }
    if (_world->Has<MovementTarget>(walker)) {
      const engine::ecs::Entity old = _world->Get<MovementTarget>(walker).TargetEntity;
      if (_world->Has<TargetedClients>(old)) {
        int& count = _world->Get<TargetedClients>(old).TargetedByClientsCount;
        // With a count of 3 the component stays with 2; with 1 it is removed, so no zero count is
        // left behind.
        if (count <= 1) {
          _world->Del<TargetedClients>(old);
        } else {
          --count;
        }
      }
    }
    const engine::ecs::Entity target = _world->Get<SetMovementTargetSignal>(walker).TargetEntity;
    if (!target.IsNull() && _world->IsAlive(target)) _world->GetOrAdd<MovementTarget>(walker).TargetEntity = target;
  }
}

}  // namespace mh
