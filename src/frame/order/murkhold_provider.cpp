#include "frame/order/murkhold_provider.h"

#include "frame/lifetime/timed_destruction_systems.h"
#include "frame/states/game_states.h"
#include "frame/states/state_systems.h"

namespace mh {

std::unique_ptr<engine::ecs::SystemCollection> MurkholdProvider::GetSystems(engine::ecs::World& world,
                                                                            engine::ecs::SystemCollection& endFrame,
                                                                            engine::ecs::SystemCollection&) {
  auto systems = std::make_unique<engine::ecs::SystemCollection>(world, kCollectionName);
  if (!EnsureAppContainer()) return systems;
  // Rows of the game's order; each system stands at its row as its part of the game lands.
  systems->Add<GameInit>();               // 2
  systems->Add<StateCleanupSystem>();     // 60
  systems->Add<OnNextLevelEnter>();       // 62
  systems->Add<TimedDestructorSystem>();  // 66

  endFrame.DelHere<StateEnter>();
  return systems;
}

}  // namespace mh
