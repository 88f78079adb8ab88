#pragma once
// The mining systems, in the game's order: LoadMineables, MiningTimersProcessing,
// FindClosestMineableResource, CanselMiningTargetProcessing, MiningProcessing, UpdateMineable,
// MineablesRespawning, CollectResourceFromGround. They read the resources configuration by
// injection and count with the frame time the update collection sees.
// - A miner works on the nearest deposit in its aggro cone (the later one on equal distances)
//   and keeps its target while it stays valid; a swing starts when its cooldown is over and hits
//   when its animation reports MineEventSignal.
// - A deposit drops the units of every stage its health fell past, and once mined out it is no
//   longer a target until its cooldown has run out and it is whole again.
// - A unit picked up from the ground is counted, stacked and given a cell at once, exactly as a
//   transferred unit, so that the collector can pay it on; it no longer lies on the ground, and
//   it stops belonging to its collector's arrivals when it has landed.
// - A dead player (PlayerRespawnTag) neither takes a target, nor keeps one, nor picks up; a
//   carrier with a full inventory keeps no target.
#include "frame/runner/time_service.h"
#include "platform/ecs/injector.h"
#include "platform/ecs/system.h"
#include "platform/ecs/world.h"

namespace mh {

class ResourcesConfig;

class LoadMineables : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  ResourcesConfig* _config = nullptr;
  engine::ecs::Filter* _spawned = nullptr;
  engine::ecs::Filter* _deposits = nullptr;
};

class MiningTimersProcessing : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  TimeService* _time = nullptr;
  engine::ecs::Filter* _swings = nullptr;
  engine::ecs::Filter* _respawns = nullptr;
  engine::ecs::Filter* _pickups = nullptr;
};

class FindClosestMineableResource : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  ResourcesConfig* _config = nullptr;
  engine::ecs::Filter* _miners = nullptr;
  engine::ecs::Filter* _deposits = nullptr;
};

class CanselMiningTargetProcessing : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  ResourcesConfig* _config = nullptr;
  engine::ecs::Filter* _miners = nullptr;
  engine::ecs::Filter* _deadPlayers = nullptr;
  engine::ecs::Filter* _carriers = nullptr;
};

class MiningProcessing : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _ready = nullptr;
  engine::ecs::Filter* _hitting = nullptr;
};

class UpdateMineable : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  ResourcesConfig* _config = nullptr;
  engine::ecs::Filter* _hit = nullptr;
};

class MineablesRespawning : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _waiting = nullptr;
};

class CollectResourceFromGround : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  void Take(engine::ecs::Entity collector, engine::ecs::Entity unit);

  engine::ecs::World* _world = nullptr;
  ResourcesConfig* _config = nullptr;
  engine::ecs::Filter* _play = nullptr;
  engine::ecs::Filter* _landed = nullptr;
  engine::ecs::Filter* _ground = nullptr;
  engine::ecs::Filter* _collectors = nullptr;
};

}  // namespace mh
