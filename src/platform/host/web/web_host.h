#pragma once
// What the browser gives the engine: the canvas and its WebGL2 context, touch and mouse as the
// primary pointer, the page's lifecycle and the vibration motor.
// - The canvas fills the page; its drawing buffer is its CSS size times the device pixel ratio, the
//   ratio capped at 2 (a phone at 3 would draw 2.25 times the pixels for little gain) or at the
//   page's "?pixel-ratio=N" (0.5 to 4). The UI and the pointer see the drawing buffer's pixels
//   (origin bottom left, y up, as the desktop host gives it).
// - The first touch is the primary pointer; the other fingers are ignored until it lifts. The
//   mouse drives the same pointer while no touch is down.
// - When the page is hidden (tab switch, phone locked, closed) `onHide` runs: the host commits the
//   preferences there, because a hidden page may never run again.
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/scene_fwd.h"

namespace engine::host {

class WebHost {
 public:
  // Makes the WebGL2 context on the canvas "#canvas"; false (with `Error()`) when the browser has
  // no WebGL2.
  bool Open(Engine& engine);
  [[nodiscard]] const std::string& Error() const { return _error; }

  // Matches the drawing buffer to the canvas's size on the page; returns it in device pixels.
  void SyncCanvasSize(int& width, int& height);

  std::function<void()> onHide;

  // The page's query string ("?seed=3&x") as command-line words ("--seed", "3", "--x"), without
  // the host's own options (pixel-ratio).
  static std::vector<std::string> QueryArguments();

  static constexpr double kDefaultMaxPixelRatio = 2;

 private:
  Engine* _engine = nullptr;
  std::string _error;
  double _maxPixelRatio = kDefaultMaxPixelRatio;
  double _pixelRatio = 1;
  int _height = 0;
  long _primaryTouch = -1;
  bool _mouseDown = false;

  friend struct WebHostEvents;
};

}  // namespace engine::host
