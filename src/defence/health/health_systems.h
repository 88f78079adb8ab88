#pragma once
// The health systems, in the game's order: change requests, then the regeneration lock, then
// regeneration. They count with the frame time the update collection sees (the previous frame's).
// - HealthChangeProcessing: CurrentHealth += ChangeHealthSignal.Value, and HealthChangedSignal.
// - HealthRestoreLockProcessing: the lock runs down and is removed at or below 0.
// - HealthTimeRestoring: an unlocked regenerating entity gains MaxHealth / HealthRestoringTime per
//   second (all of it at once when that time is 0 or less) until full; a full one loses
//   EndHealthTag.
#include "defence/health/health.h"
#include "frame/runner/time_service.h"
#include "platform/ecs/injector.h"
#include "platform/ecs/system.h"
#include "platform/ecs/world.h"

namespace mh {

class HealthChangeProcessing : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _changes = nullptr;
};

class HealthRestoreLockProcessing : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _locked = nullptr;
  TimeService* _time = nullptr;
};

class HealthTimeRestoring : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _restoring = nullptr;
  TimeService* _time = nullptr;
};

}  // namespace mh
