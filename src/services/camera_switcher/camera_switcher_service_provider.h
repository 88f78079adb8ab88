/*
 * Declares the provider that limits a camera switch request to the frame it was raised in, by
 * adding the request's removal to the end-of-frame collection it is handed.
 */
#pragma once
#include "frame/runner/asset_systems_provider.h"

namespace mh {

// "CameraSwitcher": camera switch requests. Guarded by the application container.
class CameraSwitcherServiceProvider : public AssetSystemsProvider {
 public:
  static constexpr const char* kCollectionName = "CameraSwitcher";
  std::unique_ptr<engine::ecs::SystemCollection> GetSystems(engine::ecs::World& world,
                                                            engine::ecs::SystemCollection& endFrame,
                                                            engine::ecs::SystemCollection& mainSystems) override;
};

}  // namespace mh
