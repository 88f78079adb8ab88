#pragma once
#include "frame/runner/systems_provider.h"
#include "platform/scene/component.h"

namespace mh {

// "UICore": the screen switcher and the removal of its screen-update tags.
class UICoreSystemsProvider : public engine::Component, public ISystemsProvider {
 public:
  static constexpr const char* kCollectionName = "UICore";
  std::unique_ptr<engine::ecs::SystemCollection> GetSystems(engine::ecs::World& world,
                                                            engine::ecs::SystemCollection& endFrame,
                                                            engine::ecs::SystemCollection& mainSystems) override;
};

}  // namespace mh
