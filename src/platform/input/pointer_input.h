#pragma once
// The primary pointer (the first touch, or the mouse): pressed, held, released and where, in
// screen pixels with the origin at the bottom left and y up. The host feeds it between frames;
// what it feeds belongs to the next frame. The UI hears every event first and says whether it
// took the touch, so that the game can ignore touches that landed on buttons.
#include "platform/math/vec.h"
#include "platform/scene/scene_fwd.h"
#include "platform/ui/rect.h"

namespace engine::input {

class PointerInput {
 public:
  explicit PointerInput(Engine& engine) : _engine(engine) {}

  void Down(ui::Vec2 position);
  void Move(ui::Vec2 position);
  void Up(ui::Vec2 position);

  [[nodiscard]] bool Held() const { return _held; }
  [[nodiscard]] ui::Vec2 Position() const { return _position; }
  // Pressed or released during the current frame.
  [[nodiscard]] bool PressedThisFrame() const;
  [[nodiscard]] bool ReleasedThisFrame() const;
  // The current (or last) touch went down on the UI.
  [[nodiscard]] bool OverUi() const { return _overUi; }

 private:
  long NextFrame() const;

  Engine& _engine;
  bool _held = false;
  bool _overUi = false;
  ui::Vec2 _position;
  long _pressFrame = -1;
  long _releaseFrame = -1;
};

}  // namespace engine::input
