#pragma once
#include "frame/runner/asset_systems_provider.h"

namespace mh {

// Touch input: pointer signals for one frame; its collection is named after the asset.
class UserInputSystems : public AssetSystemsProvider {
 public:
  std::unique_ptr<engine::ecs::SystemCollection> GetSystems(engine::ecs::World& world,
                                                            engine::ecs::SystemCollection& endFrame,
                                                            engine::ecs::SystemCollection& mainSystems) override;
};

}  // namespace mh
