/*
 * Moves money from the player's wallet into activated zones that still carry UnlockProgress. Each
 * live player activator is handled in turn, and its payment is worked out afresh from the wallet
 * and the remaining cost, so several activators in one pass cannot overpay.
 */
#include "economy/paying/spend_money_for_unlock.h"

#include <algorithm>

#include "economy/resources/interactor_tags.h"
#include "economy/paying/unlock_progress_component.h"
#include "economy/zones/zone_components.h"
#include "services/currency/wallet.h"

namespace mh {

void SpendMoneyForUnlock::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _zones = &in.Filter<UnlockProgress, ActivateZoneSignal>().End();
  in.Service(_wallets);
}

void SpendMoneyForUnlock::Run() {
  if (!_wallets) return;
  for (engine::ecs::Entity zone : *_zones) {
    UnlockProgressComponent* progress = _world->Get<UnlockProgress>(zone).Progress.Get();
    if (!progress) continue;
    for (engine::ecs::Entity activator : _world->Get<ActivateZoneSignal>(zone).ActivatedBy) {
      if (!_world->IsAlive(activator) || !_world->Has<PlayerInteractorTag>(activator)) continue;
      Wallet& wallet = _wallets->Player();
      if (wallet.Amount() <= 0 || progress->Unlocked()) continue;
      // With 30 in the wallet, a slice of 25 and 10 still owed, 10 is paid.
      const int amount = std::min({wallet.Amount(), progress->MaxMoneySpendAtATime(), progress->GetRemainingCost()});
      if (amount <= 0) continue;
      progress->AddMoney(amount);
      wallet.SetAmount(wallet.Amount() - amount);
    }
  }
}

}  // namespace mh
