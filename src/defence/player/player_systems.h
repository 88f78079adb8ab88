#pragma once
// The player's light, speed, death and respawn. Lmax and Lmin are the game configuration's full and
// minimal light; r = (diameter - Lmin) / (Lmax - Lmin).
// - GiveRewardsProcessing: money rewards go into the player's wallet (the sum stops at the int
//   range); resource rewards fly to the player as units, as many as its inventory has room for.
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
// - PlayerMoveAnimating: a living player's walk animation follows the joystick during play (its
//   squared length, at most 1), and rests otherwise.
#include <cstdint>

#include "platform/ecs/injector.h"
#include "platform/ecs/system.h"
#include "defence/config/resources_type.h"
#include "platform/ecs/world.h"

namespace mh {

class GameConfig;
class ResourcesConfig;
class WalletsFacade;
struct TimeService;
class ShootingConfig;

class GiveRewardsProcessing : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  void PayResources(ResourcesType type, int amount);

  engine::ecs::World* _world = nullptr;
  ResourcesConfig* _resources = nullptr;
  WalletsFacade* _wallets = nullptr;
  engine::ecs::Filter* _requests = nullptr;
  engine::ecs::Filter* _players = nullptr;
};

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

class PlayerMoveAnimating : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _gameplay = nullptr;
  engine::ecs::Filter* _joysticks = nullptr;
  engine::ecs::Filter* _players = nullptr;
};

// The player's weapon: on a spawned level and after any upgrade, its damage is the configured
// damage plus the weapon upgrade's value.
class PlayerDamageUpdating : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  ShootingConfig* _config = nullptr;
  engine::ecs::Filter* _spawned = nullptr;
  engine::ecs::Filter* _upgrades = nullptr;
  engine::ecs::Filter* _players = nullptr;
};

}  // namespace mh
