/*
 * Links switchers into a chain through their screen: each step looks up its successor by index in
 * the screen's list, and lock calls go to the same screen. Without a screen, handing on and
 * locking do nothing.
 */
#include "screens/ui_core/screen_switcher.h"

#include "screens/ui_core/ecs_ui_screen.h"

namespace mh {

void AScreenSwitcher::Init(ECSUIScreen& screen) { _uiScreen = &screen; }

ECSUIScreen* AScreenSwitcher::Screen() const { return _uiScreen.Get(); }

void AScreenSwitcher::ShowNext(int current) {
  ECSUIScreen* screen = _uiScreen.Get();
  if (!screen) return;
  const auto& chain = screen->ShowChain();
  // In a chain of two, 0 leads to 1, then 2 < 2 fails and the chain ends.
  const std::size_t next = static_cast<std::size_t>(current) + 1;
  if (next < chain.size())
    if (AScreenSwitcher* s = chain[next].Get()) s->Show(current + 1);
}

void AScreenSwitcher::HideNext(int current) {
  ECSUIScreen* screen = _uiScreen.Get();
  if (!screen) return;
  const auto& chain = screen->HideChain();
  const std::size_t next = static_cast<std::size_t>(current) + 1;
  if (next < chain.size())
    if (AScreenSwitcher* s = chain[next].Get()) s->Hide(current + 1);
}

void AScreenSwitcher::LockChain() {
  if (ECSUIScreen* screen = _uiScreen.Get()) screen->LockSwithcer(this);
}

// Clears the lock whoever holds it, so call it before handing on.
void AScreenSwitcher::UnlockChain() {
  if (ECSUIScreen* screen = _uiScreen.Get()) screen->UnlockSwithcer(false);
}

}  // namespace mh
