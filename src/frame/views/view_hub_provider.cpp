/*
 * Returns an empty collection and leaves the end-of-frame and main collections untouched, so
 * ListSystems prints no line for this provider.
 */
#include "frame/views/view_hub_provider.h"

namespace mh {

std::unique_ptr<engine::ecs::SystemCollection> ViewHubProvider::GetSystems(engine::ecs::World& world,
                                                                           engine::ecs::SystemCollection&,
                                                                           engine::ecs::SystemCollection&) {
  return std::make_unique<engine::ecs::SystemCollection>(world, Name());
}

}  // namespace mh
