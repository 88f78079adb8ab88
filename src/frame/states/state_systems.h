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

// On entering the next-level state: asks the level spawner for the current level.
class OnNextLevelEnter : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _entered = nullptr;
};

}  // namespace mh
