/*
 * Declares a scene component that doubles as a systems provider: reading its fields stores a
 * reference to the camera bindings, and GetSystems later builds the collection from them.
 * GetSystems touches neither the end-of-frame nor the main collection.
 */
#pragma once
#include "frame/runner/systems_provider.h"
#include "platform/core/object.h"
#include "platform/scene/component.h"

namespace mh {

class CameraBindings;

// "CameraUtils": the virtual cameras of the scene (`_cameraBindings`) and their switches.
class CameraUtilsProvider : public engine::Component, public ISystemsProvider {
 public:
  static constexpr const char* kCollectionName = "CameraUtils";

  void ReadFields(engine::content::FieldReader& reader) override;
  std::unique_ptr<engine::ecs::SystemCollection> GetSystems(engine::ecs::World& world,
                                                            engine::ecs::SystemCollection& endFrame,
                                                            engine::ecs::SystemCollection& mainSystems) override;

 private:
  // Required: GetSystems throws when it is empty.
  engine::Ref<CameraBindings> _cameraBindings;
};

}  // namespace mh
