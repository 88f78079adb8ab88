#pragma once
// UI built in code for the UI tests: an engine on a throw-away assets folder, a screen size, and
// helpers that make canvases and elements placed by their rect in canvas units.
#include <memory>
#include <string>

#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_root.h"
#include "support/temp_assets.h"

namespace uitest {

using namespace engine;
using namespace engine::ui;

class UiScene {
 public:
  explicit UiScene(Vec2 screen = {540, 960}) : engine(std::make_unique<Engine>(EngineConfig{assets.Root(), 1})) {
    Root().SetScreenSize(screen);
  }

  [[nodiscard]] UiRoot& Root() { return engine->Extension<UiRoot>(); }

  Canvas& MakeCanvas(const std::string& name, int sortingOrder = 0) {
    SceneObject& o = engine->CreateObject(name);
    o.AddComponent<RectTransform>();
    auto& canvas = o.AddComponent<Canvas>();
    canvas.sortingOrder = sortingOrder;
    return canvas;
  }

  // An element under `parent` whose rect, relative to the parent's bottom-left, is `rect`.
  SceneObject& Element(const std::string& name, SceneObject& parent, Rect rect) {
    SceneObject& o = engine->CreateObject(name);
    o.GetTransform().SetParent(&parent.GetTransform(), false);
    auto& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.anchoredPosition = rect.min;
    rt.sizeDelta = rect.size;
    return o;
  }
  Image& ImageAt(const std::string& name, SceneObject& parent, Rect rect) {
    return Element(name, parent, rect).AddComponent<Image>();
  }
  // A button with an image to hit; its presses and clicks are counted.
  Button& ButtonAt(const std::string& name, SceneObject& parent, Rect rect, int& downs, int& clicks) {
    SceneObject& o = Element(name, parent, rect);
    o.AddComponent<Image>();
    auto& button = o.AddComponent<Button>();
    button.onPointerDown.push_back([&downs] { ++downs; });
    button.onClick.push_back([&clicks] { ++clicks; });
    return button;
  }

  // The name of the object of the graphic hit at a screen point, or "" for none.
  std::string HitName(Vec2 screen) {
    Graphic* hit = Root().Raycast(screen);
    return hit ? hit->Owner().Name() : std::string();
  }

  testsupport::TempAssets assets;
  std::unique_ptr<Engine> engine;
};

}  // namespace uitest
