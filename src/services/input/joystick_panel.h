#pragma once
// The joystick drawn on a screen: a ring (Frame) put under the touch and a knob (Handle) inside
// it that shows the input. JoysitckPanelDrawer moves them; the panel only offers the moves.
// The body is hidden until a touch, and its graphics should not take touches (raycastTarget
// off), so that a drag over it still belongs to the joystick.
#include "platform/core/object.h"
#include "platform/ecs/entity.h"
#include "platform/scene/scene_fwd.h"
#include "platform/ui/rect.h"
#include "screens/ui_core/ui_entity.h"

namespace engine::input {
class PointerInput;
}
namespace engine::ui {
class RectTransform;
}

namespace mh {

class JoystickPanel : public AUIEntity {
 public:
  // Puts JoystickPanelView on the screen's entity, hides the body and remembers the own rect.
  void Init(engine::ecs::World& world, engine::ecs::Entity screenEntity) override;

  // Shows or hides the body; showing also moves the frame under the pointer.
  void SwitchJoystickBody(bool value);
  [[nodiscard]] bool BodyShown() const;
  void MoveFrame(engine::ui::Vec2 screenPosition);
  void MoveHandle(engine::ui::Vec2 position);
  // Screen pixels per unit of the canvas the panel is drawn on (1 outside a canvas).
  [[nodiscard]] float PixelsPerUnit() const;
  // A screen point as the frame's anchored position inside the panel.
  [[nodiscard]] engine::ui::Vec2 ScreenPointToAnchoredPosition(engine::ui::Vec2 screenPosition) const;

  // The parts as code sets them (content reads "JoystickBody", "Frame" and "Handle").
  void SetParts(engine::SceneObject* body, engine::ui::RectTransform* frame, engine::ui::RectTransform* handle);
  [[nodiscard]] engine::ui::RectTransform* Frame() const { return _frame.Get(); }
  [[nodiscard]] engine::ui::RectTransform* Handle() const { return _handle.Get(); }

  void ReadFields(engine::content::FieldReader& reader) override;

 private:
  engine::Ref<engine::SceneObject> _joystickBody;
  engine::Ref<engine::ui::RectTransform> _frame;
  engine::Ref<engine::ui::RectTransform> _handle;
  engine::Ref<engine::ui::RectTransform> _baseRect;
};

// On a screen's entity: the joystick panel it shows.
struct JoystickPanelView {
  engine::Ref<JoystickPanel> View;
};

}  // namespace mh
