#include "economy/providers/arcade_idle_mechanic_provider.h"

#include "economy/physics/trigger_exit.h"
#include "economy/player/toggle_joystick_signal.h"

namespace mh {

std::unique_ptr<engine::ecs::SystemCollection> ArcadeIdleMechanicProvider::GetSystems(
    engine::ecs::World& world, engine::ecs::SystemCollection& endFrame, engine::ecs::SystemCollection&) {
  auto systems = std::make_unique<engine::ecs::SystemCollection>(world, kCollectionName);
  endFrame.DelHere<ToggleJoystickSignal>().DelHere<TriggerExit>();
  return systems;
}

std::unique_ptr<engine::ecs::SystemCollection> LateArcadeIdleMechanicProvider::GetSystems(
    engine::ecs::World& world, engine::ecs::SystemCollection&, engine::ecs::SystemCollection&) {
  return std::make_unique<engine::ecs::SystemCollection>(world, kCollectionName);
}

}  // namespace mh
