#pragma once
// The player's light, speed, death and respawn. Lmax and Lmin are the game configuration's full and
// minimal light; r = (diameter - Lmin) / (Lmax - Lmin).
// - PlayerSafeZoneProcessing (during play): entering a safe zone sets the fast speed and grows
//   the light to Lmax in (1 - r) x LightFullRestoreTime; leaving sets the slow speed and shrinks
//   it to Lmin in r x (BaseLightDecreaseTime + upgrade 8), from the current diameter on. A running
//   change sets the light's disc and the player's Health (c in [0, 1]) each frame.
// - PlayerSpeedChangeProcessing: a bought speed upgrade (7) re-sets the speed for where the player
//   stands; speed requests reach the navigation agent.
// - PlayerRespawnProcessing: a light at Lmin starts the grace countdown (a light above it clears
//   it); when it runs out the player dies: hidden, joystick off, a respawn delay; then it
//   reappears at the nearest open safe zone's spawn point (the zone itself without one, its
//   start position without any open zone) and the joystick comes back.
#include "platform/ecs/injector.h"
#include "platform/ecs/system.h"
#include "platform/ecs/world.h"

namespace mh {

class GameConfig;
struct TimeService;

class PlayerSafeZoneProcessing : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  GameConfig* _config = nullptr;
  TimeService* _time = nullptr;
  engine::ecs::Filter* _gameplay = nullptr;
  engine::ecs::Filter* _entered = nullptr;
  engine::ecs::Filter* _left = nullptr;
  engine::ecs::Filter* _changing = nullptr;
};

class PlayerSpeedChangeProcessing : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _upgrades = nullptr;
  engine::ecs::Filter* _players = nullptr;
  engine::ecs::Filter* _requests = nullptr;
};

class PlayerRespawnProcessing : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  void MoveToNearestSafeZone(engine::ecs::Entity player);

  engine::ecs::World* _world = nullptr;
  GameConfig* _config = nullptr;
  TimeService* _time = nullptr;
  engine::ecs::Filter* _lightUpdated = nullptr;
  engine::ecs::Filter* _graceOver = nullptr;
  engine::ecs::Filter* _respawnTimers = nullptr;
  engine::ecs::Filter* _graceTimers = nullptr;
  engine::ecs::Filter* _dead = nullptr;
  engine::ecs::Filter* _openZones = nullptr;
};

}  // namespace mh
