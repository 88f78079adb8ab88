#pragma once
// "SleepSwithcer": holds the screen's lock for _sleepTime seconds (real time when _unscaledTime,
// so it ends while the game is paused), then hands on.
#include "platform/scene/routine.h"
#include "screens/ui_core/screen_switcher.h"

namespace mh {

class SleepSwithcer : public AScreenSwitcher {
 public:
  using AScreenSwitcher::Hide;
  using AScreenSwitcher::Show;
  void Show(int current) override;
  void Hide(int current) override;
  void StopChain() override;
  void ReadFields(engine::content::FieldReader& reader) override;

  [[nodiscard]] bool Sleeping() const;

 private:
  void Sleep(int current, bool show);

  float _sleepTime = 0.5f;
  bool _unscaledTime = true;
  engine::RoutineHandle _routine;
};

}  // namespace mh
