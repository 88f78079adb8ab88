/*
 * Draws a frame with OpenGL in a fixed order: mesh batches, blob shadows that darken them, then
 * the UI on top. Render creates the GL objects on its first call with a positive size, lets
 * BuildWorldFrame and UiBatch turn the scene into plain arrays, uploads those and issues the
 * draws. Mesh programs and meshes are built on first use and cached in Gpu. A shader that does not
 * build sets Gpu::failed, and later calls then return without drawing. The same GL context must be
 * current for Render and for the destructor.
 */
#include "platform/render/renderer.h"

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/content/asset_database.h"
#include "platform/log/log.h"
#include "platform/render/gl.h"
#include "platform/render/glyph_atlas.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_settings.h"
#include "platform/render/shaders.h"
#include "platform/render/ui_batch.h"
#include "platform/render/world_frame.h"
#include "platform/scene/engine.h"
#include "platform/ui/ui_root.h"

namespace engine::render {
namespace {

GLuint Compile(GLenum stage, const char* body, const std::string& defines, std::string& error) {
  GLuint shader = glCreateShader(stage);
  // GL joins the three strings in order. The version has to come first, because GLSL allows no
  // other code ahead of it, and the defines must precede the body that tests them.
  const char* sources[3] = {kShaderVersion, defines.c_str(), body};
  glShaderSource(shader, 3, sources, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    // Appended rather than assigned, so the messages of several shaders can gather in one string.
    error += log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

GLuint Link(const char* vertex, const char* fragment, std::string& error, const std::string& defines = "") {
  // Both stages are compiled before either is checked, so a single report covers the errors of
  // both.
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex, defines, error), fs = Compile(GL_FRAGMENT_SHADER, fragment, defines, error);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // The shaders are still attached, so this only marks them; GL frees them together with the
  // program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error += log;
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

// The mesh program for one light count, with its uniforms.
struct MeshProgram {
  GLuint program = 0;
  // A location of -1 is ignored by the glUniform calls, so a uniform the shader does not have
  // needs no special case.
  GLint uViewProjection = -1, uAmbient = -1, uLightPositionRange = -1, uLightColor = -1, uCameraPosition = -1,
        uEmissive = -1, uLit = -1, uHighlight = -1, uHighlightColor = -1, uHitFlash = -1, uFlashColor = -1,
        uMoonDirection = -1, uMoonColor = -1, uRimColor = -1, uRimPower = -1;
};

struct GpuMesh {
  GLuint vao = 0, vertices = 0, indices = 0;
  GLsizei indexCount = 0;
};

// With a buffer bound, GL takes the pointer argument of an attribute as a byte offset into that
// buffer.
const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

struct Renderer::Gpu {
  bool failed = false;
  // Light counts run from 0 to kMaxLights inclusive, hence the extra slot.
  MeshProgram meshPrograms[kMaxLights + 1];  // by light count, built on first use
  GLuint shadowProgram = 0, uiProgram = 0;
  GLint uShadowViewProjection = -1, uShadowStrength = -1;
  GLint uScreen = -1, uAtlas = -1;
  std::map<std::pair<int, int>, GpuMesh> meshes;  // by kind and variant
  GLuint instanceBuffer = 0;
  GLuint shadowVao = 0, shadowQuad = 0, shadowInstances = 0;
  GLuint uiVao = 0, uiBuffer = 0, atlasTexture = 0;
  std::unique_ptr<GlyphAtlas> atlas;
  // Kept only to be compared with the font in use, so that Render notices a change.
  const Font* atlasFont = nullptr;
  WorldFrame frame;
  UiBatch ui;

  bool Init();
  // Null (logged) when the program does not build.
  const MeshProgram* MeshProgramFor(int lights);
  GpuMesh& Mesh(MeshKind kind, int variant);
  void Release();
};

bool Renderer::Gpu::Init() {
  std::string error;
  shadowProgram = Link(shaders::kShadowVertex, shaders::kShadowFragment, error);
  uiProgram = Link(shaders::kUiVertex, shaders::kUiFragment, error);
  // Building the variant without lights here shows at startup whether the mesh shader works.
  // MeshProgramFor logs its own failure, so error is empty when that is the only one and nothing
  // is logged twice.
  if (!shadowProgram || !uiProgram || !MeshProgramFor(0)) {
    if (!error.empty()) log::Error("Renderer: a shader does not build, nothing will be drawn: " + error);
    return false;
  }
  auto u = [](GLuint p, const char* name) { return glGetUniformLocation(p, name); };
  uShadowViewProjection = u(shadowProgram, "uViewProjection");
  uShadowStrength = u(shadowProgram, "uStrength");
  uScreen = u(uiProgram, "uScreen");
  uAtlas = u(uiProgram, "uAtlas");

  glGenBuffers(1, &instanceBuffer);

  // The order suits a triangle strip: corners 0, 1, 2 and then 1, 2, 3 make up the square.
  const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
  glGenVertexArrays(1, &shadowVao);
  glBindVertexArray(shadowVao);
  glGenBuffers(1, &shadowQuad);
  glBindBuffer(GL_ARRAY_BUFFER, shadowQuad);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glGenBuffers(1, &shadowInstances);
  // An attribute remembers the buffer bound when its pointer is set, so corners and instances can
  // come from two buffers in one vertex array.
  glBindBuffer(GL_ARRAY_BUFFER, shadowInstances);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ShadowInstance), nullptr);
  // Attribute 1 moves on once per instance instead of once per vertex, so all four corners share
  // one shadow's data.
  glVertexAttribDivisor(1, 1);

  glGenVertexArrays(1, &uiVao);
  glBindVertexArray(uiVao);
  glGenBuffers(1, &uiBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, u)));
  glEnableVertexAttribArray(2);
  // The colour bytes are normalised, so 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex), Offset(offsetof(UiVertex, r)));
  glBindVertexArray(0);

