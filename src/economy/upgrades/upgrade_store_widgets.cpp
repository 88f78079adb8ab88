/*
 * Fills the upgrade store's widgets from upgrade and wallet data, and turns clicks into request
 * entities. Init registers a button in the world, draws it once with a base value of 0 and hooks
 * its click; later UpdateButtonView calls redraw it with the base value they are given. Drawing
 * and clicking both read the level and price from UpgradesData at that moment, so no copy kept
 * here can go stale. A click changes neither the level nor the wallet: it leaves a signal holding
 * the upgrade and the level wanted.
 */
#include "economy/upgrades/upgrade_store_widgets.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "economy/upgrades/upgrade_components.h"
#include "economy/upgrades/upgrades_data.h"
#include "frame/containers/mono_container.h"
#include "platform/content/field_reader.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/tween/punch_shake.h"
#include "platform/tween/tween_runner.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "services/currency/wallet.h"

namespace mh {
namespace {

// Accepts a null widget, so optional parts may be left unset, and calls SetActive just when the
// state really changes.
void Show(engine::Component* widget, bool shown) {
  if (widget && widget->Owner().ActiveSelf() != shown) widget->Owner().SetActive(shown);
}

// A brief shake of a label's scale, so a changed value catches the eye.
engine::tween::TweenHandle ShakeLabel(engine::ui::Text& label) {
  // The two lambdas below keep this raw pointer, which is valid only as long as the label lives;
  // the label is therefore named as the tween's owner.
  engine::Transform* transform = &label.GetTransform();
  engine::tween::TweenHandle shake = engine::tween::Shake(
      label.GetEngine().Extension<engine::tween::TweenRunner>(), [transform] { return transform->LocalScale(); },
      [transform](engine::Vec3 v) { transform->SetLocalScale(v); }, engine::Vec3{0.2f, 0.2f, 0.2f}, 0.2f, 5, 90);
  shake.SetEase(engine::tween::Ease::InOutBounce).SetOwner(engine::Ref<engine::Object>(&label));
  return shake;
}

}  // namespace

std::string FormatUpgradeValue(float value) {
  char text[32];
  // Seven digits hide float noise: 0.15f * 100 is about 15.000001 and prints as 15. From ten
  // million up the format switches to an exponent, which still fits the buffer.
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
  return text;
}

// --- The store zone

void UpgradesStoreComponent::ReadFields(engine::content::FieldReader& reader) {
  reader.Int("_upgradeStoreId", _upgradeStoreId);
}

void UpgradesStoreComponent::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  world.GetOrAdd<UpgradeStore>(entity).UpgradeStoreId = _upgradeStoreId;
}

// --- From-to counter

void FromToCounter::ReadFields(engine::content::FieldReader& reader) {
  reader.Reference("_from", _from);
  reader.Reference("_to", _to);
}

void FromToCounter::SetLabels(engine::ui::Text* from, engine::ui::Text* to) {
  _from = from;
  _to = to;
}

void FromToCounter::SetData(const std::string& from, const std::string& to) {
  engine::ui::Text* fromLabel = _from.Get();
  engine::ui::Text* toLabel = _to.Get();
  // Unchanged texts return early, so a refresh that changes nothing does not restart the shake.
  // The shortcut needs both labels; with one missing, the other is rewritten and shaken on every
  // call.
  if (fromLabel && toLabel && fromLabel->text == from && toLabel->text == to) return;
  // The previous shakes end before new ones start, otherwise two tweens would write the same
  // label's scale.
  _fromTween.Kill(true);
  _toTween.Kill(true);
  if (fromLabel) {
    fromLabel->text = from;
    _fromTween = ShakeLabel(*fromLabel);
  }
  if (toLabel) {
    toLabel->text = to;
    _toTween = ShakeLabel(*toLabel);
  }
}

// --- Upgrade button

