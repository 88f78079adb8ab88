#pragma once
// The one place the renderer includes GL from. The renderer speaks the GLES 3.0 subset, which is
// also in desktop GL 3.3 core and in WebGL2, so only the header and the shaders' version line
// differ between the hosts. Desktop GL needs no loader: libOpenGL exports every entry point.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif

namespace engine::render {

// The first line of every shader of this build.
#ifdef __EMSCRIPTEN__
inline constexpr const char* kShaderVersion = "#version 300 es\nprecision highp float;\n";
#else
inline constexpr const char* kShaderVersion = "#version 330 core\n";
#endif

}  // namespace engine::render
