/*
 * Chooses the wallets a game world works with and injects them for all its systems. For the
 * application's shared facade, a WalletsWorldBinding held by the returned collection lends the
 * world to the wallets and takes it back when destroyed.
 */
#include "services/currency/currency_provider.h"

#include "frame/containers/mono_container.h"
#include "services/currency/wallet.h"
#include "services/currency/wallet_ui.h"

namespace mh {

// _owned is computed from the member, since the parameter has been moved from by then; _facadeLife
// must therefore stay declared before _owned.
WalletsWorldBinding::WalletsWorldBinding(WalletsFacade& facade, std::weak_ptr<void> facadeLife,
                                         engine::ecs::World& world)
    : _facade(&facade), _facadeLife(std::move(facadeLife)), _owned(!_facadeLife.expired()), _world(&world) {
  facade.BindWorld(&world);
}

WalletsWorldBinding::~WalletsWorldBinding() {
  // Holding the lock to the end of the destructor keeps the facade alive during the loop.
  const std::shared_ptr<void> alive = _facadeLife.lock();
  // A failed lock means a destroyed facade only if there was an owner to begin with.
  if (_owned && !alive) return;
  // Wallets that have since been bound to another world keep it.
  for (Wallet& wallet : _facade->Wallets())
    if (wallet.GetWorld() == _world) wallet.SetWorld(nullptr);
}

std::unique_ptr<engine::ecs::SystemCollection> CurrencyProvider::GetSystems(engine::ecs::World& world,
                                                                            engine::ecs::SystemCollection& endFrame,
                                                                            engine::ecs::SystemCollection& mainSystems) {
  auto systems = std::make_unique<engine::ecs::SystemCollection>(world, kCollectionName);
  systems->Add<WalletUISystem>();

  WalletsFacade* shared = nullptr;
  AppContainer* app = AppContainer::Instance();
  if (app != nullptr && app->SafeGetComponent(shared) && shared != nullptr) {
    const Binding* binding = app->Find(engine::TypeIdOf<WalletsFacade>());
    std::weak_ptr<void> life = binding != nullptr ? binding->owner : nullptr;
    systems->Inject(std::make_shared<WalletsWorldBinding>(*shared, std::move(life), world));
    mainSystems.Inject<WalletsFacade>(shared);
  } else {
    mainSystems.Inject<WalletsFacade>(std::make_shared<WalletsFacade>(WalletsFacade::kDefaultWallets, &world));
  }

  endFrame.DelHere<CurrencyChangedSignal>();
  return systems;
}

}  // namespace mh
