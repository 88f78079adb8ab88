#pragma once
// The zone systems, in their order at the start of the economy's collection:
// ZoneInteraction (who is inside), StartInteraction (entries join the list), SelfInteractionStarter
// (self-spawning sources list themselves), CheckInteractionStartConditions (who may interact now),
// EndInteraction (leavers and refused interactors leave the list), InteractionTimerProcessing (one
// countdown per interactor, raising ActivateZoneSignal), LockInactiveZones (zones whose object is
// inactive are locked).
// - Presence has hysteresis: a sphere zone is entered within its radius and left beyond 1.1 times
//   it; a box zone is entered when it holds the interactor's position and left when its bounds no
//   longer touch the interactor's collider.
// - Interactors that are no longer alive are skipped, and dropped from the lists (with their
//   countdown and any reservation they held) so that a destroyed NPC never keeps a zone busy.
#include "economy/zones/zone_components.h"
#include "frame/runner/time_service.h"
#include "platform/ecs/injector.h"
#include "platform/ecs/system.h"
#include "platform/ecs/world.h"

namespace mh {

class ZoneInteraction : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _play = nullptr;
  engine::ecs::Filter* _interactors = nullptr;
  engine::ecs::Filter* _zones = nullptr;
};

class StartInteraction : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _play = nullptr;
  engine::ecs::Filter* _started = nullptr;
  std::vector<engine::ecs::Entity> _listed;  // a copy of a zone's list to walk, kept for its capacity
};

class SelfInteractionStarter : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _play = nullptr;
  engine::ecs::Filter* _selfInteractors = nullptr;
};

class CheckInteractionStartConditions : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  // Whether `interactor` may go on interacting with `zone` this frame.
  [[nodiscard]] bool Allows(engine::ecs::Entity zone, engine::ecs::Entity interactor);

  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _zones = nullptr;
  std::vector<engine::ecs::Entity> _listed;  // a copy of a zone's list to walk, kept for its capacity
};

class EndInteraction : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _ended = nullptr;
  engine::ecs::Filter* _blocked = nullptr;
  engine::ecs::Filter* _running = nullptr;
  std::vector<engine::ecs::Entity> _listed;  // a copy of a zone's list to walk, kept for its capacity
};

class InteractionTimerProcessing : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  // The countdown length for this interactor at this zone.
  [[nodiscard]] float FullLength(engine::ecs::Entity interactor, const InteractionTimers& timers);

  engine::ecs::World* _world = nullptr;
  TimeService* _time = nullptr;
  engine::ecs::Filter* _play = nullptr;
  engine::ecs::Filter* _nextLevel = nullptr;
  engine::ecs::Filter* _running = nullptr;
  std::vector<engine::ecs::Entity> _listed;  // a copy of a zone's list to walk, kept for its capacity
};

class LockInactiveZones : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _unlocked = nullptr;
  engine::ecs::Filter* _locked = nullptr;
};

// Takes an interactor out of a zone: from its list, its countdown and the zone's reservation.
void RemoveInteractor(engine::ecs::World& world, engine::ecs::Entity zone, engine::ecs::Entity interactor);

}  // namespace mh