void UpgradeButtonComponent::ReadFields(engine::content::FieldReader& reader) {
  reader.Int("upgradeId", upgradeId);
  reader.Reference("upgradesConfig", upgradesConfig);
  if (!upgradesConfig) reader.Fail("upgradesConfig", "must name the upgrades configuration");
  // Needs both fields read above: the id to look up and the configuration to look in.
  if (!upgradesConfig->Find(upgradeId))
    reader.Fail("upgradeId", "upgrade " + std::to_string(upgradeId) + " has no record in " + upgradesConfig->Path());
  reader.Reference("descriptionText", descriptionText);
  reader.Reference("priceText", priceText);
  reader.Reference("button", button);
  reader.Reference("upgradeIcon", upgradeIcon);
  reader.Reference("fromToCounter", fromToCounter);
  reader.Reference("upgradeMaxText", upgradeMaxText);
}

void UpgradeButtonComponent::Init(engine::ecs::World& world, engine::ecs::Entity) {
  _world = &world;
  // Wallets given through SetWallets before Init are kept. This comes before the first
  // UpdateButtonView, which already compares the price with the wallet.
  if (!_wallets)
    if (AppContainer* app = AppContainer::Instance()) (void)app->SafeGetComponent(_wallets);
  const engine::ecs::Entity entity = world.NewEntity();
  UpgradeButton& entry = world.Add<UpgradeButton>(entity);
  entry.UpgradeId = upgradeId;
  entry.Button = this;
  // Without a configuration or a record, the description and icon stay as authored and the rest of
  // the setup still runs.
  if (const UpgradesParameters* upgrade = upgradesConfig ? upgradesConfig->Find(upgradeId) : nullptr) {
    if (engine::ui::Text* description = descriptionText.Get()) description->text = upgrade->description;
    if (engine::ui::Image* icon = upgradeIcon.Get()) icon->sprite = upgrade->icon;
  }
  UpdateButtonView(0);
  world.Add<UpgradeButtonOpenedTag>(entity);
  if (engine::ui::Button* b = button.Get()) {
    // Held weakly: a click that arrives after the screen went does nothing.
    const engine::Ref<UpgradeButtonComponent> self(this);
    // Appends a handler, so running Init twice on one component would make each click raise two
    // requests.
    b->onClick.push_back([self] {
      if (UpgradeButtonComponent* component = self.Get()) component->UpgradeClicked();
    });
  }
}

void UpgradeButtonComponent::ShowInteractable(bool interactable) {
  engine::ui::Button* b = button.Get();
  if (!b) return;
  b->interactable = interactable;
  auto* image = b->Owner().GetComponent<engine::ui::Image>();
  engine::ui::Text* price = priceText.Get();
  // The authored colors are taken once, before any shading. Reading them on each call would darken
  // an already dark button further, from 0.5 to 0.25 of its color and so on.
  if (!_colorsKept) {
    if (image) _authoredButtonColor = image->color;
    if (price) _authoredPriceColor = price->color;
    _colorsKept = true;
  }
  auto shaded = [](engine::ui::Color c, float shade) { return engine::ui::Color{c.r * shade, c.g * shade, c.b * shade, c.a}; };
  if (image) image->color = shaded(_authoredButtonColor, interactable ? 1.f : 0.5f);
  if (price) price->color = shaded(_authoredPriceColor, interactable ? 1.f : 0.6f);
}

// Without wallets the amount counts as 0, so any upgrade with a price above 0 shows as
// unaffordable.
int UpgradeButtonComponent::WalletAmount() const { return _wallets ? _wallets->Player().Amount() : 0; }

bool UpgradeButtonComponent::NeedToBuyCarriers() const {
  // An inclusive id range, so it relies on the carrier upgrades having neighbouring ids. They stay
  // blocked while the add-carrier upgrade's value is exactly 0.
  return upgradeId >= UpgradesData::CarrierCapacityUpgradeId && upgradeId <= UpgradesData::CarrierSpeedUpgradeId &&
         UpgradesData::GetUpgradeValue(UpgradesData::AddCarrierUpgradeId) == 0.f;
}

