#pragma once
#include "frame/runner/asset_systems_provider.h"

namespace mh {

// The entity-view module has no systems: its collection, named after the asset, stays empty.
class ViewHubProvider : public AssetSystemsProvider {
 public:
  std::unique_ptr<engine::ecs::SystemCollection> GetSystems(engine::ecs::World& world,
                                                            engine::ecs::SystemCollection& endFrame,
                                                            engine::ecs::SystemCollection& mainSystems) override;
};

}  // namespace mh
