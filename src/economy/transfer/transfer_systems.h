#pragma once
// Moving resources between inventories, one unit per request, always visibly.
// - Counters move when a transfer starts, never when the unit lands, so every capacity rule sees
//   the final state at once; this holds for holders without a visible stack too (the unit is
//   spawned later in the frame, but its counters already moved), so two transfers of one frame
//   never overfill a target.
// - A unit's life: StartResourceFlightToStorage -> ResourceTargetReceiver (+ FlyingToDestination
//   unless sent without animation) -> landing after resourceFlightTime -> snapped -> kept in its
//   storage, paid into the wallet, destroyed at a garbage collector, or consumed.
// - Money delivered to the player never enters the player's inventory: the wallet is paid on
//   arrival (and at once for money the giver counts but shows no unit for).
// - Without a wallets facade in the collection, money for the player is logged and lost.
#include "economy/resources/resource_storage.h"
#include "economy/resources/resources_config.h"
#include "economy/transfer/transfer_components.h"
#include "platform/ecs/injector.h"
#include "platform/ecs/system.h"
#include "platform/ecs/world.h"
#include "platform/scene/scene_fwd.h"

namespace mh {

class WalletsFacade;
struct TimeService;

class TransferResource final : public engine::ecs::System {
 public:
  explicit TransferResource(const ResourcesConfig& config) : _config(&config) {}
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

  [[nodiscard]] const ResourcesConfig& Config() const { return *_config; }

  // Sends a unit on its way to `target` (the source is not needed: the unit knows where it is).
  static void StartResourceFlyingToStorage(engine::ecs::World& world, engine::ecs::Entity source,
                                           engine::ecs::Entity target, engine::ecs::Entity unitEntity);
  static ResourceUnit& PutResourceToTargetStorage(IResourceStorage& storage, ResourceUnit& unit,
                                                  engine::ecs::Entity unitEntity);
  // Puts the unit on the holder's stack and gives it a cell there, when the holder has a stack with
  // room; every unit a holder receives goes this way, so that it can be paid on later.
  static void StackOnHolder(engine::ecs::World& world, engine::ecs::Entity holder, ResourceUnit& unit,
                            engine::ecs::Entity unitEntity);
  // The reverse: takes the holder's latest unit of the type that is not in flight off its stack and
  // frees its cell; the unit's entity, or null when the stack has none. The counters are the caller's.
  static engine::ecs::Entity UnstackFromHolder(engine::ecs::World& world, engine::ecs::Entity holder, int type);

 private:
  void TransferOne(engine::ecs::Entity source, engine::ecs::Entity target, int type);

  const ResourcesConfig* _config;
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _signals = nullptr;
  WalletsFacade* _wallets = nullptr;
};

class SpawnResourceAndSendToDestination final : public engine::ecs::System {
 public:
  explicit SpawnResourceAndSendToDestination(const ResourcesConfig& config) : _config(&config) {}
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

  [[nodiscard]] const ResourcesConfig& Config() const { return *_config; }

 private:
  // The unit entity, or null when no unit could be made (logged).
  engine::ecs::Entity SpawnUnit(const SpawnResource& request);
  // Undoes the counters a transfer moved for a unit that could not be made.
  void ReturnMovedCounters(const SpawnResource& request);

  const ResourcesConfig* _config;
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _requests = nullptr;
};

class SendResourceToInventory final : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _departing = nullptr;
};

class AnimateFlight final : public engine::ecs::System {
 public:
  explicit AnimateFlight(const ResourcesConfig& config) : _config(&config) {}
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

  [[nodiscard]] const ResourcesConfig& Config() const { return *_config; }

 private:
  const ResourcesConfig* _config;
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _flying = nullptr;
  TimeService* _time = nullptr;
};

class FinishFlight final : public engine::ecs::System {
 public:
  explicit FinishFlight(const ResourcesConfig& config) : _config(&config) {}
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

  [[nodiscard]] const ResourcesConfig& Config() const { return *_config; }

 private:
  const ResourcesConfig* _config;
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _flying = nullptr;
};

class SnapResourceToDestination final : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _landed = nullptr;
};

class CollectResource final : public engine::ecs::System {
 public:
  explicit CollectResource(const ResourcesConfig& config) : _config(&config) {}
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

  [[nodiscard]] const ResourcesConfig& Config() const { return *_config; }

 private:
  const ResourcesConfig* _config;
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _arrived = nullptr;
  WalletsFacade* _wallets = nullptr;
};

class UpdateStorageVisualizationOnResourceLoss final : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _losers = nullptr;
};

class UpdateResourcesViews final : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _counters = nullptr;
};

}  // namespace mh
