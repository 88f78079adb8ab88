#pragma once
// "AnimatedScreenSwitch": plays an animator state over the step while holding the screen's lock:
// enable the animator, play the state from its start, wait _animTime (real time when the
// animator runs unscaled), jump to the state's end, wait a frame so the end pose is applied,
// disable the animator, then hand on. Hiding does the same with the hide state when _hideAnim,
// else hands on at once.
#include <string>

#include "platform/animation/animator.h"
#include "platform/scene/routine.h"
#include "screens/ui_core/screen_switcher.h"

namespace mh {

class AnimatedScreenSwitch : public AScreenSwitcher {
 public:
  using AScreenSwitcher::Hide;
  using AScreenSwitcher::Show;
  void Show(int current) override;
  void Hide(int current) override;
  void StopChain() override;
  void ReadFields(engine::content::FieldReader& reader) override;

  [[nodiscard]] bool Playing() const;

 private:
  void Play(int current, bool show, const std::string& state, float duration);

  engine::Ref<engine::animation::Animator> _anim;
  std::string _showAnimKeyword;
  std::string _hideAnimKeyword;
  float _animTime = 0.3f;
  float _hideTime = 0.3f;
  bool _hideAnim = false;
  engine::RoutineHandle _routine;
};

}  // namespace mh
