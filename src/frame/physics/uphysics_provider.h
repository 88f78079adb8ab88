#pragma once
#include "frame/runner/asset_systems_provider.h"

namespace mh {

// The physics listeners' module: no systems; its contact signals end with the frame.
class UPhysicsProvider : public AssetSystemsProvider {
 public:
  std::unique_ptr<engine::ecs::SystemCollection> GetSystems(engine::ecs::World& world,
                                                            engine::ecs::SystemCollection& endFrame,
                                                            engine::ecs::SystemCollection& mainSystems) override;
};

}  // namespace mh
