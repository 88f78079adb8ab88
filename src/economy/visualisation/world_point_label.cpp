/*
 * Projects a world point through the main camera and moves a UI text to where it lands on the
 * screen. PlaceLabelOverWorldPoint does this without state of its own, so StackFullLabel can share
 * it with a different point and condition. WorldPointLabel calls it with its own anchor and always
 * wants the label shown.
 */
#include "economy/visualisation/world_point_label.h"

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

void WorldPointLabel::ReadFields(engine::content::FieldReader& reader) {
  reader.Reference("_label", _label);
  reader.Vector3("_offset", _offset);
}

engine::Vec3 WorldPointLabel::Anchor() const { return GetTransform().Position() + _offset; }

void PlaceLabelOverWorldPoint(engine::ui::Text& label, engine::Vec3 point, bool wanted) {
  engine::SceneObject& object = label.Owner();
  engine::Engine& engine = label.GetEngine();
  const engine::camera::Camera* camera = engine::camera::Camera::Main(engine);
  auto* rect = object.GetComponent<engine::ui::RectTransform>();
  const engine::ui::Canvas* canvas = engine::ui::CanvasOf(object);
  // If one of these is missing the point cannot be placed, so the label is hidden, not left at an
  // old position.
  bool show = wanted && camera && rect && canvas;
  if (show) {
    const engine::ui::Vec2 screen = engine.Extension<engine::ui::UiRoot>().ScreenSize();
    const engine::Vec3 at = camera->WorldToScreenPoint(point, screen.x, screen.y);
    show = at.z > 0;
    // Canvas units from the canvas's bottom left, where the label's anchor sits.
    const float scale = canvas->ScaleFactor();
    // Screen x 960 at scale 1.5 becomes 640 canvas units. A scale of 0 would divide by zero, so
    // the old position stays.
    if (scale > 0) rect->anchoredPosition = {at.x / scale, at.y / scale};
  }
  // SetActive is called only when the state changes, not every frame.
  if (object.ActiveSelf() != show) object.SetActive(show);
}

void WorldPointLabel::LateUpdate() {
  if (engine::ui::Text* label = _label.Get()) PlaceLabelOverWorldPoint(*label, Anchor(), true);
}

}  // namespace mh
