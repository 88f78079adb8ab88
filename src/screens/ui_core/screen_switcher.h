#pragma once
// A step of a screen's show or hide chain. Each switcher does its step, then hands on to the
// next switcher of the same chain (position current+1); the chain ends after the last one.
// A step that takes time locks its screen while it runs, so a newer step (a hide during a show)
// stops it first.
#include "platform/scene/component.h"

namespace mh {

class ECSUIScreen;

class AScreenSwitcher : public engine::Component {
 public:
  virtual void Init(ECSUIScreen& screen);
  // Stops this switcher's running step, if any; the chain does not go on.
  virtual void StopChain() {}
  virtual void Show(int current) = 0;
  virtual void Hide(int current) = 0;
  virtual void ShowNext(int current);
  virtual void HideNext(int current);

  void Show() { Show(0); }
  void Hide() { Hide(0); }
  void LockChain();
  void UnlockChain();

  [[nodiscard]] ECSUIScreen* Screen() const;

 protected:
  engine::Ref<ECSUIScreen> _uiScreen;
};

}  // namespace mh
