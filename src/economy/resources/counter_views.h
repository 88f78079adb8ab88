#pragma once
// In-world numbers of an inventory: how much of one type it holds against its limit, and how much
// of an order is still missing. Each view component makes its own level entity on spawn, so the
// refreshing systems find it.
#include "economy/resources/inventory.h"
#include "frame/views/view_element.h"
#include "platform/core/object.h"

namespace engine {
class SceneObject;
namespace ui {
class Text;
}
}  // namespace engine

namespace mh {

class InventoryResourceCounterComponent;
class OrderResourceCounterComponent;

struct InventoryResourceCounter {
  engine::Ref<InventoryResourceCounterComponent> Counter;
};
struct OrderResourceCounter {
  engine::Ref<OrderResourceCounterComponent> Counter;
};

class InventoryResourceCounterComponent final : public ViewComponent {
 public:
  engine::Ref<InventoryComponent> attachedInventory;
  int resourceTypeIdToShow = 0;
  engine::Ref<engine::ui::Text> currentCountText;
  engine::Ref<engine::ui::Text> maxCountText;
  int _currentCount = 0;  // last shown
  int _maxCount = 0;

  void ReadFields(engine::content::FieldReader& reader) override;
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;
  // Rewrites each label whose value differs from the one last shown.
  void Show(int current, int max);
};

class OrderResourceCounterComponent final : public ViewComponent {
 public:
  engine::Ref<InventoryComponent> inventory;
  int resourceTypeIdToShow = 0;
  engine::Ref<engine::SceneObject> counterPanel;
  engine::Ref<engine::ui::Text> remainingCountText;

  void ReadFields(engine::content::FieldReader& reader) override;
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;
  void ToggleCounter(bool shown);
  void UpdateView(int remaining);
};

}  // namespace mh
