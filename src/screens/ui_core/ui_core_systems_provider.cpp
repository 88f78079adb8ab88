#include "screens/ui_core/ui_core_systems_provider.h"

namespace mh {

std::unique_ptr<engine::ecs::SystemCollection> UICoreSystemsProvider::GetSystems(engine::ecs::World& world,
                                                                                 engine::ecs::SystemCollection&,
                                                                                 engine::ecs::SystemCollection&) {
  return std::make_unique<engine::ecs::SystemCollection>(world, kCollectionName);
}

}  // namespace mh
