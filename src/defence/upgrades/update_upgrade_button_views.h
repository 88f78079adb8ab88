#pragma once
// Keeps the store's buttons true to the game: a button just made, every button when a store
// opens or the wallet changes, and the buttons of an upgrade that reached a new level. Each is
// shown with the base value its upgrade adds to: the inventories' base capacity, the player's
// speed in light, the light's decrease time, the player's mining attack, the weapon's damage, the
// gate's health and its restore time (0 for every other id).
#include "platform/ecs/injector.h"
#include "platform/ecs/system.h"
#include "platform/ecs/world.h"

namespace mh {

class CampsConfig;
class GameConfig;
class ResourcesConfig;
class ShootingConfig;

class UpdateUpgradeButtonViews final : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  // The value upgrade `id` adds to.
  [[nodiscard]] float Base(int id);
  void Refresh(engine::ecs::Entity button);
  void RefreshAll();

  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _opened = nullptr;
  engine::ecs::Filter* _buttons = nullptr;
  engine::ecs::Filter* _openedShops = nullptr;
  engine::ecs::Filter* _completed = nullptr;
  engine::ecs::Filter* _currency = nullptr;
  engine::ecs::Filter* _players = nullptr;
  GameConfig* _gameConfig = nullptr;
  ResourcesConfig* _resourcesConfig = nullptr;
  CampsConfig* _campsConfig = nullptr;
  ShootingConfig* _shootingConfig = nullptr;
};

}  // namespace mh
