#pragma once
#include "frame/runner/systems_provider.h"
#include "platform/content/asset.h"

namespace mh {

// "ObjectsLifetimeService": the timed destructions (pooled objects' returns join it with pooling).
class ObjectsLifetimeServiceProvider : public engine::content::Asset, public ISystemsProvider {
 public:
  std::unique_ptr<engine::ecs::SystemCollection> GetSystems(engine::ecs::World& world,
                                                            engine::ecs::SystemCollection& endFrame,
                                                            engine::ecs::SystemCollection& mainSystems) override;
};

}  // namespace mh
