#pragma once
// The start of the round and the systems that react to state changes.
#include "platform/ecs/injector.h"
#include "platform/ecs/system.h"
#include "frame/states/game_states.h"
#include "platform/ecs/world.h"

namespace mh {

class WalletsFacade;

// When a state was entered this frame, destroys every older state entity.
class StateCleanupSystem : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _entered = nullptr;
  engine::ecs::Filter* _old = nullptr;
};

// The game's first step: reads the level number and enters the next-level state.
class GameInit : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Init() override;

 private:
  engine::ecs::World* _world = nullptr;
};

// The shape of the state handlers: each reacts when an entity carries its state and StateEnter.
template <class State>
class StateEnterSystem : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override {
    _world = &in.World();
    _entered = &in.Filter<State, StateEnter>().End();
  }

 protected:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _entered = nullptr;
};

// A restart turns straight into the next level, in the same frame.
class OnRestartRoundEnter : public StateEnterSystem<RestartRoundState> {
 public:
  void Run() override;
};

// Next level: on entry, asks the level spawner for the current level and hides the main layer;
// once the level has spawned, shows the start screen and the quests screen.
class OnNextLevelEnter : public StateEnterSystem<NextLevelState> {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::Filter* _state = nullptr;
  engine::ecs::Filter* _spawned = nullptr;
  WalletsFacade* _wallets = nullptr;
};

// Game play: the play screen, and the joystick on.
class OnGamePlayStateEnter : public StateEnterSystem<GamePlayState> {
 public:
  void Run() override;
};

// Round completed: its screen, the next level number, and a fresh economy for the next round
// (stored inventories and upgrades reset, the player's stack, the farms' stock and their carriers'
// cargo emptied, the player's money gone, every building closed and the saved progress reset).
class OnRoundCompletedEnter : public StateEnterSystem<RoundCompletedState> {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::Filter* _playerInventories = nullptr;
  engine::ecs::Filter* _farmInventories = nullptr;     // the farms' stock
  engine::ecs::Filter* _carrierInventories = nullptr;  // their carriers' cargo
  engine::ecs::Filter* _openedBuildings = nullptr;
  WalletsFacade* _wallets = nullptr;
};

// Round failed: its screen.
class OnRoundFailedEnter : public StateEnterSystem<RoundFailedState> {
 public:
  void Run() override;
};

}  // namespace mh
