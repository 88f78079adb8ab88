#pragma once
#include "frame/runner/asset_provider_base.h"

namespace mh {

// "JoystickSystems": the virtual joystick and its panel.
class JoystickProvider : public AssetSystemsProvider {
 public:
  static constexpr const char* kCollectionName = "JoystickSystems";
  std::unique_ptr<engine::ecs::SystemCollection> GetSystems(engine::ecs::World& world,
                                                            engine::ecs::SystemCollection& endFrame,
                                                            engine::ecs::SystemCollection& mainSystems) override;
};

}  // namespace mh
