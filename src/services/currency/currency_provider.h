#pragma once
// "currency": the money counters (WalletUISystem). The wallets are the application container's
// facade when there is one (given this world), else a facade of 3 wallets of this world alone.
// Either way it is injected into the whole top-level collection; CurrencyChangedSignal is removed
// at the end of the frame.
// - The application's facade outlives the game scene: when the currency collection goes (with its
//   world, or when building the collections fails half-way), the wallets still pointing at its
//   world are given none, so a later change never signals into a dead world.
#include <memory>

#include "frame/runner/asset_systems_provider.h"

namespace mh {

class WalletsFacade;

class CurrencyProvider : public AssetSystemsProvider {
 public:
  static constexpr const char* kCollectionName = "currency";
  std::unique_ptr<engine::ecs::SystemCollection> GetSystems(engine::ecs::World& world,
                                                            engine::ecs::SystemCollection& endFrame,
                                                            engine::ecs::SystemCollection& mainSystems) override;
};

// Gives a facade's wallets a world for as long as it lives. `facadeLife` tells whether the facade
// still exists when the binding ends (empty: the facade outlives it).
class WalletsWorldBinding {
 public:
  WalletsWorldBinding(WalletsFacade& facade, std::weak_ptr<void> facadeLife, engine::ecs::World& world);
  ~WalletsWorldBinding();
  WalletsWorldBinding(const WalletsWorldBinding&) = delete;
  WalletsWorldBinding& operator=(const WalletsWorldBinding&) = delete;

 private:
  WalletsFacade* _facade;
  std::weak_ptr<void> _facadeLife;
  bool _owned;
  engine::ecs::World* _world;
};

}  // namespace mh
