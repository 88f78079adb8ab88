#pragma once
// The upgrade store's scene side: the store zone's view component, the store screen's buttons,
// its close button, and the from-to counter a button shows.
// - UpgradeButtonComponent shows one upgrade: its description and icon, and either the price of
//   the next level with the value before and after it, or, at the last level, its max label. The
//   button is interactable while the wallet holds the price (carrier upgrades also want a
//   carrier). A click asks for the next level (MakeUpgradeSignal); MakeUpgrades decides.
// - Values of an upgrade whose increase per level is not whole are shown in percent, the base
//   value in the same unit as the increase.
// - The widgets only turn clicks into request entities; the game's button refresh calls
//   UpdateButtonView with the base value the upgrade adds to.
#include <string>

#include "economy/upgrades/upgrades_config.h"
#include "frame/views/view_element.h"
#include "platform/core/object.h"
#include "platform/tween/tween_handle.h"
#include "platform/ui/color.h"
#include "screens/ui_core/ui_entity.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace mh {

class WalletsFacade;

// The number as the store writes it: up to seven significant digits, no trailing zeros.
[[nodiscard]] std::string FormatUpgradeValue(float value);

class UpgradesStoreComponent final : public ViewComponent {
 public:
  void ReadFields(engine::content::FieldReader& reader) override;
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;

 private:
  int _upgradeStoreId = 0;
};

class FromToCounter final : public engine::Component {
 public:
  void ReadFields(engine::content::FieldReader& reader) override;
  // The labels it writes (content names them; code that builds a counter sets them).
  void SetLabels(engine::ui::Text* from, engine::ui::Text* to);
  // Shows the two texts; a change shakes both labels briefly.
  void SetData(const std::string& from, const std::string& to);
  [[nodiscard]] const engine::ui::Text* From() const { return _from.Get(); }
  [[nodiscard]] const engine::ui::Text* To() const { return _to.Get(); }

 private:
  engine::Ref<engine::ui::Text> _from;
  engine::Ref<engine::ui::Text> _to;
  engine::tween::TweenHandle _fromTween;
  engine::tween::TweenHandle _toTween;
};

class UpgradeButtonComponent final : public AUIEntity {
 public:
  int upgradeId = 0;
  engine::Ref<UpgradesConfig> upgradesConfig;
  engine::Ref<engine::ui::Text> descriptionText;
  engine::Ref<engine::ui::Text> priceText;
  engine::Ref<engine::ui::Button> button;
  engine::Ref<engine::ui::Image> upgradeIcon;
  engine::Ref<FromToCounter> fromToCounter;
  engine::Ref<engine::ui::Text> upgradeMaxText;

  void ReadFields(engine::content::FieldReader& reader) override;
  void Init(engine::ecs::World& world, engine::ecs::Entity screenEntity) override;
  void UpdateButtonView(float baseValue);
  void SetUpgradeValues(int current, int next, float baseValue);
  void UpgradeClicked();
  [[nodiscard]] bool NeedToBuyCarriers() const;
  // The wallets the button reads (the application's by default).
  void SetWallets(WalletsFacade* wallets) { _wallets = wallets; }

 private:
  [[nodiscard]] int WalletAmount() const;
  // A button that cannot buy now is drawn darker than authored, its price greyed.
  void ShowInteractable(bool interactable);

  WalletsFacade* _wallets = nullptr;
  engine::ui::Color _authoredButtonColor;
  engine::ui::Color _authoredPriceColor;
  bool _colorsKept = false;
  engine::ecs::World* _world = nullptr;
};

class CloseUpgradeStoreButton final : public AUIEntity {
 public:
  void ReadFields(engine::content::FieldReader& reader) override;
  void Init(engine::ecs::World& world, engine::ecs::Entity screenEntity) override;

 private:
  engine::Ref<engine::ui::Button> _closeButton;
  engine::ecs::World* _world = nullptr;
};

}  // namespace mh
