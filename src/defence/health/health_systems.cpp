/*
 * Applies health changes in three passes that meet only through components on the entity. Requests
 * are added to the current value, restore locks are counted down, and regenerating entities
 * without a lock gain health. HealthTimeRestoring filters out LockHealthRestore, so removing the
 * lock is all it takes for regeneration to resume.
 */
#include "defence/health/health_systems.h"

namespace mh {

void HealthChangeProcessing::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _changes = &in.Filter<Health, ChangeHealthSignal>().End();
}

void HealthChangeProcessing::Run() {
  for (engine::ecs::Entity entity : *_changes) {
    Health& health = _world->Get<Health>(entity);
    health.SetCurrentHealth(health.CurrentHealth() + _world->Get<ChangeHealthSignal>(entity).Value);
    _world->GetOrAdd<HealthChangedSignal>(entity);
  }
}

void HealthRestoreLockProcessing::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _locked = &in.Filter<LockHealthRestore>().End();
  in.Required(_time);
}

void HealthRestoreLockProcessing::Run() {
  for (engine::ecs::Entity entity : *_locked) {
    LockHealthRestore& lock = _world->Get<LockHealthRestore>(entity);
    lock.RemainingTime -= _time->DeltaTime;
    if (lock.RemainingTime <= 0) _world->Del<LockHealthRestore>(entity);
  }
}

void HealthTimeRestoring::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _restoring = &in.Filter<Health, RestoringHealth>().Exc<LockHealthRestore>().End();
  in.Required(_time);
}

void HealthTimeRestoring::Run() {
  for (engine::ecs::Entity entity : *_restoring) {
    Health& health = _world->Get<Health>(entity);
    // A full entity leaves here without a gain or a HealthChangedSignal.
    if (health.IsMaxHealth()) {
      _world->Del<EndHealthTag>(entity);
      continue;
    }
    const float restoringTime = _world->Get<RestoringHealth>(entity).HealthRestoringTime;
    // The test guards the division. With MaxHealth 100, a restoring time of 5 and a frame of 0.02,
    // the gain is 100 / 5 * 0.02 = 0.4.
    const float gain = restoringTime <= 0 ? health.MaxHealth : health.MaxHealth / restoringTime * _time->DeltaTime;
    health.SetCurrentHealth(health.CurrentHealth() + gain);
    _world->GetOrAdd<HealthChangedSignal>(entity);
  }
}

}  // namespace mh
