#pragma once
// A GL context with no window and no display server, and a framebuffer of a fixed size to draw
// into (screenshots, tests, benchmarks). Native hosts only: EGL on Mesa's surfaceless platform.
// - On success `ok` is true, the context is current on this thread and its framebuffer is bound
//   (colour RGBA8 plus a 24-bit depth buffer), so a Renderer draws into it.
// - When no context can be made, `ok` is false and `error` says why; nothing else is usable.
// - ReadPixels returns the framebuffer as RGBA bytes, rows top-down (as images are stored).
// - One context per thread at a time; the display is shared by all and kept for the process.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::render {

class OffscreenContext {
 public:
  OffscreenContext(int width, int height);
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  bool ok = false;
  std::string error;

  [[nodiscard]] int Width() const { return _width; }
  [[nodiscard]] int Height() const { return _height; }
  // Makes the context current and binds its framebuffer again.
  void MakeCurrent();
  // Blocks until the drawing is done (timing a frame).
  void Finish();
  // Blocks until the drawing is done, then reads the framebuffer.
  [[nodiscard]] std::vector<uint8_t> ReadPixels();
  // The renderer string of the GL driver ("llvmpipe ..."), empty when not ok.
  [[nodiscard]] std::string GlRenderer() const;

 private:
  struct State;
  std::unique_ptr<State> _state;
  int _width;
  int _height;
};

}  // namespace engine::render