void UpgradeButtonComponent::UpdateButtonView(float baseValue) {
  const int level = UpgradesData::GetCurrentLevel(upgradeId);
  const bool enabled = !NeedToBuyCarriers();
  // True when no next level exists: with a maximum of 5, level 4 still offers an upgrade and level
  // 5 shows the max label. Returning here also avoids asking for a price past the last level.
  if (UpgradesData::GetMaxLevel(upgradeId) < level + 1) {
    Show(fromToCounter.Get(), false);
    Show(button.Get(), false);
    Show(upgradeMaxText.Get(), true);
    return;
  }
  // Prices are looked up by the current level, so level 0 gives the cost of reaching level 1.
  const int price = UpgradesData::GetPriceForLevel(upgradeId, level);
  if (engine::ui::Text* label = priceText.Get()) label->text = std::to_string(price);
  SetUpgradeValues(level, level + 1, baseValue);
  ShowInteractable(WalletAmount() >= price && enabled);
  Show(button.Get(), true);
  Show(fromToCounter.Get(), true);
  Show(upgradeMaxText.Get(), false);
}

void UpgradeButtonComponent::SetUpgradeValues(int current, int next, float baseValue) {
  const float increase = UpgradesData::GetIncreasePerLevelValue(upgradeId);
  // The difference is 0 for a whole increase and positive for a fractional one: 2 gives 0 and
  // plain units, 0.25 gives 0.75 and percent.
  const bool percent = std::ceil(increase) - increase > std::numeric_limits<float>::min();
  // In percent both the increase and the base it adds to are scaled: a base in plain units
  // beside an increase in percent would show a wrong sum.
  const float scale = percent ? 100.f : 1.f;
  const std::string suffix = percent ? "%" : "";
  // With an increase of 0.25, a base of 1 and current level 2, from is (0.5 + 1) * 100 = 150% and
  // to is 175%.
  const float from = (increase * static_cast<float>(current) + baseValue) * scale;
  const float to = (increase * static_cast<float>(next) + baseValue) * scale;
  if (FromToCounter* counter = fromToCounter.Get())
    counter->SetData(FormatUpgradeValue(from) + suffix, FormatUpgradeValue(to) + suffix);
}

void UpgradeButtonComponent::UpgradeClicked() {
  if (!_world) return;
  const int level = UpgradesData::GetCurrentLevel(upgradeId);
  const int price = UpgradesData::GetPriceForLevel(upgradeId, level);
  // Checked again at the click, because the wallet may have changed since the button was last
  // drawn. A negative price also means there is nothing to buy.
  if (price < 0 || WalletAmount() < price) return;
  MakeUpgradeSignal& purchase = _world->Add<MakeUpgradeSignal>(_world->NewEntity());
  purchase.UpgradeId = upgradeId;
  // An absolute level rather than a step: two clicks made before the level changes both ask for
  // the same level.
  purchase.TargetLevel = level + 1;
}

// --- Close button

void CloseUpgradeStoreButton::ReadFields(engine::content::FieldReader& reader) {
  reader.Reference("_closeButton", _closeButton);
}

void CloseUpgradeStoreButton::Init(engine::ecs::World& world, engine::ecs::Entity) {
  _world = &world;
  if (engine::ui::Button* b = _closeButton.Get()) {
    const engine::Ref<CloseUpgradeStoreButton> self(this);
    // The weak reference covers a click that outlives this component. Each click makes its own
    // entity, so the button needs no link to a particular store.
    b->onClick.push_back([self] {
      if (CloseUpgradeStoreButton* close = self.Get(); close && close->_world)
        close->_world->Add<CloseShopTag>(close->_world->NewEntity());
    });
  }
}

}  // namespace mh
