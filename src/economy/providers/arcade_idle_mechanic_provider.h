#pragma once
#include "frame/runner/asset_provider_base.h"

namespace mh {

// "ArcadeIdleMechanicSystems": the economy's systems in their fixed order.
class ArcadeIdleMechanicProvider : public AssetSystemsProvider {
 public:
  static constexpr const char* kCollectionName = "ArcadeIdleMechanicSystems";
  std::unique_ptr<engine::ecs::SystemCollection> GetSystems(engine::ecs::World& world,
                                                            engine::ecs::SystemCollection& endFrame,
                                                            engine::ecs::SystemCollection& mainSystems) override;
};

// "LateArcadeIdleMechanicSystems": the economy's systems of the late collection.
class LateArcadeIdleMechanicProvider : public AssetSystemsProvider {
 public:
  static constexpr const char* kCollectionName = "LateArcadeIdleMechanicSystems";
  std::unique_ptr<engine::ecs::SystemCollection> GetSystems(engine::ecs::World& world,
                                                            engine::ecs::SystemCollection& endFrame,
                                                            engine::ecs::SystemCollection& mainSystems) override;
};

}  // namespace mh
