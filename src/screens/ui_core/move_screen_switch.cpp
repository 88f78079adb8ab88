/*
 * Turns a show or hide into a ScreenTimer routine that places the transform on each step and, at
 * the end, releases the lock and calls the next switcher. StopChain drops that routine before its
 * end callback, so the chain stops there.
 */
#include "screens/ui_core/move_screen_switch.h"

#include <memory>

#include "platform/content/field_reader.h"
#include "platform/scene/engine.h"
#include "screens/ui_core/screen_timer.h"

namespace mh {

void MoveScreenSwitch::ReadFields(engine::content::FieldReader& reader) {
  reader.Reference("_hidepoint", _hidepoint);
  reader.Reference("_showPoint", _showPoint);
  reader.Reference("_screenTransform", _screenTransform);
  reader.Float("_transitionTime", _transitionTime);
}

void MoveScreenSwitch::Show(int current) { Move(current, true); }
void MoveScreenSwitch::Hide(int current) { Move(current, false); }

void MoveScreenSwitch::StopChain() {
  engine::RoutineHandle running = _routine;
  _routine = {};
  if (running) StopRoutine(running);
}

bool MoveScreenSwitch::Moving() const { return _routine && GetEngine().Routines().IsRunning(_routine); }

void MoveScreenSwitch::Move(int current, bool show) {
  // Stops whichever step holds the lock; the StopChain below also covers a move started without a
  // screen, which holds none.
  LockChain();
  StopChain();
  engine::SceneObject* target = _screenTransform.Get();
  engine::SceneObject* hide = _hidepoint.Get();
  engine::SceneObject* shown = _showPoint.Get();
  // A missing object skips the slide but not the rest of the chain.
  if (!target || !hide || !shown) {
    UnlockChain();
    show ? ShowNext(current) : HideNext(current);
    return;
  }
  const engine::Vec3 from = (show ? hide : shown)->GetTransform().Position();
  const engine::Vec3 to = (show ? shown : hide)->GetTransform().Position();
  engine::Ref<engine::SceneObject> moved(target);
  // From 0 to 10, t = 0.5 gives 5; the last call uses the end point itself, free of rounding.
  auto progress = [moved, from, to](float t) {
    if (engine::SceneObject* object = moved.Get()) object->GetTransform().SetPosition(t >= 1 ? to : from + (to - from) * t);
  };
  auto done = [this, current, show] {
    _routine = {};  // finished: a later StopChain must not stop the routine being stepped
    // Unlocking after the next step began would drop that step's lock.
    UnlockChain();
    show ? ShowNext(current) : HideNext(current);
  };
  _routine = StartRoutine(std::make_unique<ScreenTimer>(GetEngine(), _transitionTime, false, progress, done));
}

}  // namespace mh
