/*
 * Makes an OpenGL 3.3 core context without a window through EGL and gives it a framebuffer object
 * to draw into. The constructor works through display, API, config, context and framebuffer in
 * that order and returns at the first step that fails, leaving the reason in error; ok turns true
 * at its very end. MakeCurrent, Finish, ReadPixels and GlRenderer do nothing unless ok is set. The
 * display lives in function statics shared by the process, while the context and its GL objects
 * belong to one State.
 */
#include "platform/render/offscreen_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdlib>
#include <cstring>

#include "platform/render/gl.h"

namespace engine::render {
namespace {

// Mesa reads EGL_PLATFORM when the display is made from EGL_DEFAULT_DISPLAY; asking for the
// surfaceless platform by name works without it too, and never touches X.
EGLDisplay SurfacelessDisplay(std::string& error) {
  // Both statics are set only after eglInitialize succeeds, so a failed attempt is not remembered
  // and the next context tries again.
  static EGLDisplay display = EGL_NO_DISPLAY;
  static bool initialised = false;
  if (initialised) return display;
  const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!extensions || !std::strstr(extensions, "EGL_MESA_platform_surfaceless")) {
    error = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)";
    return EGL_NO_DISPLAY;
  }
  // An extension function is not sure to be exported by the EGL library, so its address is asked
  // for at run time.
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay) {
    error = "eglGetPlatformDisplayEXT is missing";
    return EGL_NO_DISPLAY;
  }
  EGLDisplay made = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  if (made == EGL_NO_DISPLAY || !eglInitialize(made, &major, &minor)) {
    error = "cannot initialise the surfaceless EGL display";
    return EGL_NO_DISPLAY;
  }
  initialised = true;
  display = made;
  return display;
}

}  // namespace

// Each handle starts at its "none" value, which lets the destructor tell how far the constructor
// got.
struct OffscreenContext::State {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  GLuint framebuffer = 0;
  GLuint colour = 0;
  GLuint depth = 0;
};

OffscreenContext::OffscreenContext(int width, int height)
    : _state(std::make_unique<State>()), _width(width), _height(height) {
  if (width <= 0 || height <= 0) {
    error = "the framebuffer size must be positive";
    return;
  }
  State& s = *_state;
  s.display = SurfacelessDisplay(error);
  if (s.display == EGL_NO_DISPLAY) return;
  if (!eglBindAPI(EGL_OPENGL_API)) {
    error = "EGL cannot bind desktop OpenGL";
    return;
  }
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                     EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // eglChooseConfig also succeeds when nothing matches, so the count has to be checked as well.
  if (!eglChooseConfig(s.display, configAttributes, &config, 1, &count) || count < 1) {
    // Surfaceless displays may offer configs without pbuffers; any GL config will do.
    const EGLint anyGl[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    if (!eglChooseConfig(s.display, anyGl, &config, 1, &count) || count < 1) {
      error = "EGL offers no OpenGL config";
      return;
    }
  }
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                      EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  s.context = eglCreateContext(s.display, config, EGL_NO_CONTEXT, contextAttributes);
  if (s.context == EGL_NO_CONTEXT) {
    error = "EGL cannot create an OpenGL 3.3 core context";
    return;
  }
  // With no surface there is no default framebuffer to draw into; the framebuffer object made
  // below takes its place.
  if (!eglMakeCurrent(s.display, EGL_NO_SURFACE, EGL_NO_SURFACE, s.context)) {
    error = "EGL cannot make the context current without a surface";
    return;
  }
  glGenFramebuffers(1, &s.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, s.framebuffer);
  glGenRenderbuffers(1, &s.colour);
  glBindRenderbuffer(GL_RENDERBUFFER, s.colour);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, s.colour);
  glGenRenderbuffers(1, &s.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, s.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, s.depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    error = "the offscreen framebuffer is incomplete";
    return;
  }
  // No window surface gives the viewport a size here, so it is set by hand.
  glViewport(0, 0, width, height);
  ok = true;
}

// Looks at the context handle rather than ok, so a context whose framebuffer turned out incomplete
// is freed too. The GL names can be deleted only while their own context is current, and the
// context is released before it is destroyed because EGL puts off destroying a current one. The
// thread ends up with no current context.
OffscreenContext::~OffscreenContext() {
  State& s = *_state;
  if (s.context == EGL_NO_CONTEXT) return;
  if (eglMakeCurrent(s.display, EGL_NO_SURFACE, EGL_NO_SURFACE, s.context)) {
    if (s.framebuffer) glDeleteFramebuffers(1, &s.framebuffer);
    if (s.colour) glDeleteRenderbuffers(1, &s.colour);
    if (s.depth) glDeleteRenderbuffers(1, &s.depth);
  }
  eglMakeCurrent(s.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(s.display, s.context);
}

void OffscreenContext::MakeCurrent() {
  if (!ok) return;
  eglMakeCurrent(_state->display, EGL_NO_SURFACE, EGL_NO_SURFACE, _state->context);
  glBindFramebuffer(GL_FRAMEBUFFER, _state->framebuffer);
  glViewport(0, 0, _width, _height);
}

void OffscreenContext::Finish() {
  if (!ok) return;
  MakeCurrent();
  glFinish();
}

std::vector<uint8_t> OffscreenContext::ReadPixels() {
  if (!ok) return {};
  MakeCurrent();
  glFinish();
  const auto rowBytes = static_cast<std::size_t>(_width) * 4;
  std::vector<uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(_height));
  // Rows must be tightly packed to fit bottomUp: at an alignment of 8, a width of 3 would pad each
  // 12-byte row to 16.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<uint8_t> topDown(bottomUp.size());
  // GL returns the bottom row first, so the rows are swapped end for end: with a height of 3, row
  // 0 comes from row 2 and row 2 from row 0.
  for (int y = 0; y < _height; ++y)
    std::memcpy(&topDown[static_cast<std::size_t>(y) * rowBytes],
                &bottomUp[static_cast<std::size_t>(_height - 1 - y) * rowBytes], rowBytes);
  return topDown;
}

// Asks whichever context is current on this thread, as it does not call MakeCurrent itself.
std::string OffscreenContext::GlRenderer() const {
  if (!ok) return {};
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return name ? name : "";
}

}  // namespace engine::render
