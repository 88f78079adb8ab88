/*
 * Redraws upgrade buttons in answer to tags and signals, handing each one the base value that its
 * upgrade id selects. Run serves newly opened buttons first, then either refreshes all buttons and
 * stops, or refreshes just those whose upgrade was completed. Base values are looked up again on
 * each refresh, so a changed config or player speed shows at the next one.
 */
#include "defence/upgrades/update_upgrade_button_views.h"

#include "defence/config/camps_config.h"
#include "defence/config/game_config.h"
#include "defence/shooting/shooting_config.h"
#include "economy/resources/interactor_tags.h"
#include "economy/resources/resources_config.h"
#include "economy/upgrades/upgrade_completed_signal.h"
#include "economy/upgrades/upgrade_components.h"
#include "economy/upgrades/upgrade_store_widgets.h"
#include "economy/upgrades/upgrades_data.h"
#include "npc/navigation/navigation_components.h"
#include "services/currency/wallet.h"

namespace mh {

using engine::ecs::Entity;

void UpdateUpgradeButtonViews::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _opened = &in.Filter<UpgradeButton, UpgradeButtonOpenedTag>().End();
  _buttons = &in.Filter<UpgradeButton>().End();
  _openedShops = &in.Filter<OpenedShopSignal>().End();
  _completed = &in.Filter<UpgradeCompletedSignal>().End();
  _currency = &in.Filter<CurrencyChangedSignal>().End();
  _players = &in.Filter<PlayerInteractorTag, Navigation>().End();
  // Base tests each of these configs for null and falls back to 0, so the buttons can still be
  // refreshed without them.
  in.Service(_gameConfig);
  in.Service(_resourcesConfig);
  in.Service(_campsConfig);
  in.Service(_shootingConfig);
}

float UpdateUpgradeButtonViews::Base(int id) {
  switch (static_cast<UpgradeType>(id)) {
    case UpgradeType::PlayerCapacityUpgradeId:
      return _resourcesConfig ? static_cast<float>(_resourcesConfig->baseInventoryCapacity) : 0.f;
    case UpgradeType::PlayerMovementSpeedUpgradeId: {
      float speed = 0.f;
      // With several matching players the last one visited decides the speed; with none it stays
      // 0.
      for (Entity player : *_players) speed = _world->Get<Navigation>(player).MaxSpeedWithoutUpgrades;
      return speed;
    }
    case UpgradeType::PlayerLightDecreasingTimeUpgradeId: return _gameConfig ? _gameConfig->BaseLightDecreaseTime : 0.f;
    case UpgradeType::PlayerMiningAttackUpgradeId:
      return _resourcesConfig ? static_cast<float>(_resourcesConfig->playerBaseMiningAttack) : 0.f;
    case UpgradeType::PlayerWeaponDamageUpgradeId:
      return _shootingConfig ? _shootingConfig->PlayerShootingData.Damage : 0.f;
    case UpgradeType::GateHealthIncreaseUpgradeId: return _campsConfig ? _campsConfig->BaseHealth : 0.f;
    case UpgradeType::GateHealthRestoreUpgradeId: return _campsConfig ? _campsConfig->BaseHealthRestoreTime : 0.f;
    default: return 0.f;
  }
}

void UpdateUpgradeButtonViews::Refresh(Entity button) {
  const UpgradeButton& entry = _world->Get<UpgradeButton>(button);
  // A button entity whose component reference is empty is skipped.
  if (UpgradeButtonComponent* component = entry.Button.Get()) component->UpdateButtonView(Base(entry.UpgradeId));
}

void UpdateUpgradeButtonViews::RefreshAll() {
  for (Entity button : *_buttons) Refresh(button);
}

void UpdateUpgradeButtonViews::Run() {
  for (Entity button : *_opened) {
    Refresh(button);
    // Removing the tag makes this first refresh happen once per opening.
    _world->Del<UpgradeButtonOpenedTag>(button);
  }
  // A purchase both completes an upgrade and changes the wallet: every button is refreshed once.
  if (!_openedShops->Empty() || !_currency->Empty()) {
    RefreshAll();
    return;
  }
  for (Entity signal : *_completed) {
    const int id = _world->Get<UpgradeCompletedSignal>(signal).UpgradeId;
    // The loop runs on after a match, since several buttons may carry the same upgrade id.
    for (Entity button : *_buttons)
      if (_world->Get<UpgradeButton>(button).UpgradeId == id) Refresh(button);
  }
}

}  // namespace mh
