#pragma once
// SetMovementTarget: applies the frame's movement requests, during game play only. For each
// walking entity with a SetMovementTargetSignal, in filter order: it leaves every waiting line;
// its current target (when alive) loses one of its TargetedClients (the component goes at
// one or fewer); then a live, non-null requested target becomes its MovementTarget (a dead
// one leaves the old target in place). The signal is left for the end of the frame.
// Stands twice in the frame (the economy's collection and the late one) as separate instances.
#include "platform/ecs/injector.h"
#include "platform/ecs/system.h"
#include "platform/ecs/world.h"

namespace mh {

class SetMovementTarget : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _gamePlay = nullptr;
  engine::ecs::Filter* _requests = nullptr;
  engine::ecs::Filter* _lines = nullptr;
};

}  // namespace mh
