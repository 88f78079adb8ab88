/*
 * Contributes no systems of its own: the returned collection is empty, and the real effect is the
 * CameraSwitchSignal removal added to the end-of-frame collection.
 */
#include "services/camera_switcher/camera_switcher_service_provider.h"

#include "services/camera_switcher/camera_switch_signal.h"

namespace mh {

std::unique_ptr<engine::ecs::SystemCollection> CameraSwitcherServiceProvider::GetSystems(
    engine::ecs::World& world, engine::ecs::SystemCollection& endFrame, engine::ecs::SystemCollection&) {
  auto systems = std::make_unique<engine::ecs::SystemCollection>(world, kCollectionName);
  // Leaves before that removal is registered.
  if (!EnsureAppContainer()) return systems;
  endFrame.DelHere<CameraSwitchSignal>();
  return systems;
}

}  // namespace mh
