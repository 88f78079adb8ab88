#pragma once
#include "frame/runner/systems_provider.h"
#include "platform/content/asset.h"

namespace mh {

// The entity-view module has no systems: its collection, named after the asset, stays empty.
class ViewHubProvider : public engine::content::Asset, public ISystemsProvider {
 public:
  std::unique_ptr<engine::ecs::SystemCollection> GetSystems(engine::ecs::World& world,
                                                            engine::ecs::SystemCollection& endFrame,
                                                            engine::ecs::SystemCollection& mainSystems) override;
};

}  // namespace mh
