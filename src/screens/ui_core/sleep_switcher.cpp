/*
 * Delays a chain with a ScreenTimer that has no progress callback; its end callback releases the
 * lock and starts the next step, while StopChain ends the wait without handing on.
 */
#include "screens/ui_core/sleep_switcher.h"

#include <memory>

#include "platform/content/field_reader.h"
#include "platform/scene/engine.h"
#include "screens/ui_core/screen_timer.h"

namespace mh {

void SleepSwithcer::ReadFields(engine::content::FieldReader& reader) {
  reader.Float("_sleepTime", _sleepTime);
  reader.Bool("_unscaledTime", _unscaledTime);
}

void SleepSwithcer::Show(int current) { Sleep(current, true); }
void SleepSwithcer::Hide(int current) { Sleep(current, false); }

void SleepSwithcer::StopChain() {
  engine::RoutineHandle running = _routine;
  _routine = {};
  if (running) StopRoutine(running);
}

bool SleepSwithcer::Sleeping() const { return _routine && GetEngine().Routines().IsRunning(_routine); }

void SleepSwithcer::Sleep(int current, bool show) {
  LockChain();
  StopChain();
  auto done = [this, current, show] {
    _routine = {};
    // The order matters: the next step may take the lock, and unlocking after that would clear it.
    UnlockChain();
    show ? ShowNext(current) : HideNext(current);
  };
  _routine = StartRoutine(std::make_unique<ScreenTimer>(GetEngine(), _sleepTime, _unscaledTime, nullptr, done));
}

}  // namespace mh
