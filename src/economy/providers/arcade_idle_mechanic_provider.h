#pragma once
#include "frame/runner/asset_systems_provider.h"

namespace mh {

class JoystickConfig;
class ResourcesConfig;
class UnlockablesConfig;
class UpgradesConfig;

// "ArcadeIdleMechanicSystems": the economy's systems in their fixed order. Injects its resources,
// upgrades and joystick configurations into the top-level collection.
class ArcadeIdleMechanicProvider : public AssetSystemsProvider {
 public:
  static constexpr const char* kCollectionName = "ArcadeIdleMechanicSystems";
  void ReadFields(engine::content::FieldReader& reader) override;
  std::unique_ptr<engine::ecs::SystemCollection> GetSystems(engine::ecs::World& world,
                                                            engine::ecs::SystemCollection& endFrame,
                                                            engine::ecs::SystemCollection& mainSystems) override;

 private:
  engine::Ref<ResourcesConfig> resourcesConfig;
  engine::Ref<UnlockablesConfig> unlockablesConfig;
  engine::Ref<UpgradesConfig> upgradesConfig;
  engine::Ref<JoystickConfig> joystickConfig;
};

// "LateArcadeIdleMechanicSystems": the economy's systems that run after the game's rules. It
// injects nothing: its joystick switch takes the economy provider's JoystickConfig, so it stands
// in the same top-level collection.
class LateArcadeIdleMechanicProvider : public AssetSystemsProvider {
 public:
  static constexpr const char* kCollectionName = "LateArcadeIdleMechanicSystems";
  void ReadFields(engine::content::FieldReader& reader) override;
  std::unique_ptr<engine::ecs::SystemCollection> GetSystems(engine::ecs::World& world,
                                                            engine::ecs::SystemCollection& endFrame,
                                                            engine::ecs::SystemCollection& mainSystems) override;

 private:
  engine::Ref<ResourcesConfig> resourcesConfig;
};

}  // namespace mh
