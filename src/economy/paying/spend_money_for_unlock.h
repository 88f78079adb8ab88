#pragma once
// Pays unlockable zones: for every activation of a zone still to be paid, each activating player
// hands it one slice of the wallet's money, at most the zone's slice and never more than it still
// costs. An empty wallet pays nothing; a fully paid zone waiting for its unlock takes nothing.
// Without a wallets facade in the collection nothing is paid.
#include "platform/ecs/injector.h"
#include "platform/ecs/system.h"
#include "platform/ecs/world.h"

namespace mh {

class WalletsFacade;

class SpendMoneyForUnlock final : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _zones = nullptr;
  WalletsFacade* _wallets = nullptr;
};

}  // namespace mh
