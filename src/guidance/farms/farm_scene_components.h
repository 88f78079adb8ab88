#pragma once
// The farms' scene components.
// - FarmComponent marks the farm.
// - FarmVisualComponent is the farm's world panel: an upgrade button with its price, a row of
//   worker icons (the first WorkersAmount of them lit, never switched back but at creation) and,
//   optionally, a text with the farm's level. A click only adds UpgradeFarmSignal.
// - CarrierVisualComponent drives a carrier's animator: "speed" (a float) while it walks, the
//   trigger "mine" for a swing; it is the carrier's mining animation.
#include <string>
#include <vector>

#include "defence/mining/mining_components.h"
#include "frame/views/view_element.h"
#include "platform/core/object.h"
#include "platform/ecs/world.h"
#include "platform/ui/color.h"

namespace engine::animation {
class Animator;
}
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace mh {

class FarmComponent final : public ViewComponent {
 public:
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;
};

class FarmVisualComponent final : public ViewComponent {
 public:
  engine::Ref<engine::ui::Button> _upgradeButton;
  engine::Ref<engine::ui::Text> _upgradeCost;
  engine::Ref<engine::ui::Text> _levelText;  // optional
  std::vector<engine::Ref<engine::ui::Image>> _carrierIcons;
  // The icons' pictures: a sprite name each (empty: a plain colour) and its colour.
  std::string _inactiveCarrierIcon;
  std::string _activeCarrierIcon;
  engine::ui::Color _inactiveCarrierColor{0.3f, 0.3f, 0.3f, 1};
  engine::ui::Color _activeCarrierColor{1, 1, 1, 1};

  void ReadFields(engine::content::FieldReader& reader) override;
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;

  void OnClick();
  void UpdateIcons(int turnOnAmount);
  void ToggleUpgradeButton(bool value);
  void SetButtonInteractable(bool value);
  void SetUpgradeCost(int cost);
  void SetLevel(int level);

  [[nodiscard]] bool ButtonShown() const;
  [[nodiscard]] bool ButtonInteractable() const;
  [[nodiscard]] int ActiveIcons() const { return _activeIcons; }

 private:
  engine::ecs::Entity _entity = engine::ecs::Entity::Null();
  engine::ecs::World* _world = nullptr;
  int _activeIcons = 0;
};

class CarrierVisualComponent final : public ViewComponent, public IMiningAnimations {
 public:
  engine::Ref<engine::animation::Animator> _animator;

  void ReadFields(engine::content::FieldReader& reader) override;
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;

  void Move(float ratio);
  void Mining() override;
};

}  // namespace mh
