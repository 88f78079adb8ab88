/*
 * Turns pointer events into state the game can poll, stamping presses and releases with a frame
 * number and passing them on to UiRoot.
 */
#include "platform/input/pointer_input.h"

#include "platform/scene/engine.h"
#include "platform/ui/ui_root.h"

namespace engine::input {

// With frameCount at 41 an event is stamped 42, so a tap fed whole between two frames still shows
// its press and release in frame 42.
long PointerInput::NextFrame() const { return _engine.GetTime().frameCount + 1; }

bool PointerInput::PressedThisFrame() const { return _pressFrame == _engine.GetTime().frameCount; }
bool PointerInput::ReleasedThisFrame() const { return _releaseFrame == _engine.GetTime().frameCount; }

void PointerInput::Down(ui::Vec2 position) {
  _held = true;
  _position = position;
  _pressFrame = NextFrame();
  _overUi = _engine.Extension<ui::UiRoot>().PointerDown(position);
}

void PointerInput::Move(ui::Vec2 position) {
  _position = position;
  if (_held) _engine.Extension<ui::UiRoot>().PointerMove(position);
}

void PointerInput::Up(ui::Vec2 position) {
  // A release without a press leaves the state alone and never reaches the UI.
  if (!_held) return;
  _held = false;
  _position = position;
  _releaseFrame = NextFrame();
  _engine.Extension<ui::UiRoot>().PointerUp(position);
}

}  // namespace engine::input
