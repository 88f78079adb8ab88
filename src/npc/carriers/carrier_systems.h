/*
 * Declares the systems that take a carrier through its work: choosing a task, asking for a target,
 * walking there and finishing the step. None of them holds a pointer to another; what one decides
 * reaches the next through components and signals in the shared world, so their order in the frame
 * is part of the logic. The world and filter pointers are null until Inject, which therefore has
 * to come before the first Run. A requested target becomes a MovementTarget in SetMovementTarget,
 * and only then can the carrier be steered towards it.
 */
#pragma once
// The carriers' systems, in their order in the economy's collection: UpdateSpeedOfUpgradedCarrier
// (after the upgrades), then CarrierScheduleGarbageDumping, CarrierScheduleResourceGathering,
// CarrierScheduleResourceStoring, CarrierForgetLockedTarget, CarrierTryToFindTargetRepeatedly,
// CarrierTargetedGatheringStorageBecameEmpty, CarrierTargetedStoringStorageBecameFull,
// CarrierFinishGatherStep, CarrierFinishStoringStep, CarrierFinishGarbageDumpingStep,
// CarrierSearchForStoringTarget, CarrierSearchForGarbageDumpingTarget; after SetMovementTarget
// MoveCarrierToTarget and SpawnCarriers.
// - Targets are only ever asked for with SetMovementTargetSignal; a finished task drops its
//   MovementTarget directly. A task without a target asks again every frame.
// - Except where noted (dumping's schedule, the spawner) nothing runs outside game play.
// - The storing type is a random key of the carrier's counters, drawn from the run's one seeded
//   generator, so headless runs repeat.
#include "frame/runner/time_service.h"
#include "platform/ecs/injector.h"
#include "platform/ecs/system.h"
#include "platform/ecs/world.h"

namespace mh {

class ResourcesConfig;
class InventoryComponent;

// Has no _play filter, unlike the two schedules below, so code added to its Run must expect to be
// executed outside game play too.
class CarrierScheduleGarbageDumping final : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _carriers = nullptr;
  engine::ecs::Filter* _putStorages = nullptr;
};

// GarbageType takes no argument and works from this object's own fields, so it may be asked only
// after Inject.
class CarrierScheduleResourceGathering final : public engine::ecs::System {
 public:
  // An ordinary int and not a flag: comparisons and sums treat it as a real capacity, and a count
  // above 9999 would exceed it.
  static constexpr int InfiniteInventoryCapacity = 9999;

  // Keeps the address and makes no copy, so the config must outlive this system.
  explicit CarrierScheduleResourceGathering(const ResourcesConfig& resources) : _resources(&resources) {}
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

  [[nodiscard]] const ResourcesConfig& GetResourcesConfig() const { return *_resources; }
  // -1 when nothing qualifies.
  [[nodiscard]] int GarbageType();
  // The inventory comes in as const: choosing a type does not change what the carrier holds.
  [[nodiscard]] int RarestType(const InventoryComponent& carrier);

 private:
  [[nodiscard]] bool IsMoney(int type) const;

  const ResourcesConfig* _resources;
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _play = nullptr;
  engine::ecs::Filter* _carriers = nullptr;
  engine::ecs::Filter* _employeeStorages = nullptr;
  engine::ecs::Filter* _clientStorages = nullptr;
  engine::ecs::Filter* _allClientStorages = nullptr;
};

// Choosing the storing type takes a draw from the run's shared generator. One draw more or less
// shifts the later ones, so a change here can alter a headless run far away from the carriers.
class CarrierScheduleResourceStoring final : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _play = nullptr;
  engine::ecs::Filter* _carriers = nullptr;
};

// Placed before CarrierTryToFindTargetRepeatedly, so a task that loses its target here can ask for
// another in the same frame.
class CarrierForgetLockedTarget final : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _play = nullptr;
  engine::ecs::Filter* _carriers = nullptr;
};

// Keeps one filter for each kind of task. A new kind needs its own filter here, or this system
// will not repeat its requests.
class CarrierTryToFindTargetRepeatedly final : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _play = nullptr;
  engine::ecs::Filter* _gathering = nullptr;
  engine::ecs::Filter* _storing = nullptr;
  engine::ecs::Filter* _dumping = nullptr;
};

// MovementTarget sits on the carrier and names the storage, so finding who is heading for an
// emptied storage means going through the carriers. That is why there are two filters.
class CarrierTargetedGatheringStorageBecameEmpty final : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _play = nullptr;
  engine::ecs::Filter* _emptied = nullptr;
  engine::ecs::Filter* _carriers = nullptr;
};

// Placed after CarrierTryToFindTargetRepeatedly, so that system sees what changes here only in the
// next frame.
class CarrierTargetedStoringStorageBecameFull final : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _play = nullptr;
  engine::ecs::Filter* _filled = nullptr;
  engine::ecs::Filter* _carriers = nullptr;
};

// A finished task has to remove MovementTarget itself: SetMovementTarget only replaces it, and a
// signal with a null entity leaves the old target in place.
class CarrierFinishGatherStep final : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _play = nullptr;
  engine::ecs::Filter* _carriers = nullptr;
};

class CarrierFinishStoringStep final : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _play = nullptr;
  engine::ecs::Filter* _carriers = nullptr;
};

class CarrierFinishGarbageDumpingStep final : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _play = nullptr;
  engine::ecs::Filter* _carriers = nullptr;
};

// Placed ahead of SetMovementTarget, so a request made here can turn into a MovementTarget within
// the same frame.
class CarrierSearchForStoringTarget final : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _play = nullptr;
  engine::ecs::Filter* _carriers = nullptr;
};

class CarrierSearchForGarbageDumpingTarget final : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _play = nullptr;
  engine::ecs::Filter* _collectors = nullptr;
  engine::ecs::Filter* _carriers = nullptr;
};

class MoveCarrierToTarget final : public engine::ecs::System {
 public:
  // NpcSteering::MayTurn compares a limit of this name with a strict less-than: with 1 unit left a
  // walker does not turn yet, with 0.9 it may.
  float MinimumDistanceToTargetToRotate = 1.f;

  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  TimeService* _time = nullptr;
  engine::ecs::Filter* _play = nullptr;
  engine::ecs::Filter* _carriers = nullptr;
};

// NpcSteering::SteerToTarget rewrites a carrier's agent speed from
// Navigation::MinSpeedWithoutUpgrades on each successful agent check, so a speed set on the agent
// alone does not last.
class UpdateSpeedOfUpgradedCarrier final : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _play = nullptr;
  engine::ecs::Filter* _carriers = nullptr;
  engine::ecs::Filter* _upgrades = nullptr;
};

// Placed after MoveCarrierToTarget, so a carrier created here is first steered in the next frame.
class SpawnCarriers final : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _spawned = nullptr;
  engine::ecs::Filter* _nextLevel = nullptr;
  engine::ecs::Filter* _upgrades = nullptr;
  engine::ecs::Filter* _spawners = nullptr;
};

}  // namespace mh
