/*
 * Mirrors player inventories into rows of HUD counters. The widget puts a reference to itself on
 * the screen's entity, and the system finds it there through a filter, so neither needs to be
 * handed the other. Each run first looks for new views, then writes signalled inventories, and
 * falls back to writing all player inventories when a change is still waiting or a view is new.
 */
#include "screens/hud/player_resources_ui.h"

#include <algorithm>
#include <utility>

#include "economy/resources/interactor_tags.h"
#include "economy/resources/inventory.h"
#include "economy/resources/resources_config.h"
#include "platform/content/asset_database.h"
#include "platform/content/field_reader.h"
#include "platform/scene/scene_object.h"

namespace mh {

void PlayerResourcesUI::ReadFields(engine::content::FieldReader& reader) {
  reader.Reference("_parent", _parent);
  reader.Reference("_counterTemplate", _counterTemplate);
  reader.Reference("_resourcesConfig", _resourcesConfig);
  ReadResourceIconColors(reader, "_iconColors", _iconColors);
}

void PlayerResourcesUI::Init(engine::ecs::World& world, engine::ecs::Entity screenEntity) {
  world.GetOrAdd<PlayerResourcesView>(screenEntity).View = engine::Ref<PlayerResourcesUI>(this);
  engine::Transform* parent = _parent ? &_parent->GetTransform() : &GetTransform();
  _counters = std::make_unique<ResourcesCounter>(_counterTemplate.Get(), parent, _resourcesConfig.Get(), _iconColors);
}

void PlayerInventoryUIUpdating::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _changed = &in.Filter<PlayerInteractorTag, ResourceInventory, InventoryUpdateSignal>().End();
  _players = &in.Filter<PlayerInteractorTag, ResourceInventory>().End();
  _views = &in.Filter<PlayerResourcesView>().End();
}

void PlayerInventoryUIUpdating::Run() {
  // Views not seen on the previous run get the current contents whatever changed.
  bool freshView = false;
  // Rebuilt from scratch on each run, so an entity that loses its view is forgotten and counts as
  // new if it gets one again.
  _seenViews.clear();
  for (engine::ecs::Entity entity : *_views) {
    _seenViews.push_back(entity);
    if (std::find(_knownViews.begin(), _knownViews.end(), entity) == _knownViews.end()) freshView = true;
  }
  std::swap(_knownViews, _seenViews);

  for (engine::ecs::Entity entity : *_changed) {
    // Set before Refresh, which clears it once a view has been written. It stays set when no view
    // is ready or the inventory reference is null.
    _pending = true;
    if (const InventoryComponent* inventory = _world->Get<ResourceInventory>(entity).InventoryComponent.Get())
      Refresh(*inventory);
  }
  // A change left waiting does not record whose it was, so the loop below writes every player's
  // inventory.
  if (!_pending && !freshView) return;
  for (engine::ecs::Entity entity : *_players)
    if (const InventoryComponent* inventory = _world->Get<ResourceInventory>(entity).InventoryComponent.Get())
      Refresh(*inventory);
}

void PlayerInventoryUIUpdating::Refresh(const InventoryComponent& inventory) {
  for (engine::ecs::Entity entity : *_views) {
    const PlayerResourcesUI* view = _world->Get<PlayerResourcesView>(entity).View.Get();
    ResourcesCounter* counters = view ? view->Counters() : nullptr;
    // A view whose widget is gone, or has no counters yet, is passed over and does not settle the
    // waiting change.
    if (!counters) continue;
    for (const auto& [type, amount] : inventory.GetResources())
      counters->SetCounter(type, amount, engine::ui::Color::White(), -1, "/", false);
    _pending = false;
  }
}

}  // namespace mh
