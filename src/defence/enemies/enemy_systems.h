#pragma once
// The enemies' rules.
// - SpawnEnemyEntity: a new enemy of a kind, on the path's first waypoint shifted into its random lane
//   (the boss on the centre line), walking to waypoint 1 at its fast speed with its full health.
// - GateDamageProcessing: every enemy that entered the gate's trigger in the step (all of them,
//   when several arrive together) takes its damage off the gate and locks its regeneration.
// - EnemyDestroyProcessing: an enemy shot to 0 pays its reward and dies (falls, lies, sinks, is
//   removed); an enemy touching the gate vanishes at once without a reward. The death rule runs
//   first, so one killed as it reaches the gate is paid for and not counted twice.
// - EnemiesSafeZoneEnterExitProcessing: slow inside an open safe zone, fast outside.
// - EnemiesMovingProcessing (during play): each enemy walks its lane towards its waypoint, never
//   past it in one frame, and looks where it goes; within 0.3 m it takes the next waypoint.
#include "defence/enemies/enemies_config.h"
#include "platform/ecs/injector.h"
#include "platform/ecs/system.h"
#include "platform/ecs/world.h"
#include "platform/math/vec.h"

namespace engine {
class Random;
}

namespace mh {

class CampsConfig;
struct NavigationPoints;
struct TimeService;

// The entity of the new enemy, or null (logged) when its kind has no template to spawn.
engine::ecs::Entity SpawnEnemyEntity(engine::ecs::World& world, const EnemiesConfig& config, EnemyType type,
                               engine::Random& random);

// Waypoint `index` of `points` shifted sideways by `offset` into a lane parallel to the path.
engine::Vec3 LanePoint(const NavigationPoints& points, int index, float offset);

// How long a dead body's DestroyTag has to run so that it is removed only after its sink: the
// timed destruction counts every DestroyTag down twice a frame, so this is twice the body's time
// (its lying, half the stay, then its sink) and a little more.
float DeadBodyDestroyTime(const EnemiesConfig& config);

class GateDamageProcessing : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  CampsConfig* _config = nullptr;
  engine::ecs::Filter* _gates = nullptr;
};

class EnemyDestroyProcessing : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  EnemiesConfig* _config = nullptr;
  engine::ecs::Filter* _hit = nullptr;
  engine::ecs::Filter* _touching = nullptr;
};

class EnemiesSafeZoneEnterExitProcessing : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  EnemiesConfig* _config = nullptr;
  engine::ecs::Filter* _changed = nullptr;
};

class EnemiesMovingProcessing : public engine::ecs::System {
 public:
  static constexpr float DISTANCE_TOLERANCE = 0.3f;

  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  EnemiesConfig* _config = nullptr;
  TimeService* _time = nullptr;
  engine::ecs::Filter* _gameplay = nullptr;
  engine::ecs::Filter* _paths = nullptr;
  engine::ecs::Filter* _enemies = nullptr;
};

}  // namespace mh
