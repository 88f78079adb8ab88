#pragma once
#include "frame/runner/asset_systems_provider.h"

namespace mh {

// "MHGame": the game's own systems, in the fixed order of the game's rules. Guarded: without the
// application container it warns, loads the init scene and builds nothing.
class GameConfig;
class CampsConfig;
class EnemiesConfig;
class ShootingConfig;

class MurkholdProvider : public AssetSystemsProvider {
 public:
  static constexpr const char* kCollectionName = "MHGame";
  void ReadFields(engine::content::FieldReader& reader) override;
  std::unique_ptr<engine::ecs::SystemCollection> GetSystems(engine::ecs::World& world,
                                                            engine::ecs::SystemCollection& endFrame,
                                                            engine::ecs::SystemCollection& mainSystems) override;

 private:
  engine::Ref<GameConfig> _gameConfig;
  engine::Ref<CampsConfig> _campsConfig;
  engine::Ref<EnemiesConfig> _enemiesConfig;
  engine::Ref<ShootingConfig> _shootingConfig;
};

}  // namespace mh
