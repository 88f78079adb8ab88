#pragma once
#include "frame/runner/asset_systems_provider.h"

namespace mh {

// "ObjectsLifetimeService": the timed destructions (pooled objects' returns join it with pooling).
class ObjectsLifetimeServiceProvider : public AssetSystemsProvider {
 public:
  std::unique_ptr<engine::ecs::SystemCollection> GetSystems(engine::ecs::World& world,
                                                            engine::ecs::SystemCollection& endFrame,
                                                            engine::ecs::SystemCollection& mainSystems) override;
};

}  // namespace mh
