/*
 * Puts inventory numbers on text labels in the level. On spawn each view creates an entity that
 * carries a reference back to it, and a system that finds the entity passes the values to Show,
 * ToggleCounter or UpdateView, as the views never read the inventory themselves. Missing labels or
 * panels are skipped.
 */
#include "economy/resources/counter_views.h"

#include <string>

#include "platform/content/field_reader.h"
#include "platform/ecs/world.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/text.h"
#include "frame/states/level_components.h"

namespace mh {

void InventoryResourceCounterComponent::ReadFields(engine::content::FieldReader& reader) {
  reader.Reference("attachedInventory", attachedInventory);
  reader.Int("resourceTypeIdToShow", resourceTypeIdToShow);
  reader.Reference("currentCountText", currentCountText);
  reader.Reference("maxCountText", maxCountText);
}

void InventoryResourceCounterComponent::EntityInit(engine::ecs::Entity, engine::ecs::World& world, bool) {
  // An entity of its own, so that several counters on one object do not compete for a single
  // component slot.
  const engine::ecs::Entity own = world.NewEntity();
  world.Add<InventoryResourceCounter>(own).Counter = this;
  world.Add<LevelEntityTag>(own);
}

void InventoryResourceCounterComponent::Show(int current, int max) {
  if (current != _currentCount) {
    // Remembered even when the label is missing, so an unchanged value costs nothing on the next
    // call.
    _currentCount = current;
    if (engine::ui::Text* text = currentCountText.Get()) text->text = std::to_string(current);
  }
  if (max != _maxCount) {
    _maxCount = max;
    if (engine::ui::Text* text = maxCountText.Get()) text->text = std::to_string(max);
  }
}

void OrderResourceCounterComponent::ReadFields(engine::content::FieldReader& reader) {
  reader.Reference("inventory", inventory);
  reader.Int("resourceTypeIdToShow", resourceTypeIdToShow);
  reader.Reference("counterPanel", counterPanel);
  reader.Reference("remainingCountText", remainingCountText);
}

void OrderResourceCounterComponent::EntityInit(engine::ecs::Entity, engine::ecs::World& world, bool) {
  const engine::ecs::Entity own = world.NewEntity();
  world.Add<OrderResourceCounter>(own).Counter = this;
  world.Add<LevelEntityTag>(own);
  // Hidden until a system asks for it, whatever state the panel was authored in.
  ToggleCounter(false);
}

void OrderResourceCounterComponent::ToggleCounter(bool shown) {
  if (engine::SceneObject* panel = counterPanel.Get()) panel->SetActive(shown);
}

void OrderResourceCounterComponent::UpdateView(int remaining) {
  if (engine::ui::Text* text = remainingCountText.Get()) text->text = std::to_string(remaining);
}

}  // namespace mh
