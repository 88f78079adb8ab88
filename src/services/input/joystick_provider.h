/*
 * Declares an asset that supplies the joystick's systems from one referenced config. The reference
 * is read from content and must be set by the time the systems are requested.
 */
#pragma once
#include "frame/runner/asset_systems_provider.h"
#include "platform/core/object.h"

namespace mh {

class JoystickConfig;

// "JoystickSystems": the virtual joystick and its panel, both given the provider's JoystickConfig.
class JoystickProvider : public AssetSystemsProvider {
 public:
  static constexpr const char* kCollectionName = "JoystickSystems";
  std::unique_ptr<engine::ecs::SystemCollection> GetSystems(engine::ecs::World& world,
                                                            engine::ecs::SystemCollection& endFrame,
                                                            engine::ecs::SystemCollection& mainSystems) override;
  void ReadFields(engine::content::FieldReader& reader) override;

  // Null when the reference resolves to nothing; GetSystems throws in that case, while this passes
  // the null on.
  [[nodiscard]] JoystickConfig* Config() const { return _joystickConfig.Get(); }

 private:
  engine::Ref<JoystickConfig> _joystickConfig;
};

}  // namespace mh
