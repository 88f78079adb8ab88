#pragma once
// The HUD row of the player's carried resources, and the system that keeps it up to date.
// - PlayerResourcesUI is a widget of a screen: initialised with its screen, it puts
//   PlayerResourcesView on the screen's entity and makes its counter row from `_counterTemplate`
//   under `_parent` (its own transform when none).
// - PlayerInventoryUIUpdating (late in the game's collection, after the state handlers) writes
//   every (type, amount) of a player's inventory into every view, white, with no comparison and
//   shown at 0: a type the player never held has no counter.
//   A change (InventoryUpdateSignal on a player's inventory) that finds no view is remembered and
//   applied every frame until a view exists. A view met for the first time is filled from every
//   player inventory at once, so a HUD made after the last change (a screen shown later, contents
//   loaded from the save without a signal) never shows stale or missing counts.
#include <memory>
#include <vector>

#include "platform/ecs/injector.h"
#include "platform/ecs/system.h"
#include "platform/ecs/world.h"
#include "screens/hud/resources_counter.h"
#include "screens/ui_core/ui_entity.h"

namespace mh {

class InventoryComponent;
class PlayerResourcesUI;

struct PlayerResourcesView {
  engine::Ref<PlayerResourcesUI> View;
};

class PlayerResourcesUI : public AUIEntity {
 public:
  void ReadFields(engine::content::FieldReader& reader) override;
  void Init(engine::ecs::World& world, engine::ecs::Entity screenEntity) override;

  // Null before Init.
  [[nodiscard]] ResourcesCounter* Counters() const { return _counters.get(); }

 private:
  engine::Ref<engine::SceneObject> _parent;
  engine::Ref<engine::content::Template> _counterTemplate;
  engine::Ref<ResourcesConfig> _resourcesConfig;
  std::vector<ResourceIconColor> _iconColors;
  std::unique_ptr<ResourcesCounter> _counters;
};

class PlayerInventoryUIUpdating : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  void Refresh(const InventoryComponent& inventory);

  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _changed = nullptr;
  engine::ecs::Filter* _players = nullptr;
  engine::ecs::Filter* _views = nullptr;
  std::vector<engine::ecs::Entity> _knownViews;
  std::vector<engine::ecs::Entity> _seenViews;  // this run's, swapped with the known ones: no allocation per frame
  bool _pending = false;
};

}  // namespace mh
