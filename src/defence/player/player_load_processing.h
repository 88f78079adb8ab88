#pragma once
// On the frame a level has spawned, gives every player its mining strength from the resources
// configuration (base attack and cooldown; the attack upgrade is added per hit), and to every
// player that shoots its weapon's data before upgrades from the shooting configuration.
#include "platform/ecs/injector.h"
#include "platform/ecs/system.h"
#include "platform/ecs/world.h"

namespace mh {

class ResourcesConfig;
class ShootingConfig;

class PlayerLoadProcessing : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  ResourcesConfig* _config = nullptr;
  ShootingConfig* _shooting = nullptr;
  engine::ecs::Filter* _spawned = nullptr;
  engine::ecs::Filter* _players = nullptr;
  engine::ecs::Filter* _shooters = nullptr;
};

}  // namespace mh
