#pragma once
// The round's state machine lives in the world: one entity carries GameState and one state tag;
// a change makes a new state entity that also carries StateEnter for the frame of the change.
#include "platform/ecs/world.h"

namespace mh {

struct GameState {};
struct StateEnter {};

struct NextLevelState {};
struct GamePlayState {};
struct RoundCompletedState {};
struct RoundFailedState {};
struct RestartRoundState {};

struct StateFactory {
  // A new state entity: T, then GameState, then StateEnter.
  template <class T>
  static engine::ecs::Entity CreateState(engine::ecs::World& world) {
    engine::ecs::Entity entity = world.NewEntity();
    world.Add<T>(entity);
    world.Add<GameState>(entity);
    world.Add<StateEnter>(entity);
    return entity;
  }
};

}  // namespace mh
