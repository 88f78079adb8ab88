#pragma once
#include "frame/runner/asset_systems_provider.h"

namespace mh {

// "Services": the basic services (asset provider, static data, game factory, pooling); empty without the application
// container.
class MyServicesProvider : public AssetSystemsProvider {
 public:
  static constexpr const char* kCollectionName = "Services";
  std::unique_ptr<engine::ecs::SystemCollection> GetSystems(engine::ecs::World& world,
                                                            engine::ecs::SystemCollection& endFrame,
                                                            engine::ecs::SystemCollection& mainSystems) override;
};

}  // namespace mh
