#pragma once
// The UI of one engine (engine.Extension<UiRoot>()): the screen size the host reports, the
// enabled canvases, and the primary pointer.
// - Hit testing (Raycast) finds the top-most graphic under a screen point: canvases by sorting
//   order (highest first; equal orders: the later enabled first), then within a canvas later
//   siblings before earlier ones and children before their parent, as they are drawn. Only
//   active, enabled graphics with raycastTarget on count, on canvases that take touches, and not
//   below an enabled CanvasGroup with blocksRaycasts off.
// - Drawing walks the same order forwards (CollectDrawList).
// - A touch is consumed by the UI when its press hits any graphic; move and release of that
//   touch are then the UI's too, so the game's own touch controls can skip them.
// - The graphic hit hands the press to the nearest enabled Button at or above it: onPointerDown
//   fires on press, onClick on a release that hits the same button again; non-interactable
//   buttons (or under a non-interactable group) still take the touch but fire nothing.
// - Press handlers (IPointerDownHandler components) hear a press without a Button: those of the
//   nearest object at or above the graphic hit that has a handler or an enabled Button.
#include <vector>

#include "platform/core/object.h"
#include "platform/scene/scene_fwd.h"
#include "platform/ui/rect.h"

namespace engine::ui {

class Button;
class Canvas;
class Graphic;

class UiRoot {
 public:
  explicit UiRoot(Engine& engine) : _engine(&engine) {}

  // The screen in pixels, origin bottom-left, y up.
  void SetScreenSize(Vec2 pixels) { _screen = pixels; }
  [[nodiscard]] Vec2 ScreenSize() const { return _screen; }

  // The primary pointer; each returns whether the UI takes the touch.
  bool PointerDown(Vec2 screenPoint);
  bool PointerMove(Vec2 screenPoint);
  bool PointerUp(Vec2 screenPoint);
  // A press that began on the UI is held.
  [[nodiscard]] bool PointerCaptured() const { return _captured; }

  // The top-most graphic taking touches under the point, or null.
  [[nodiscard]] Graphic* Raycast(Vec2 screenPoint) const;
  [[nodiscard]] bool IsPointerOverUi(Vec2 screenPoint) const { return Raycast(screenPoint) != nullptr; }

  // The graphics to draw, back to front, into `out` (cleared first; the caller keeps it to spare
  // allocations): canvases by rising sorting order (equal orders: the earlier enabled first),
  // then parents before children and earlier siblings first. Only active, enabled graphics of
  // enabled canvases; the raycaster switch and raycast targets play no part. So the graphic a
  // touch hits is the last one drawn under it.
  void CollectDrawList(std::vector<Graphic*>& out) const;

  // Enabled canvases, in the order they were enabled.
  [[nodiscard]] const std::vector<Canvas*>& Canvases() const { return _canvases; }

 private:
  friend class Canvas;
  void Add(Canvas& canvas);
  void Remove(Canvas& canvas);
  static Button* ButtonFor(Graphic* hit);

  Engine* _engine;
  Vec2 _screen{540, 960};
  std::vector<Canvas*> _canvases;
  mutable std::vector<Canvas*> _order;  // scratch of Raycast, kept to spare an allocation per touch
  bool _captured = false;
  Ref<Button> _pressed;
};

}  // namespace engine::ui
