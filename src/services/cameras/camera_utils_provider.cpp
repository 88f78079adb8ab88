#include "services/cameras/camera_utils_provider.h"

namespace mh {

std::unique_ptr<engine::ecs::SystemCollection> CameraUtilsProvider::GetSystems(engine::ecs::World& world,
                                                                               engine::ecs::SystemCollection&,
                                                                               engine::ecs::SystemCollection&) {
  return std::make_unique<engine::ecs::SystemCollection>(world, kCollectionName);
}

}  // namespace mh
