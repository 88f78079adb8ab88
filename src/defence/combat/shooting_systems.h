#pragma once
// Shooting: units (built turrets, the player) pick the nearest enemy within reach, turn to it and
// fire on their reload; homing projectiles fly at the target's aim point and hurt it on contact.
// - ShootingFindTargetProcessing: the nearest enemy (3-D distance, reach included, ties to the
//   later) becomes the target; the gun (or the unit) looks at it on the ground plane.
// - RemoveTargeting: a target that no longer exists is dropped.
// - ShootTargetUpdateProcessing: the aim pose follows whether there is a target.
// - ShootStartProcessing (during play): reloads run down; a unit with a living target and no reload
//   fires (at once, or at its animation's firing moment): a muzzle effect and a shot request.
// - ProjectilesSpawning: each shot request becomes a projectile at the muzzle (a parked bolt of
//   its template flies again when there is one: see bolt_pool.h).
// - ProjectileFlyProcessing (during play): a projectile homes on its target's aim point, never past
//   it in one frame; one whose target is gone or dying is removed (a bolt is parked).
// - ProjectileHitProcessing (during play): a projectile that touches an enemy hurts it (hits of one
//   frame add up in its ChangeHealthSignal), tells it the direction of the hit and is removed;
//   the player, carriers and turrets let it pass; anything else just removes it.
#include "platform/ecs/injector.h"
#include "platform/ecs/system.h"
#include "platform/ecs/world.h"

namespace mh {

struct TimeService;

class ShootingFindTargetProcessing : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _units = nullptr;
  engine::ecs::Filter* _enemies = nullptr;
};

class RemoveTargeting : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _targeting = nullptr;
};

class ShootTargetUpdateProcessing : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _updated = nullptr;
};

class ShootStartProcessing : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  TimeService* _time = nullptr;
  engine::ecs::Filter* _gameplay = nullptr;
  engine::ecs::Filter* _reloading = nullptr;
  engine::ecs::Filter* _ready = nullptr;
  engine::ecs::Filter* _firing = nullptr;
};

class ProjectilesSpawning : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _shots = nullptr;
  engine::ecs::Filter* _parked = nullptr;
};

class ProjectileFlyProcessing : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  TimeService* _time = nullptr;
  engine::ecs::Filter* _gameplay = nullptr;
  engine::ecs::Filter* _projectiles = nullptr;
};

class ProjectileHitProcessing : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _gameplay = nullptr;
  engine::ecs::Filter* _touching = nullptr;
};

}  // namespace mh
