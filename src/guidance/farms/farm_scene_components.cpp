/*
 * Ties the farm and carrier scene components to their entities. EntityInit puts tags and
 * references to the components on the entity, and the farm panel's setters write to its button,
 * texts and icons. Input goes the other way: a press on the button puts UpgradeFarmSignal on the
 * farm's entity. Widget references that are not set are passed over.
 */
#include "guidance/farms/farm_scene_components.h"

#include <string>

#include "guidance/farms/farm_components.h"
#include "platform/animation/animator.h"
#include "platform/content/field_reader.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_fields.h"

namespace mh {

void FarmComponent::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  world.GetOrAdd<FarmTag>(entity);
}

void FarmVisualComponent::ReadFields(engine::content::FieldReader& reader) {
  reader.Reference("_upgradeButton", _upgradeButton);
  reader.Reference("_upgradeCost", _upgradeCost);
  reader.Reference("_levelText", _levelText);
  reader.ReferenceList("_carrierIcons", _carrierIcons);
  reader.String("_inactiveCarrierIcon", _inactiveCarrierIcon);
  reader.String("_activeCarrierIcon", _activeCarrierIcon);
  engine::ui::ReadColor(reader, "_inactiveCarrierColor", _inactiveCarrierColor);
  engine::ui::ReadColor(reader, "_activeCarrierColor", _activeCarrierColor);
}

void FarmVisualComponent::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  // Kept for OnClick, which runs from the button's callback and is given no entity.
  _entity = entity;
  _world = &world;
  world.GetOrAdd<FarmVisual>(entity).Component = this;
  if (engine::ui::Button* button = _upgradeButton.Get()) {
    // Held weakly: a click that arrives after the level went does nothing.
    const engine::Ref<FarmVisualComponent> self(this);
    button->onClick.push_back([self] {
      if (FarmVisualComponent* component = self.Get()) component->OnClick();
    });
  }
  // All icons start inactive, matching the count of 0 set below; UpdateIcons then lights them from
  // the front of the list.
  for (const auto& icon : _carrierIcons)
    if (engine::ui::Image* image = icon.Get()) {
      image->sprite = _inactiveCarrierIcon;
      image->color = _inactiveCarrierColor;
    }
  _activeIcons = 0;
}

void FarmVisualComponent::OnClick() {
  // The entity may be destroyed while the button still exists, hence the check. GetOrAdd makes
  // several presses within one frame count as one signal.
  if (_world && _world->IsAlive(_entity)) _world->GetOrAdd<UpgradeFarmSignal>(_entity);
}

void FarmVisualComponent::UpdateIcons(int turnOnAmount) {
  // An amount above the icon count is ignored altogether: with 3 icons, 3 lights them all, while 4
  // changes nothing.
  if (turnOnAmount > static_cast<int>(_carrierIcons.size())) return;
  for (int i = 0; i < turnOnAmount; ++i)
    if (engine::ui::Image* image = _carrierIcons[static_cast<std::size_t>(i)].Get()) {
      image->sprite = _activeCarrierIcon;
      image->color = _activeCarrierColor;
    }
  // The count only rises, because icons are not switched off here: after a call with 3, a call
  // with 2 leaves three icons lit and the count at 3.
  if (turnOnAmount > _activeIcons) _activeIcons = turnOnAmount;
}

void FarmVisualComponent::ToggleUpgradeButton(bool value) {
  if (engine::ui::Button* button = _upgradeButton.Get()) button->Owner().SetActive(value);
}

void FarmVisualComponent::SetButtonInteractable(bool value) {
  if (engine::ui::Button* button = _upgradeButton.Get()) button->interactable = value;
}

void FarmVisualComponent::SetUpgradeCost(int cost) {
  if (engine::ui::Text* text = _upgradeCost.Get()) text->text = std::to_string(cost);
}

void FarmVisualComponent::SetLevel(int level) {
  // Levels count from 0 in the data and from 1 on the panel, so level 0 reads "Farm 1".
  if (engine::ui::Text* text = _levelText.Get()) text->text = "Farm " + std::to_string(level + 1);
}

bool FarmVisualComponent::ButtonShown() const {
  // A missing button counts as not shown.
  const engine::ui::Button* button = _upgradeButton.Get();
  return button && button->Owner().ActiveSelf();
}

bool FarmVisualComponent::ButtonInteractable() const {
  const engine::ui::Button* button = _upgradeButton.Get();
  return button && button->interactable;
}

void CarrierVisualComponent::ReadFields(engine::content::FieldReader& reader) {
  reader.Reference("_animator", _animator);
}

void CarrierVisualComponent::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  world.GetOrAdd<CarrierVisual>(entity).Component = this;
  // Owner and Component both name this same component, so the entity refers to it through
  // MiningAnimations as well as CarrierVisual.
  MiningAnimations& mining = world.GetOrAdd<MiningAnimations>(entity);
  mining.Owner = this;
  mining.Component = this;
}

void CarrierVisualComponent::Move(float ratio) {
  if (_animator) _animator->SetFloat("speed", ratio);
}

void CarrierVisualComponent::Mining() {
  if (_animator) _animator->SetTrigger("mine");
}

}  // namespace mh
