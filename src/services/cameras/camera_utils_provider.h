#pragma once
#include "frame/runner/systems_provider.h"
#include "platform/scene/component.h"

namespace mh {

// "CameraUtils": the virtual cameras of the scene and their switches.
class CameraUtilsProvider : public engine::Component, public ISystemsProvider {
 public:
  static constexpr const char* kCollectionName = "CameraUtils";
  std::unique_ptr<engine::ecs::SystemCollection> GetSystems(engine::ecs::World& world,
                                                            engine::ecs::SystemCollection& endFrame,
                                                            engine::ecs::SystemCollection& mainSystems) override;
};

}  // namespace mh
