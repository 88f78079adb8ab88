/*
 * Pins a text above the top of a unit stack while the inventory beneath it is full. LateUpdate
 * works out Shown and Anchor afresh and passes both to PlaceLabelOverWorldPoint. Nothing is kept
 * between frames, so changes in the stack or the capacity need no notification.
 */
#include "economy/visualisation/stack_full_label.h"

#include "economy/resources/inventory.h"
#include "economy/visualisation/pile_storage_visualization.h"
#include "economy/visualisation/world_point_label.h"
#include "platform/content/field_reader.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/ui/text.h"

namespace mh {

void StackFullLabel::ReadFields(engine::content::FieldReader& reader) {
  reader.Reference("_inventory", _inventory);
  reader.Reference("_piles", _piles);
  reader.Reference("_label", _label);
  reader.Vector3("_offset", _offset);
}

bool StackFullLabel::Shown() const {
  const InventoryComponent* inventory = _inventory.Get();
  // An unset inventory or a capacity of -1 never counts as full.
  return inventory && inventory->GetMaxCapacityWithUpgrades() != -1 && !inventory->HasFreeSpace(1);
}

engine::Vec3 StackFullLabel::Anchor() const {
  engine::Vec3 top = GetTransform().Position();
  bool found = false;
  if (const PileResourceStorageVisualizationComponent* piles = _piles.Get())
    for (const PileStorageCell* cell : piles->AllocatedCells())
      if (const engine::SceneObject* object = cell->StorageTransform.Get()) {
        const engine::Vec3 at = object->GetTransform().Position();
        // The first cell replaces the holder's position even if it lies lower; without `found`, a
        // stack below the holder's origin would be ignored.
        if (!found || at.y > top.y) top = at;
        found = true;
      }
  return top + _offset;
}

void StackFullLabel::LateUpdate() {
  // Shown is passed on, not tested here, because the call is also what hides the label.
  if (engine::ui::Text* label = _label.Get()) PlaceLabelOverWorldPoint(*label, Anchor(), Shown());
}

}  // namespace mh
