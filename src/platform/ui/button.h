#pragma once
// A touchable control. UiRoot hands it the presses that hit a graphic at or below its object:
// onPointerDown runs on the press, onClick on a release that hits this button again after a
// press on it. Nothing runs while it is not interactable (its own switch, a non-interactable
// CanvasGroup above, or the component not active and enabled). Listeners run on a copy of the
// list, so one may add or remove listeners, or destroy the button, safely.
#include <functional>
#include <vector>

#include "platform/scene/component.h"

namespace engine::ui {

class Button : public Component {
 public:
  bool interactable = true;
  std::vector<std::function<void()>> onClick;
  std::vector<std::function<void()>> onPointerDown;

  [[nodiscard]] bool IsInteractable() const;
  // A press on this button is held.
  [[nodiscard]] bool IsPressed() const { return _pressed; }
  // Clicks from code, as a release would; false (and nothing runs) when not interactable.
  bool Click();

  void ReadFields(content::FieldReader& reader) override;

 protected:
  void OnDisable() override { _pressed = false; }

 private:
  friend class UiRoot;
  bool PointerDown();
  static void Run(const std::vector<std::function<void()>>& listeners);
  bool _pressed = false;
};

}  // namespace engine::ui
