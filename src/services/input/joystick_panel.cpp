/*
 * Places the drawn joystick: it turns screen points into the frame's anchored position and
 * switches the body on and off. Init has to come before the frame is moved, because it stores the
 * rect that the conversion measures against. The body, frame and handle are references that may be
 * empty, and a move of an empty one does nothing.
 */
#include "services/input/joystick_panel.h"

#include "platform/content/field_reader.h"
#include "platform/ecs/world.h"
#include "platform/input/pointer_input.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace mh {

void JoystickPanel::ReadFields(engine::content::FieldReader& reader) {
  reader.Reference("JoystickBody", _joystickBody);
  reader.Reference("Frame", _frame);
  reader.Reference("Handle", _handle);
}

void JoystickPanel::SetParts(engine::SceneObject* body, engine::ui::RectTransform* frame,
                             engine::ui::RectTransform* handle) {
  _joystickBody = body;
  _frame = frame;
  _handle = handle;
}

void JoystickPanel::Init(engine::ecs::World& world, engine::ecs::Entity screenEntity) {
  world.GetOrAdd<JoystickPanelView>(screenEntity).View = this;
  SwitchJoystickBody(false);
  _baseRect = Owner().GetComponent<engine::ui::RectTransform>();
}

bool JoystickPanel::BodyShown() const {
  engine::SceneObject* body = _joystickBody.Get();
  return body && body->ActiveSelf();
}

void JoystickPanel::SwitchJoystickBody(bool value) {
  if (engine::SceneObject* body = _joystickBody.Get()) body->SetActive(value);
  // The raw pointer is only a first position: the drawer moves the frame to the joystick's centre
  // later in the same pass.
  if (value) MoveFrame(GetEngine().Extension<engine::input::PointerInput>().Position());
}

void JoystickPanel::MoveFrame(engine::ui::Vec2 screenPosition) {
  if (engine::ui::RectTransform* frame = _frame.Get()) frame->anchoredPosition = ScreenPointToAnchoredPosition(screenPosition);
}

void JoystickPanel::MoveHandle(engine::ui::Vec2 position) {
  if (engine::ui::RectTransform* handle = _handle.Get()) handle->anchoredPosition = position;
}

float JoystickPanel::PixelsPerUnit() const {
  const engine::ui::Canvas* canvas = engine::ui::CanvasOf(Owner());
  const float scale = canvas ? canvas->ScaleFactor() : 1.f;
  // A scale of zero or less falls back to 1, since JoystickSystem multiplies Radius by this value
  // and divides by the product.
  return scale > 0 ? scale : 1.f;
}

engine::ui::Vec2 JoystickPanel::ScreenPointToAnchoredPosition(engine::ui::Vec2 screenPosition) const {
  const engine::ui::RectTransform* base = _baseRect.Get();
  const engine::ui::RectTransform* frame = _frame.Get();
  engine::ui::Vec2 local;
  if (!base || !frame || !engine::ui::ScreenPointToLocalPointInRectangle(*base, screenPosition, local)) return local;
  const engine::ui::Vec2 size = base->sizeDelta;
  // The local point is measured from the pivot: adding pivot times size measures it from the lower
  // corner, and taking off anchorMax times size measures it from the frame's anchor. With width
  // 400, pivot 0.5, anchorMax 0 and local x -50, the result is -50 - 0 + 200 = 150.
  return {local.x - frame->anchorMax.x * size.x + base->pivot.x * size.x,
          local.y - frame->anchorMax.y * size.y + base->pivot.y * size.y};
}

}  // namespace mh
