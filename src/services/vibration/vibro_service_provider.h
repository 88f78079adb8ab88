#pragma once
#include "frame/runner/asset_systems_provider.h"

namespace mh {

// "VibroService": haptic requests played when vibration is on. Guarded by the application container.
class VibroServiceProvider : public AssetSystemsProvider {
 public:
  static constexpr const char* kCollectionName = "VibroService";
  std::unique_ptr<engine::ecs::SystemCollection> GetSystems(engine::ecs::World& world,
                                                            engine::ecs::SystemCollection& endFrame,
                                                            engine::ecs::SystemCollection& mainSystems) override;
};

}  // namespace mh
