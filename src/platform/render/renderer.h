#pragma once
// Draws an engine's frame into the current GL context's bound framebuffer: the world through the
// main camera, then the UI over it. GL 3.3 core, GLES 3.0 and WebGL2 alike (see gl.h).
// - World: one instanced draw call per batch of one mesh and one material (world_frame.h), one
//   for all blob shadows; lights go in as uniforms (up to kMaxLights, nearest the camera), to a
//   program built for that many lights on first use (fixed loops cost far less in software GL).
//   Lit surfaces outside every light get only the near-black ambient of RenderSettings.
// - UI: one draw call for everything (ui_batch.h), laid out against UiRoot's screen size and
//   stretched over the framebuffer; glyphs are baked at the size they appear in the framebuffer.
// - GL objects are made on the first Render and freed by the destructor, both with the same
//   context current. Without a camera the frame is cleared to black and only the UI is drawn.
// - A shader that does not build is logged once and the renderer draws nothing from then on.
#include <memory>

#include "platform/scene/scene_fwd.h"

namespace engine::render {

struct FrameStats {
  int drawCalls = 0;
  int instances = 0;  // mesh instances drawn
  int batches = 0;
  int shadows = 0;
  int lights = 0;
  int uiVertices = 0;
  int culled = 0;
};

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void Render(Engine& engine, int width, int height);
  [[nodiscard]] FrameStats LastFrame() const { return _last; }

 private:
  struct Gpu;
  std::unique_ptr<Gpu> _gpu;
  FrameStats _last;
};

}  // namespace engine::render
