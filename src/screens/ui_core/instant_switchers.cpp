/*
 * Applies a visibility flag and calls the next switcher in the same call, so a chain made only of
 * these completes before the screen's Show or Hide returns. None takes the screen's lock, since no
 * step is left running that a later one would have to stop.
 */
#include "screens/ui_core/instant_switchers.h"

#include "platform/content/field_reader.h"

namespace mh {

void ActiveSwitcher::ReadFields(engine::content::FieldReader& reader) { reader.Reference("_screen", _screen); }

void ActiveSwitcher::Show(int current) {
  if (engine::SceneObject* screen = _screen.Get()) screen->SetActive(true);
  ShowNext(current);
}

void ActiveSwitcher::Hide(int current) {
  if (engine::SceneObject* screen = _screen.Get()) screen->SetActive(false);
  HideNext(current);
}

void CanvasSwitcher::ReadFields(engine::content::FieldReader& reader) {
  reader.Reference("_canvas", _canvas);
  reader.Reference("_raycaster", _raycaster);
}

// Either reference may be unset, and they may name different canvases; each flag is switched
// independently, and the caller hands on regardless.
void CanvasSwitcher::Switch(bool on) {
  if (engine::ui::Canvas* canvas = _canvas.Get()) canvas->SetEnabled(on);
  if (engine::ui::Canvas* raycaster = _raycaster.Get()) raycaster->raycasterEnabled = on;
}

void CanvasSwitcher::Show(int current) {
  Switch(true);
  ShowNext(current);
}

void CanvasSwitcher::Hide(int current) {
  Switch(false);
  HideNext(current);
}

void RaycasterSwitcher::ReadFields(engine::content::FieldReader& reader) { reader.Reference("_raycaster", _raycaster); }

void RaycasterSwitcher::Show(int current) {
  if (engine::ui::Canvas* raycaster = _raycaster.Get()) raycaster->raycasterEnabled = true;
  ShowNext(current);
}

void RaycasterSwitcher::Hide(int current) {
  if (engine::ui::Canvas* raycaster = _raycaster.Get()) raycaster->raycasterEnabled = false;
  HideNext(current);
}

}  // namespace mh
