#include "economy/visualisation/stack_full_label.h"

#include "economy/resources/inventory.h"
#include "economy/visualisation/pile_storage_visualization.h"
#include "platform/camera/camera.h"
#include "platform/content/field_reader.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_root.h"

namespace mh {

void StackFullLabel::ReadFields(engine::content::FieldReader& reader) {
  reader.Reference("_inventory", _inventory);
  reader.Reference("_piles", _piles);
  reader.Reference("_label", _label);
  reader.Vector3("_offset", _offset);
}

bool StackFullLabel::Shown() const {
  const InventoryComponent* inventory = _inventory.Get();
  return inventory && inventory->GetMaxCapacityWithUpgrades() != -1 && !inventory->HasFreeSpace(1);
}

engine::Vec3 StackFullLabel::Anchor() const {
  engine::Vec3 top = GetTransform().Position();
  bool found = false;
  if (const PileResourceStorageVisualizationComponent* piles = _piles.Get())
    for (const PileStorageCell* cell : piles->AllocatedCells())
      if (const engine::SceneObject* object = cell->StorageTransform.Get()) {
        const engine::Vec3 at = object->GetTransform().Position();
        if (!found || at.y > top.y) top = at;
        found = true;
      }
  return top + _offset;
}

void StackFullLabel::LateUpdate() {
  engine::ui::Text* label = _label.Get();
  if (!label) return;
  engine::SceneObject& object = label->Owner();
  engine::Engine& engine = GetEngine();
  const engine::camera::Camera* camera = engine::camera::Camera::Main(engine);
  auto* rect = object.GetComponent<engine::ui::RectTransform>();
  const engine::ui::Canvas* canvas = engine::ui::CanvasOf(object);
  bool show = Shown() && camera && rect && canvas;
  if (show) {
    const engine::ui::Vec2 screen = engine.Extension<engine::ui::UiRoot>().ScreenSize();
    const engine::Vec3 at = camera->WorldToScreenPoint(Anchor(), screen.x, screen.y);
    show = at.z > 0;
    // Canvas units from the canvas's bottom left, where the label's anchor sits.
    const float scale = canvas->ScaleFactor();
    if (scale > 0) rect->anchoredPosition = {at.x / scale, at.y / scale};
  }
  if (object.ActiveSelf() != show) object.SetActive(show);
}

}  // namespace mh
