#pragma once
// "UICore": removes the screen-update tags of the previous run, then switches screens on request
// (ScreenSwitchSystem); UIUpdate signals are removed at the end of the frame. GetSystems throws
// std::runtime_error when _screens or _uiRoot is not set.
#include "frame/runner/systems_provider.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"

namespace mh {

class ScreensCollection;

class UICoreSystemsProvider : public engine::Component, public ISystemsProvider {
 public:
  static constexpr const char* kCollectionName = "UICore";
  std::unique_ptr<engine::ecs::SystemCollection> GetSystems(engine::ecs::World& world,
                                                            engine::ecs::SystemCollection& endFrame,
                                                            engine::ecs::SystemCollection& mainSystems) override;
  void ReadFields(engine::content::FieldReader& reader) override;

 private:
  engine::Ref<ScreensCollection> _screens;
  engine::Ref<engine::SceneObject> _uiRoot;  // new screens become children of its transform
};

}  // namespace mh
