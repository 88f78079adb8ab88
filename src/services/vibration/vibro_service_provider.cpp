#include "services/vibration/vibro_service_provider.h"

namespace mh {

std::unique_ptr<engine::ecs::SystemCollection> VibroServiceProvider::GetSystems(engine::ecs::World& world,
                                                                                engine::ecs::SystemCollection&,
                                                                                engine::ecs::SystemCollection&) {
  // Guarded: without the application container it warns, vibrates and goes back to the init scene.
  EnsureAppContainer();
  return std::make_unique<engine::ecs::SystemCollection>(world, kCollectionName);
}

}  // namespace mh
