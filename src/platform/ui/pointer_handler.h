#pragma once
// A component that hears presses on its object without being a Button. UiRoot hands a press to
// the nearest object at or above the graphic hit that has an active, enabled handler or Button,
// and calls every active, enabled handler on that object (a Button there fires as it always does).
namespace engine::ui {

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown() = 0;
};

}  // namespace engine::ui