  glGenTextures(1, &atlasTexture);
  glBindTexture(GL_TEXTURE_2D, atlasTexture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Only reserves one byte per texel; Render uploads the pixels when the atlas reports itself
  // dirty.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, GlyphAtlas::kWidth, GlyphAtlas::kHeight, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
  return true;
}

// The light count is compiled into the shader, so each count gets a program of its own. It is also
// the array index and must lie within 0..kMaxLights.
const MeshProgram* Renderer::Gpu::MeshProgramFor(int lights) {
  MeshProgram& m = meshPrograms[lights];
  if (m.program) return &m;
  std::string error;
  m.program = Link(shaders::kMeshVertex, shaders::kMeshFragment, error, "#define LIGHT_COUNT " + std::to_string(lights) + "\n");
  if (!m.program) {
    log::Error("Renderer: a shader does not build, nothing will be drawn: " + error);
    // Set here as well as in Init, because a new light count can bring a first build in the middle
    // of the game.
    failed = true;
    return nullptr;
  }
  auto u = [&m](const char* name) { return glGetUniformLocation(m.program, name); };
  m.uViewProjection = u("uViewProjection");
  m.uAmbient = u("uAmbient");
  m.uLightPositionRange = u("uLightPositionRange");
  m.uLightColor = u("uLightColor");
  m.uCameraPosition = u("uCameraPosition");
  m.uEmissive = u("uEmissive");
  m.uLit = u("uLit");
  m.uHighlight = u("uHighlight");
  m.uHighlightColor = u("uHighlightColor");
  m.uHitFlash = u("uHitFlash");
  m.uFlashColor = u("uFlashColor");
  m.uMoonDirection = u("uMoonDirection");
  m.uMoonColor = u("uMoonColor");
  m.uRimColor = u("uRimColor");
  m.uRimPower = u("uRimPower");
  return &m;
}

// Builds and uploads a shape the first time its kind and variant are asked for. The reference
// stays valid while other meshes are added, since a std::map does not move its entries.
GpuMesh& Renderer::Gpu::Mesh(MeshKind kind, int variant) {
  auto key = std::make_pair(static_cast<int>(kind), variant);
  auto found = meshes.find(key);
  if (found != meshes.end()) return found->second;
  GpuMesh& m = meshes[key];
  MeshData data = MakeMesh(kind, variant);
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vertices);
  glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, normal)));
  glGenBuffers(1, &m.indices);
  // The vertex array records this binding, so it must be bound at this point, and draws need only
  // the vertex array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
               data.indices.data(), GL_STATIC_DRAW);
  m.indexCount = static_cast<GLsizei>(data.indices.size());
  // Attributes 2 to 5 take the four columns of the instance's matrix and 6 its colour. Their
  // pointers are left to the draw, because they depend on where the batch starts in the shared
  // instance buffer.
  for (GLuint a = 2; a <= 6; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  return m;
}

