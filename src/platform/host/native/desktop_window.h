#pragma once
// The desktop window: SDL2 with a GL 3.3 core context, the mouse and touch as the primary
// pointer, focus and close events.
// - The first finger down is the primary pointer until it lifts; other fingers are ignored. The
//   mouse's left button drives the same pointer while no finger is down (SDL's mouse events made
//   from touches are skipped, so a touch is never seen twice).
// - The UI's screen size follows the drawable size (pixels), updated on every resize.
// - `onFocusLost` runs when the window loses the keyboard focus or is minimised.
#include <functional>
#include <memory>
#include <string>

#include "platform/scene/scene_fwd.h"

namespace engine::host {

struct WindowConfig {
  int width = 540;
  int height = 960;
  std::string title = "Murkhold";
};

class DesktopWindow {
 public:
  DesktopWindow();
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  // Opens the window and makes its GL context current; false (with Error()) when there is no
  // display or no GL 3.3 core.
  bool Open(Engine& engine, const WindowConfig& config);
  [[nodiscard]] const std::string& Error() const { return _error; }

  // Handles the pending events; false once the window was asked to close.
  bool PollEvents();
  void DrawableSize(int& width, int& height) const;
  // Shows the frame drawn since the last call.
  void Present();
  // Swap interval: true waits for the display's refresh, false does not.
  void SetVSync(bool on);
  void MakeCurrent();

  std::function<void()> onFocusLost;

  // Monotonic seconds, and a sleep of about that long.
  static double Now();
  static void Sleep(double seconds);

 private:
  struct State;
  std::unique_ptr<State> _state;
  std::string _error;
};

}  // namespace engine::host
