/*
 * Sets up pointer input in two places: the tracker goes into the returned collection, and the
 * removal of the per-entity pointer marks goes into the end-of-frame collection passed in.
 */
#include "services/input/user_input_systems.h"

#include "platform/input/pointer_input.h"
#include "platform/scene/engine.h"
#include "services/input/input_components.h"
#include "services/input/tap_tracker_system.h"

namespace mh {

std::unique_ptr<engine::ecs::SystemCollection> UserInputSystems::GetSystems(engine::ecs::World& world,
                                                                            engine::ecs::SystemCollection& endFrame,
                                                                            engine::ecs::SystemCollection&) {
  auto systems = std::make_unique<engine::ecs::SystemCollection>(world, Name());
  systems->Add<TapTrackerSystem>(engine::Engine::Instance().Extension<engine::input::PointerInput>());
  // Removal waits for endFrame so that systems running earlier can still read the marks. The
  // OnScreen markers are not listed because the tracker removes its own.
  endFrame.DelHere<PointerDown>().DelHere<PointerClick>().DelHere<PointerUp>();
  return systems;
}

}  // namespace mh
