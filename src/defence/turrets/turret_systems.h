#pragma once
// The turret slots: paid with resources, built at level 0 and raised one level per full price.
// All slots share the camp's level table; each slot's level is saved in the progress record.
// - TurretInteractiveZoneActivationProcessing: the player stepping onto a slot in the camp starts
//   its activation delay (the slot takes nothing meanwhile; its bar fills); walking off resets
//   it. Only the player counts: bolts, enemies and carriers crossing the pad change nothing.
// - TurretsLoadProcessing: when the level stands, each slot takes its saved level: its look, its
//   gun's data and the price it asks now (the next level's; nothing at the top level).
// - TurretLevelUpProcessing: a slot holding its whole price gains a level, is saved, shoots with
//   the level's data, shows its look, pauses for the delay and asks the next price (emptied
//   first); at the top level the paid resources stay and nothing more is asked.
// - TurretsUIUpdating: the price counters show what is held of what the next level costs; at
//   the top level they hide.
#include "platform/ecs/injector.h"
#include "platform/ecs/system.h"
#include "platform/ecs/world.h"

namespace mh {

class CampsConfig;
class InventoryComponent;
struct TimeService;

// The price limits of level `level` of the table, set on the slot's inventory: one limit per
// storable type, its price's amount or 0. A level past the table sets every limit to 0.
void SetTurretPriceLimits(InventoryComponent& inventory, const CampsConfig& config, int level);

class TurretInteractiveZoneActivationProcessing : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  CampsConfig* _config = nullptr;
  TimeService* _time = nullptr;
  engine::ecs::Filter* _entered = nullptr;
  engine::ecs::Filter* _timers = nullptr;
  engine::ecs::Filter* _left = nullptr;
};

class TurretsLoadProcessing : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  CampsConfig* _config = nullptr;
  engine::ecs::Filter* _spawned = nullptr;
  engine::ecs::Filter* _nextLevel = nullptr;
  engine::ecs::Filter* _slots = nullptr;
};

class TurretLevelUpProcessing : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  CampsConfig* _config = nullptr;
  engine::ecs::Filter* _gameplay = nullptr;
  engine::ecs::Filter* _changed = nullptr;
};

class TurretsUIUpdating : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  void Refresh(engine::ecs::Entity slot);

  engine::ecs::World* _world = nullptr;
  CampsConfig* _config = nullptr;
  engine::ecs::Filter* _spawned = nullptr;
  engine::ecs::Filter* _slots = nullptr;
  engine::ecs::Filter* _changed = nullptr;
};

}  // namespace mh
