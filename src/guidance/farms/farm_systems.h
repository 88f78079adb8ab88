#pragma once
// The farms' systems, in their places in the game's collection: FarmsLoadProcessing,
// FarmSafeZoneTracking, FarmUpgradesProcessing, FarmSpawnCarriers (after the safe zones),
// CarrierFindClosestMineable (after mining), CarriersMoveAnimating and FarmUIUpdating (late).
// - A farm's level is the saved FarmsLevels entry of its BuildingId: -1 closed, 0 opened, then
//   bought levels; every change is saved at once. Opening and each purchase spawn the difference
//   in workers, a level load the whole team.
// - The level table is never read outside its bounds: a closed farm, or one at the last level,
//   shows no upgrade button and buys nothing.
// - A farm carrier's inventory id is the farm's carrier key followed by its number in its team,
//   so its cargo is saved and found again when the team respawns.
// - The deposit search stops at the first full carrier without a storing task, for one frame
//   only: a carrier that stays so (dumping, say) is passed over from the next frame on.
#include <string>
#include <utility>
#include <vector>

#include "platform/ecs/injector.h"
#include "platform/ecs/system.h"
#include "platform/ecs/world.h"
#include "platform/math/vec.h"

namespace mh {

class CampsConfig;
class ResourcesConfig;
class WalletsFacade;

class FarmsLoadProcessing final : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  CampsConfig* _config = nullptr;
  engine::ecs::Filter* _spawned = nullptr;
  engine::ecs::Filter* _farms = nullptr;
};

class FarmSafeZoneTracking final : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  CampsConfig* _config = nullptr;
  engine::ecs::Filter* _farms = nullptr;
};

class FarmUpgradesProcessing final : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  CampsConfig* _config = nullptr;
  WalletsFacade* _wallets = nullptr;
  engine::ecs::Filter* _farms = nullptr;
};

class FarmSpawnCarriers final : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

  // The inventory id of the farm's carrier number `index`.
  [[nodiscard]] static std::string CarrierInventoryId(int farmId, int index);

 private:
  engine::ecs::World* _world = nullptr;
  CampsConfig* _config = nullptr;
  ResourcesConfig* _resources = nullptr;
  engine::ecs::Filter* _farms = nullptr;
  engine::ecs::Filter* _carriers = nullptr;
};

class CarrierFindClosestMineable final : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _play = nullptr;
  engine::ecs::Filter* _carriers = nullptr;
  engine::ecs::Filter* _storing = nullptr;
  engine::ecs::Filter* _deposits = nullptr;
  std::vector<std::pair<engine::ecs::Entity, engine::Vec3>> _standing;  // kept for its capacity
};

class CarriersMoveAnimating final : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

  // The walk animation's speed for an agent moving at `velocity`: its squared speed, at most 1,
  // as the animator was tuned for (0.5 m/s walks at 0.25; 1 m/s or more runs fully).
  [[nodiscard]] static float MoveRatio(engine::Vec3 velocity);

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _carriers = nullptr;
};

class FarmUIUpdating final : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  CampsConfig* _config = nullptr;
  WalletsFacade* _wallets = nullptr;
  engine::ecs::Filter* _upgraded = nullptr;
  engine::ecs::Filter* _currency = nullptr;
  engine::ecs::Filter* _spawned = nullptr;
  engine::ecs::Filter* _opened = nullptr;
};

}  // namespace mh
