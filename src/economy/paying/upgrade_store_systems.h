#pragma once
// The upgrade store, in its order in the economy's collection after SaveResources:
// CheckUpgradesStoreOpenInteraction (the player's activation of a closed store opens it, once
// per stay), OpenUpgradesStore (its screen on layer 1, the joystick off), CheckUpgradesStoreClose
// (the player left, the close button, or the round ended), CloseUpgradesStore (the layer hidden,
// the joystick on) and MakeUpgrades (purchases).
// - A purchase is checked against the wallet when it is made, so two clicks of one frame, or a
//   price that rose since the click, never take the wallet below 0; a level the store refuses
//   (beyond its last) takes no money.
#include "platform/ecs/injector.h"
#include "platform/ecs/system.h"
#include "platform/ecs/world.h"

namespace mh {

class WalletsFacade;

class CheckUpgradesStoreOpenInteraction final : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _play = nullptr;
  engine::ecs::Filter* _stores = nullptr;
};

class OpenUpgradesStore final : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _opening = nullptr;
};

class CheckUpgradesStoreClose final : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _left = nullptr;
  engine::ecs::Filter* _roundOver = nullptr;
  engine::ecs::Filter* _open = nullptr;
  engine::ecs::Filter* _requests = nullptr;
};

class CloseUpgradesStore final : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _closing = nullptr;
};

class MakeUpgrades final : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _purchases = nullptr;
  WalletsFacade* _wallets = nullptr;
};

}  // namespace mh
