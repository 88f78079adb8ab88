/*
 * Runs an SDL window with a GL context and turns its events into input for the engine. Open must
 * succeed before the polling, drawing and context calls, which use the engine, window and context
 * it stores. PollEvents converts mouse and touch positions to screen pixels and feeds them to the
 * engine's PointerInput as one pointer, while size changes go to the UiRoot. The destructor
 * releases whatever Open managed to create.
 */
#include "platform/host/native/desktop_window.h"

#include <SDL2/SDL.h>

#include "platform/host/pointer_mapping.h"
#include "platform/input/pointer_input.h"
#include "platform/log/log.h"
#include "platform/scene/engine.h"
#include "platform/ui/ui_root.h"

namespace engine::host {

struct DesktopWindow::State {
  // Borrowed from Open's caller, never deleted here; it must outlive any polling.
  Engine* engine = nullptr;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool videoStarted = false;
  SDL_FingerID primaryFinger = 0;
  // Tells whether primaryFinger means anything. At most one of fingerDown and mouseDown is true,
  // since each press is refused while the other is held.
  bool fingerDown = false;
  bool mouseDown = false;

  void SyncScreenSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    engine->Extension<ui::UiRoot>().SetScreenSize({static_cast<float>(w), static_cast<float>(h)});
  }

  // Mouse positions come in window units, which differ from drawable pixels on high-DPI displays,
  // so both sizes go into the mapping.
  ui::Vec2 FromWindow(float x, float y) const {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    return WindowToScreen(x, y, ww, wh, dw, dh);
  }

  // Touch coordinates are fractions of the window.
  ui::Vec2 FromTouch(float fx, float fy) const {
    // Scaled to window units first, so touch and mouse share one mapping: 0.5 across a window 540
    // wide becomes 270.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    return FromWindow(fx * static_cast<float>(ww), fy * static_cast<float>(wh));
  }
};

DesktopWindow::DesktopWindow() : _state(std::make_unique<State>()) {}

DesktopWindow::~DesktopWindow() {
  // The context goes before its window, and the video subsystem last. The checks cover an Open
  // that failed halfway or never ran.
  if (_state->context) SDL_GL_DeleteContext(_state->context);
  if (_state->window) SDL_DestroyWindow(_state->window);
  if (_state->videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool DesktopWindow::Open(Engine& engine, const WindowConfig& config) {
  State& s = *_state;
  s.engine = &engine;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    _error = std::string("no display: ") + SDL_GetError();
    return false;
  }
  // Set only after a successful start, so the destructor's quit matches it.
  s.videoStarted = true;
  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  s.window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                              config.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!s.window) {
    _error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  s.context = SDL_GL_CreateContext(s.window);
  if (!s.context) {
    _error = std::string("no GL 3.3 core context: ") + SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(s.window, s.context);
  // Gives the UI its size before the first frame, without waiting for a resize event.
  s.SyncScreenSize();
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(s.window, &w, &h);
  log::Info("Window: " + std::to_string(w) + " x " + std::to_string(h) + " pixels, video driver " +
            SDL_GetCurrentVideoDriver());
  return true;
}

bool DesktopWindow::PollEvents() {
  State& s = *_state;
  auto& pointer = s.engine->Extension<input::PointerInput>();
  bool open = true;
  SDL_Event event;
  // The queue is drained even after a close request, so input queued behind it still reaches the
  // pointer.
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT: open = false; break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED)
          s.SyncScreenSize();
        // Minimising can raise both events, so the callback may run more than once for one loss of
        // focus.
        if ((event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_MINIMIZED) &&
            onFocusLost)
          onFocusLost();
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || s.fingerDown) break;
        s.mouseDown = true;
        pointer.Down(s.FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        break;
      case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID || !s.mouseDown) break;
        pointer.Move(s.FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
        break;
      case SDL_MOUSEBUTTONUP:
        // A release counts only if its press was accepted, so Up is not sent without a Down.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !s.mouseDown) break;
        s.mouseDown = false;
        pointer.Up(s.FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        break;
      case SDL_FINGERDOWN:
        // A finger refused here stays ignored until it lifts, even if the mouse button is released
        // meanwhile, because its later events match no primary finger.
        if (s.fingerDown || s.mouseDown) break;
        s.fingerDown = true;
        s.primaryFinger = event.tfinger.fingerId;
        pointer.Down(s.FromTouch(event.tfinger.x, event.tfinger.y));
        break;
      case SDL_FINGERMOTION:
        if (s.fingerDown && event.tfinger.fingerId == s.primaryFinger)
          pointer.Move(s.FromTouch(event.tfinger.x, event.tfinger.y));
        break;
      case SDL_FINGERUP:
        if (s.fingerDown && event.tfinger.fingerId == s.primaryFinger) {
          s.fingerDown = false;
          pointer.Up(s.FromTouch(event.tfinger.x, event.tfinger.y));
        }
        break;
      default: break;
    }
  }
  return open;
}

void DesktopWindow::DrawableSize(int& width, int& height) const {
  SDL_GL_GetDrawableSize(_state->window, &width, &height);
  // At least 1 each way, so a caller working out an aspect ratio does not divide by zero.
  if (width < 1) width = 1;
  if (height < 1) height = 1;
}

void DesktopWindow::Present() { SDL_GL_SwapWindow(_state->window); }

void DesktopWindow::SetVSync(bool on) { SDL_GL_SetSwapInterval(on ? 1 : 0); }

void DesktopWindow::MakeCurrent() { SDL_GL_MakeCurrent(_state->window, _state->context); }

// The starting point is arbitrary, so only differences between two calls mean anything. The
// counter's frequency is fixed while the system runs and is read once.
double DesktopWindow::Now() {
  static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}

void DesktopWindow::Sleep(double seconds) {
  // Cut to whole milliseconds: 0.0167 s waits 16 ms, and less than 1 ms becomes a delay of 0. The
  // check keeps negative times from being cast to an unsigned value.
  if (seconds > 0) SDL_Delay(static_cast<Uint32>(seconds * 1000.0));
}

}  // namespace engine::host
