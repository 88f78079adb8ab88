#pragma once
// A scene built in code for the renderer's tests: an engine on a throw-away assets folder that
// holds the UI font and a few materials, a camera looking down at the origin, and helpers that
// place shapes, lights and UI. Frames are drawn into an offscreen context when GL is there.
#include <memory>
#include <string>

#include "platform/camera/camera.h"
#include "platform/render/font.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/render_check.h"
#include "platform/render/render_content.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_root.h"
#include "support/temp_assets.h"

namespace rendertest {

using namespace engine;
using namespace engine::render;

inline constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class RenderScene {
 public:
  explicit RenderScene(ui::Vec2 screen = {540, 960}) {
    assets.Write("fonts/ui.json", std::string(R"({"type": "Font", "file": ")") + kFontFile + "\"}");
    assets.Write("materials/plain.json", R"({"type": "Material"})");
    assets.Write("materials/flash.json", R"({"type": "Material", "hitFlash": 1, "flashColor": [1, 1, 1]})");
    assets.Write("materials/unlit.json", R"({"type": "Material", "lit": false})");
    engine = std::make_unique<Engine>(EngineConfig{assets.Root(), 1});
    RegisterRenderContent(engine->Registry());
    engine->Extension<ui::UiRoot>().SetScreenSize(screen);
  }

  Material& LoadMaterial(const std::string& name) {
    return engine->Assets().Load<Material>("materials/" + name + ".json");
  }
  Font& LoadFont() { return engine->Assets().Load<Font>("fonts/ui.json"); }

  // A camera at `position` looking at `target`.
  camera::Camera& MakeCamera(Vec3 position = {0, 10, -10}, Vec3 target = {0, 0, 0}) {
    SceneObject& o = engine->CreateObject("camera");
    o.GetTransform().SetLocalPosition(position);
    o.GetTransform().SetLocalRotation(Quat::LookRotation(target - position));
    return o.AddComponent<camera::Camera>();
  }
  RenderSettings& MakeSettings(Vec3 ambient = {0.02f, 0.02f, 0.02f}, bool withFont = true) {
    SceneObject& o = engine->CreateObject("settings");
    auto& s = o.AddComponent<RenderSettings>();
    s.ambientColor = ambient;
    if (withFont) s.font = &LoadFont();
    return s;
  }
  MeshRenderer& MakeShape(const std::string& name, MeshKind kind, Vec3 position, Vec3 size, Vec3 color = Vec3::One(),
                          Material* material = nullptr) {
    SceneObject& o = engine->CreateObject(name);
    o.GetTransform().SetLocalPosition(position);
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = kind;
    r.size = size;
    r.color = color;
    r.material = material;
    return r;
  }
  // A 40 x 40 ground whose top is at y = 0.
  MeshRenderer& MakeGround(Vec3 color = {0.5f, 0.5f, 0.5f}) {
    return MakeShape("ground", MeshKind::Box, {0, -0.5f, 0}, {40, 1, 40}, color);
  }
  Light& MakeLight(Vec3 position, float range, float intensity = 1, Vec3 color = Vec3::One()) {
    SceneObject& o = engine->CreateObject("light");
    o.GetTransform().SetLocalPosition(position);
    auto& l = o.AddComponent<Light>();
    l.range = range;
    l.intensity = intensity;
    l.color = color;
    return l;
  }
  // A root canvas with the 540 x 960 reference.
  SceneObject& MakeCanvas() {
    SceneObject& o = engine->CreateObject("canvas");
    o.AddComponent<ui::RectTransform>();
    o.AddComponent<ui::Canvas>();
    return o;
  }
  // An element whose rect relative to its parent's bottom-left is `rect`.
  SceneObject& Element(const std::string& name, SceneObject& parent, ui::Rect rect) {
    SceneObject& o = engine->CreateObject(name);
    o.GetTransform().SetParent(&parent.GetTransform(), false);
    auto& rt = o.AddComponent<ui::RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.anchoredPosition = rect.min;
    rt.sizeDelta = rect.size;
    return o;
  }

  testsupport::TempAssets assets;
  std::unique_ptr<Engine> engine;
};

// An offscreen context and a renderer for one scene; tests skip (saying why) without GL.
class Frame {
 public:
  Frame(RenderScene& scene, int width, int height)
      : _scene(scene), context(width, height), _width(width), _height(height) {}

  testsupport::Image Render() {
    if (!renderer) renderer = std::make_unique<Renderer>();
    context.MakeCurrent();
    renderer->Render(*_scene.engine, _width, _height);
    return {_width, _height, context.ReadPixels()};
  }

  RenderScene& _scene;
  OffscreenContext context;
  std::unique_ptr<Renderer> renderer;
  int _width, _height;
};

#define RENDERTEST_REQUIRE_GL(frame) \
  if (!(frame).context.ok) GTEST_SKIP() << "no offscreen GL context: " << (frame).context.error

}  // namespace rendertest
