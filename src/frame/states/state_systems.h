#pragma once
// The start of the round and the systems that react to state changes.
#include "platform/ecs/injector.h"
#include "platform/ecs/system.h"
#include "platform/ecs/world.h"

namespace mh {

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

// A restart turns straight into the next level, in the same frame.
class OnRestartRoundEnter : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _entered = nullptr;
};

// Next level: on entry, asks the level spawner for the current level and hides the main layer;
// once the level has spawned, shows the start screen and the quests screen.
class OnNextLevelEnter : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _entered = nullptr;
  engine::ecs::Filter* _state = nullptr;
  engine::ecs::Filter* _spawned = nullptr;
};

// Game play: the play screen, and the joystick on.
class OnGamePlayStateEnter : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _entered = nullptr;
};

// Round completed: its screen, and the level number one higher and stored.
class OnRoundCompletedEnter : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _entered = nullptr;
};

// Round failed: its screen.
class OnRoundFailedEnter : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _entered = nullptr;
};

}  // namespace mh