// Needs the context that made the objects to be current. The names are not reset afterwards, so
// this is for the destructor alone.
void Renderer::Gpu::Release() {
  for (auto& [key, m] : meshes) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vertices);
    glDeleteBuffers(1, &m.indices);
  }
  meshes.clear();
  GLuint buffers[] = {instanceBuffer, shadowQuad, shadowInstances, uiBuffer};
  glDeleteBuffers(4, buffers);
  GLuint arrays[] = {shadowVao, uiVao};
  glDeleteVertexArrays(2, arrays);
  if (atlasTexture) glDeleteTextures(1, &atlasTexture);
  for (MeshProgram& m : meshPrograms)
    if (m.program) glDeleteProgram(m.program);
  for (GLuint p : {shadowProgram, uiProgram})
    if (p) glDeleteProgram(p);
}

Renderer::Renderer() = default;

Renderer::~Renderer() {
  if (_gpu) _gpu->Release();  // names never made are 0, which GL ignores
}

void Renderer::Render(Engine& engine, int width, int height) {
  // Cleared first, so a call that returns early reports zeros and not the previous frame's counts.
  _last = {};
  if (width <= 0 || height <= 0) return;
  if (!_gpu) {
    _gpu = std::make_unique<Gpu>();
    // The outcome is kept, so a failed setup is not tried and logged again every frame.
    _gpu->failed = !_gpu->Init();
  }
  Gpu& g = *_gpu;
  if (g.failed) return;

  // ---- world
  WorldFrame& f = g.frame;
  BuildWorldFrame(engine, static_cast<float>(width) / static_cast<float>(height), f);
  glViewport(0, 0, width, height);
  // The scissor box and the depth mask limit glClear too; left over from earlier drawing, they
  // would leave parts of the old picture or depth behind.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(f.clearColor.x, f.clearColor.y, f.clearColor.z, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  _last.culled = f.culled;
  // A null program can also mean there is nothing to draw, so the next line tests failed to tell
  // the two apart.
  const MeshProgram* mesh = f.hasCamera && !f.batches.empty() ? g.MeshProgramFor(static_cast<int>(f.lights.size())) : nullptr;
  if (g.failed) return;
  if (mesh) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Meshes wind counter-clockwise seen from outside in the world's left-handed axes; the camera's
    // view flips z into GL's right-handed view space, which mirrors them to clockwise on screen.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glUseProgram(mesh->program);
    glUniformMatrix4fv(mesh->uViewProjection, 1, GL_FALSE, f.viewProjection.m.data());
    glUniform3f(mesh->uAmbient, f.ambient.x, f.ambient.y, f.ambient.z);
    glUniform3f(mesh->uCameraPosition, f.cameraPosition.x, f.cameraPosition.y, f.cameraPosition.z);
    glUniform3f(mesh->uMoonDirection, f.moonDirection.x, f.moonDirection.y, f.moonDirection.z);
    glUniform3f(mesh->uMoonColor, f.moonColor.x, f.moonColor.y, f.moonColor.z);
    glUniform3f(mesh->uRimColor, f.rimColor.x, f.rimColor.y, f.rimColor.z);
    glUniform1f(mesh->uRimPower, f.rimPower);
    // Four floats per light, position then range, and three per colour: the range of light 1 is at
    // index 7 and its colour starts at index 3.
    float positions[kMaxLights * 4] = {}, colours[kMaxLights * 3] = {};
    for (std::size_t i = 0; i < f.lights.size(); ++i) {
      const LightData& l = f.lights[i];
      positions[i * 4 + 0] = l.position.x;
      positions[i * 4 + 1] = l.position.y;
      positions[i * 4 + 2] = l.position.z;
      positions[i * 4 + 3] = l.range;
      colours[i * 3 + 0] = l.color.x;
      colours[i * 3 + 1] = l.color.y;
      colours[i * 3 + 2] = l.color.z;
    }
    // The program for zero lights has no light values to fill, so the upload is skipped.
    if (!f.lights.empty()) {
      glUniform4fv(mesh->uLightPositionRange, static_cast<GLsizei>(f.lights.size()), positions);
      glUniform3fv(mesh->uLightColor, static_cast<GLsizei>(f.lights.size()), colours);
    }
    glBindBuffer(GL_ARRAY_BUFFER, g.instanceBuffer);
    // The instances of all batches go up in one upload, and each draw then picks its own stretch
    // by offset.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.instances.size() * sizeof(InstanceData)),
                 f.instances.data(), GL_STREAM_DRAW);
    static const Material kDefault;
    auto materialOf = [](const Batch& b) -> const Material& { return b.material ? *b.material : kDefault; };
    // Null is a real value here, meaning the default material, so another address stands for
    // "nothing set yet". It is only compared, never followed.
    const Material* current = reinterpret_cast<const Material*>(1);  // nothing set yet
    bool silhouetteSet = false;
    auto draw = [&](const Batch& b, bool asSilhouette) {
      GpuMesh& m = g.Mesh(b.mesh, b.variant);
      glBindVertexArray(m.vao);
      glBindBuffer(GL_ARRAY_BUFFER, g.instanceBuffer);
      // OpenGL 3.3 has no instanced draw that starts at a given instance, so the batch's start
      // goes into the attribute pointers. For a first of 10 they begin ten InstanceData further
      // on, with each matrix column 16 bytes after the last.
      std::size_t base = static_cast<std::size_t>(b.first) * sizeof(InstanceData);
      for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData), Offset(base + c * 4 * sizeof(float)));
      glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                            Offset(base + offsetof(InstanceData, color)));
      const Material& mat = materialOf(b);
      // Material uniforms are sent only when the material or the kind of pass changes, so
      // neighbouring batches of one material share them.
      if (b.material != current || asSilhouette != silhouetteSet) {
        current = b.material;
        silhouetteSet = asSilhouette;
        glUniform3f(mesh->uEmissive, mat.emissive.x, mat.emissive.y, mat.emissive.z);
        glUniform1f(mesh->uLit, mat.lit ? 1.f : 0.f);
        glUniform1f(mesh->uHighlight, mat.highlight);
        glUniform3f(mesh->uHighlightColor, mat.highlightColor.x, mat.highlightColor.y, mat.highlightColor.z);
        // A silhouette is the flash at full strength: one flat colour.
        const Vec3 flash = asSilhouette ? mat.silhouetteColor : mat.flashColor;
        glUniform1f(mesh->uHitFlash, asSilhouette ? 1.f : mat.hitFlash);
        glUniform3f(mesh->uFlashColor, flash.x, flash.y, flash.z);
      }
      if (asSilhouette) glBlendColor(0, 0, 0, mat.silhouette);
      glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(b.count));
      ++_last.drawCalls;
      // A silhouette batch is drawn twice, so its instances are counted only in the normal pass,
      // while both passes count as draw calls.
      if (!asSilhouette) _last.instances += static_cast<int>(b.count);
    };
    bool anySilhouette = false;
    // Batches with a silhouette wait until all others are in the depth buffer. Drawn earlier, they
    // would find no world in front of them to show through.
    for (const Batch& b : f.batches) {
      if (materialOf(b).silhouette > 0) anySilhouette = true;
      else draw(b, false);
    }
    if (anySilhouette) {
      // Where the world already stands in front: the flat shape, blended, leaving the depth as it is.
      glDepthFunc(GL_GREATER);
      glDepthMask(GL_FALSE);
      glEnable(GL_BLEND);
      // The constant alpha is the material's silhouette value: 0.25 mixes a quarter of the flat
      // colour with three quarters of what is on screen.
      glBlendFunc(GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA);
      for (const Batch& b : f.batches)
        if (materialOf(b).silhouette > 0) draw(b, true);
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
      glDepthFunc(GL_LESS);
      // The normal pass comes last. Had these shapes already written their depth, their own nearer
      // parts would count as standing in front and be tinted.
      for (const Batch& b : f.batches)
        if (materialOf(b).silhouette > 0) draw(b, false);
    }
    _last.batches = static_cast<int>(f.batches.size());
    _last.lights = static_cast<int>(f.lights.size());
  }
  if (f.hasCamera && !f.shadows.empty() && f.shadowStrength > 0) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Shadows test against the world's depth but do not write it, so overlapping discs do not hide
    // each other.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The shader's own colour is dropped and only its alpha counts: an alpha of 0.6 leaves 0.4 of
    // the ground's colour, and overlapping discs multiply.
    glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);  // darkens what is there
    glUseProgram(g.shadowProgram);
    glUniformMatrix4fv(g.uShadowViewProjection, 1, GL_FALSE, f.viewProjection.m.data());
    glUniform1f(g.uShadowStrength, f.shadowStrength);
    glBindVertexArray(g.shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.shadowInstances);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.shadows.size() * sizeof(ShadowInstance)),
                 f.shadows.data(), GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(f.shadows.size()));
    ++_last.drawCalls;
    _last.shadows = static_cast<int>(f.shadows.size());
    glDepthMask(GL_TRUE);
  }

  // ---- UI
  RenderSettings* settings = RenderSettings::Active(engine);
  const Font* font = settings ? settings->font.Get() : nullptr;
  // The first test matters when there is no font: atlasFont starts null and would match, leaving
  // no atlas for the UI to use.
  if (!g.atlas || g.atlasFont != font) {
    g.atlas = std::make_unique<GlyphAtlas>(font);
    g.atlas->SetSpriteFolder(engine.Assets().Root().string());
    g.atlasFont = font;
  }
  ui::Vec2 screen = engine.Extension<ui::UiRoot>().ScreenSize();
  // Without a usable UI size, one UI unit is one output pixel; this also keeps the division below
  // from dividing by zero.
  if (screen.x <= 0 || screen.y <= 0) screen = {static_cast<float>(width), static_cast<float>(height)};
  // Output pixels per UI unit: an output 1080 high over a screen 540 high gives 2.
  float outputScale = static_cast<float>(height) / screen.y;
  g.ui.Build(engine, *g.atlas, outputScale);
  const auto& vertices = g.ui.Vertices();
  if (!vertices.empty()) {
    glBindTexture(GL_TEXTURE_2D, g.atlasTexture);
    // Tested after Build, which works on the atlas, so changes made for this frame are uploaded
    // before the draw. An unchanged atlas costs no upload.
    if (g.atlas->Dirty()) {
      // Rows of one-byte texels need not be a multiple of GL's default alignment of 4.
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GlyphAtlas::kWidth, GlyphAtlas::kHeight, GL_RED, GL_UNSIGNED_BYTE,
                      g.atlas->Pixels().data());
      g.atlas->ClearDirty();
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5
    // = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(g.uiProgram);
    glUniform2f(g.uScreen, screen.x, screen.y);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(g.uAtlas, 0);
    glBindVertexArray(g.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.uiBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    ++_last.drawCalls;
    _last.uiVertices = static_cast<int>(vertices.size());
  }
  // Unbound so that later GL calls cannot change the UI's vertex array by accident.
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

}  // namespace engine::render
