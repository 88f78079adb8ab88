/*
 * Supplies the two countdown systems as one named collection. When EnsureAppContainer fails, the
 * collection comes back empty but not null, so the caller can add it without a check.
 */
#include "frame/lifetime/objects_lifetime_service_provider.h"

#include "frame/lifetime/timed_destruction_systems.h"

namespace mh {

std::unique_ptr<engine::ecs::SystemCollection> ObjectsLifetimeServiceProvider::GetSystems(
    engine::ecs::World& world, engine::ecs::SystemCollection&, engine::ecs::SystemCollection&) {
  auto systems = std::make_unique<engine::ecs::SystemCollection>(world, "ObjectsLifetimeService");
  if (!EnsureAppContainer()) return systems;
  systems->Add<TimedDestruction>();
  systems->Add<TimedDestructorSystem>();
  return systems;
}

}  // namespace mh
