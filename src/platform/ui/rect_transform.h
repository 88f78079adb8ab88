#pragma once
// The 2D layout of a UI element, kept beside its scene Transform; the hierarchy is the scene
// hierarchy and sibling order is draw order (later siblings are drawn on top and hit first).
// Layout, in the units of the canvas, with the parent's rect P:
//   anchor box  = from P.min + P.size * anchorMin to P.min + P.size * anchorMax
//   size        = anchor box size + sizeDelta
//   pivot point = anchor box min + anchor box size * pivot + anchoredPosition
//   rect        = size placed so that `pivot` (0..1 of the rect) sits on the pivot point.
// So point anchors (min == max) give a fixed size, stretched anchors grow with the parent and
// sizeDelta is then what is added to (or, negative, cut from) the anchored box.
// - A root canvas's object always has the canvas rect; an object without a RectTransform takes
//   its parent's rect; an object under no canvas has an empty rect at 0.
// - Nothing is cached: each query walks up the parents, so every change is seen at once. The
//   scene Transform's position, rotation and scale take no part in UI layout.
#include "platform/scene/component.h"
#include "platform/scene/scene_fwd.h"
#include "platform/ui/rect.h"

namespace engine::ui {

class Canvas;

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};

  // The rect in canvas units (origin at the canvas's bottom-left).
  [[nodiscard]] Rect CanvasRect() const;
  // The rect in screen pixels (origin bottom-left, y up).
  [[nodiscard]] Rect ScreenRect() const;
  // The pivot point in canvas units.
  [[nodiscard]] Vec2 PivotPoint() const;

  // Anchors at one point with the given size: the usual fixed-size element.
  void SetPointAnchor(Vec2 anchor, Vec2 size, Vec2 position = {});
  // Stretched over the parent, inset by `inset` on each side (left/bottom = min, right/top = max).
  void SetStretch(Vec2 insetMin = {}, Vec2 insetMax = {});

  void ReadFields(content::FieldReader& reader) override;
};

// The rect of any object in its canvas's units, by the rules above.
[[nodiscard]] Rect LayoutRect(const SceneObject& object);
// The same in screen pixels.
[[nodiscard]] Rect ScreenRectOf(const SceneObject& object);
// The nearest canvas at or above an object, or null.
[[nodiscard]] const Canvas* CanvasOf(const SceneObject& object);

// A screen point (pixels, bottom-left origin) relative to the rect's pivot, in canvas units.
// False, with `local` untouched, when the rect is under no canvas.
[[nodiscard]] bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, Vec2& local);

}  // namespace engine::ui
