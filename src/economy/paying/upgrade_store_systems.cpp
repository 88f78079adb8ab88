/*
 * Turns zone activations, exits, round ends and close requests into tags on the store entity, and
 * those tags into screen requests and joystick switches. OpenShopTag and CloseShopTag carry a
 * decision from the checking system to the acting one, which removes them. ShopIsOpenedTag marks a
 * store whose screen was requested, ShopInteractedTag a player's stay. Purchases take a separate
 * path, from MakeUpgradeSignal to the upgrade level and the wallet.
 */
#include "economy/paying/upgrade_store_systems.h"

#include "economy/player/toggle_joystick_signal.h"
#include "economy/resources/interactor_tags.h"
#include "economy/upgrades/upgrade_components.h"
#include "economy/upgrades/upgrades_data.h"
#include "economy/zones/zone_components.h"
#include "frame/states/game_states.h"
#include "screens/ui_core/screen_components.h"
#include "services/currency/wallet.h"

namespace mh {
namespace {

using engine::ecs::Entity;

void RequestScreen(engine::ecs::World& world, int id) {
  ShowScreenTag& show = world.Add<ShowScreenTag>(world.NewEntity());
  show.Layer = kUpgradeStoreLayer;
  show.ID = id;
}

bool IsLivePlayer(engine::ecs::World& world, Entity e) { return world.IsAlive(e) && world.Has<PlayerInteractorTag>(e); }

}  // namespace

void CheckUpgradesStoreOpenInteraction::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _play = &in.Filter<GamePlayState>().End();
  // ShopInteractedTag outlives ShopIsOpenedTag when a close request shuts the store, so a player
  // still standing there does not reopen it at once.
  _stores = &in.Filter<UpgradeStore, ActivateZoneSignal>().Exc<LockedTag, ShopIsOpenedTag, ShopInteractedTag>().End();
}

void CheckUpgradesStoreOpenInteraction::Run() {
  if (_play->Empty()) return;
  for (Entity store : *_stores) {
    for (Entity activator : _world->Get<ActivateZoneSignal>(store).ActivatedBy) {
      if (!IsLivePlayer(*_world, activator)) continue;
      _world->GetOrAdd<ShopInteractedTag>(store);
      _world->GetOrAdd<OpenShopTag>(store);
      // One live player is enough to open the store; further activators would add nothing.
      break;
    }
  }
}

void OpenUpgradesStore::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _opening = &in.Filter<UpgradeStore, OpenShopTag>().End();
}

void OpenUpgradesStore::Run() {
  for (Entity store : *_opening) {
    // The store's own id doubles as the id of the screen to show.
    RequestScreen(*_world, _world->Get<UpgradeStore>(store).UpgradeStoreId);
    _world->GetOrAdd<ShopIsOpenedTag>(store);
    _world->GetOrAdd<OpenedShopSignal>(store);
    _world->Del<OpenShopTag>(store);
    ToggleJoystick(*_world, false);
  }
}

void CheckUpgradesStoreClose::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _left = &in.Filter<UpgradeStore, ShopInteractedTag, EndInteractionSignal>().Exc<LockedTag>().End();
  _roundOver = &in.Filter<GameState>().End();
  _open = &in.Filter<UpgradeStore, ShopIsOpenedTag>().Exc<LockedTag>().End();
  // A close request is an entity with CloseShopTag that is not a store. Excluding UpgradeStore
  // matters because Run deletes the entities of this filter, and stores carry the same tag while
  // closing.
  _requests = &in.Filter<CloseShopTag>().Exc<UpgradeStore>().End();
}

void CheckUpgradesStoreClose::Run() {
  for (Entity store : *_left) {
    if (!IsLivePlayer(*_world, _world->Get<EndInteractionSignal>(store).InteractorEntity)) continue;
    _world->Del<ShopInteractedTag>(store);
    // Tagged whether or not the store is still open; CloseUpgradesStore tells the two apart.
    _world->GetOrAdd<CloseShopTag>(store);
  }
  bool roundOver = false;
  for (Entity state : *_roundOver)
    roundOver = roundOver || _world->Has<RestartRoundState>(state) || _world->Has<RoundCompletedState>(state) ||
                _world->Has<RoundFailedState>(state);
  if (roundOver)
    for (Entity store : *_open) {
      // Ending the stay here lets the next activation open the store without an exit coming first.
      if (_world->Has<ShopInteractedTag>(store)) _world->Del<ShopInteractedTag>(store);
      _world->GetOrAdd<CloseShopTag>(store);
    }
  for (Entity request : *_requests) {
    // Unlike at the end of a round, ShopInteractedTag stays, since the player may still be in the
    // zone.
    for (Entity store : *_open) _world->GetOrAdd<CloseShopTag>(store);
    // One request closes every open store and is deleted even if none was open, so it cannot close
    // a store opened later.
    _world->DelEntity(request);
  }
}

void CloseUpgradesStore::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _closing = &in.Filter<UpgradeStore, CloseShopTag>().End();
}

void CloseUpgradesStore::Run() {
  for (Entity store : *_closing) {
    // Removed before the check below, so a store that is not open loses the tag too.
    _world->Del<CloseShopTag>(store);
    // Leaving a store already closed by its button closes nothing again: the joystick may have
    // been switched off since by someone else.
    if (!_world->Has<ShopIsOpenedTag>(store)) continue;
    _world->Del<ShopIsOpenedTag>(store);
    _world->GetOrAdd<ClosedShopSignal>(store);
    // kHide takes the place of a screen id, on the same layer the store was shown on.
    RequestScreen(*_world, ShowScreenTag::kHide);
    ToggleJoystick(*_world, true);
  }
}

void MakeUpgrades::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _purchases = &in.Filter<MakeUpgradeSignal>().End();
  in.Service(_wallets);
}

void MakeUpgrades::Run() {
  for (Entity e : *_purchases) {
    const MakeUpgradeSignal purchase = _world->Get<MakeUpgradeSignal>(e);
    const int level = UpgradesData::GetCurrentLevel(purchase.UpgradeId);
    // Two clicks for level 3 at level 2 pay once: after the first raises the level, the second
    // finds 3 already reached.
    if (level >= purchase.TargetLevel) continue;
    const int price = UpgradesData::GetPriceForLevel(purchase.UpgradeId, level);
    // A negative price means no purchase; let through, it would add money to the wallet.
    if (price < 0 || !_wallets) continue;
    Wallet& wallet = _wallets->Player();
    // The wallet as it is now: an earlier purchase of this frame may have spent it.
    if (wallet.Amount() < price) continue;
    // The level is set before the wallet is charged, so a refusal needs no refund.
    if (!UpgradesData::SetCurrentLevel(purchase.UpgradeId, purchase.TargetLevel, *_world)) continue;
    wallet.SetAmount(wallet.Amount() - price);
  }
}

}  // namespace mh
