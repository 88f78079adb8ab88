/*
 * Moves the round between states by creating state entities: GameInit makes the first, and the Run
 * methods here act only while an entity carries StateEnter.
 */
#include "frame/states/state_systems.h"

#include "frame/states/game_states.h"
#include "screens/levels/level_components.h"
#include "screens/levels/progression_info.h"

namespace mh {

void StateCleanupSystem::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _entered = &in.Filter<StateEnter>().End();
  _old = &in.Filter<GameState>().Exc<StateEnter>().End();
}

// Old states are told apart by lacking StateEnter, so this must run before that component is
// removed from the new one.
void StateCleanupSystem::Run() {
  if (_entered->Empty()) return;
  for (engine::ecs::Entity entity : *_old)
    if (_world->IsAlive(entity)) _world->DelEntity(entity);
}

void GameInit::Inject(engine::ecs::Injector& in) { _world = &in.World(); }

void GameInit::Init() {
  // The progress is loaded first because OnNextLevelEnter reads CurrentLevel once this state
  // exists.
  ProgressionInfo::Load();
  StateFactory::CreateState<NextLevelState>(*_world);
}

void OnNextLevelEnter::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _entered = &in.Filter<NextLevelState, StateEnter>().End();
}

void OnNextLevelEnter::Run() {
  if (_entered->Empty()) return;
  engine::ecs::Entity request = _world->NewEntity();
  _world->Add<SpawnLevelSignal>(request).LevelID = ProgressionInfo::CurrentLevel;
}

}  // namespace mh
