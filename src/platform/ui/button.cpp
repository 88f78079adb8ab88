/*
 * Runs a button's listener lists for presses and clicks, each behind the same check, which also
 * asks the canvas groups at or above the object.
 */
#include "platform/ui/button.h"

#include "platform/content/field_reader.h"
#include "platform/ui/canvas_group.h"

namespace engine::ui {

bool Button::IsInteractable() const { return interactable && IsActiveAndEnabled() && GroupsAllowInteraction(Owner()); }

void Button::Run(const std::vector<std::function<void()>>& listeners) {
  auto copy = listeners;
  for (auto& listener : copy)
    if (listener) listener();
}

bool Button::PointerDown() {
  if (!IsInteractable()) return false;
  // Set before the listeners run, since one may disable or destroy the button; no member is
  // touched after Run.
  _pressed = true;
  Run(onPointerDown);
  return true;
}

bool Button::Click() {
  if (!IsInteractable()) return false;
  Run(onClick);
  return true;
}

void Button::ReadFields(content::FieldReader& reader) { reader.Bool("interactable", interactable); }

}  // namespace engine::ui
