/*
 * Lays out UI rectangles by recursion up the hierarchy: LayoutRect places an object in its
 * parent's rect, obtained by the same call, until a root canvas supplies the screen size in canvas
 * units. Nothing is cached here, so a query walks the ancestors again. Screen rects are those
 * results multiplied by the root canvas's scale.
 */
#include "platform/ui/rect_transform.h"

#include "platform/content/field_reader.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_fields.h"
#include "platform/ui/ui_root.h"

namespace engine::ui {
namespace {

struct Placement {
  Rect rect;
  Vec2 pivotPoint;
};

// On one axis with parent 0..100, anchors 0 and 1, pivot 0.5, sizeDelta -20 and anchoredPosition
// 5, the size is 80, the pivot point 55 and the rect 15..95.
Placement Place(const RectTransform& rt, const Rect& parent) {
  Vec2 boxMin = parent.min + Scale(parent.size, rt.anchorMin);
  Vec2 boxMax = parent.min + Scale(parent.size, rt.anchorMax);
  Vec2 boxSize = boxMax - boxMin;
  Vec2 size = boxSize + rt.sizeDelta;
  Vec2 pivotPoint = boxMin + Scale(boxSize, rt.pivot) + rt.anchoredPosition;
  return {{pivotPoint - Scale(size, rt.pivot), size}, pivotPoint};
}

Rect ParentRect(const SceneObject& object) {
  const Transform* parent = object.GetTransform().Parent();
  return parent ? LayoutRect(parent->Object()) : Rect{};
}

}  // namespace

const Canvas* CanvasOf(const SceneObject& object) { return object.GetComponentInParent<Canvas>(); }

Rect LayoutRect(const SceneObject& object) {
  if (const auto* canvas = object.GetComponent<Canvas>(); canvas && canvas->IsRoot()) {
    float scale = canvas->ScaleFactor();
    // A scale of 0, from an unusable screen or reference size, gives an empty rect instead of a
    // division by zero.
    return {{}, scale > 0 ? canvas->GetEngine().Extension<UiRoot>().ScreenSize() / scale : Vec2{}};
  }
  if (!CanvasOf(object)) return {};
  if (const auto* rt = object.GetComponent<RectTransform>()) return Place(*rt, ParentRect(object)).rect;
  return ParentRect(object);
}

Rect ScreenRectOf(const SceneObject& object) {
  const Canvas* canvas = CanvasOf(object);
  return canvas ? LayoutRect(object).Scaled(canvas->ScaleFactor()) : Rect{};
}

Rect RectTransform::CanvasRect() const { return LayoutRect(Owner()); }
Rect RectTransform::ScreenRect() const { return ScreenRectOf(Owner()); }

Vec2 RectTransform::PivotPoint() const {
  const Canvas* canvas = Owner().GetComponent<Canvas>();
  // A root canvas's rect comes from the screen, not its anchors, so its pivot point is taken from
  // the finished rect.
  if ((canvas && canvas->IsRoot()) || !CanvasOf(Owner())) {
    Rect r = CanvasRect();
    return r.min + Scale(r.size, pivot);
  }
  return Place(*this, ParentRect(Owner())).pivotPoint;
}

void RectTransform::SetPointAnchor(Vec2 anchor, Vec2 size, Vec2 position) {
  anchorMin = anchorMax = anchor;
  sizeDelta = size;
  anchoredPosition = position;
}

void RectTransform::SetStretch(Vec2 insetMin, Vec2 insetMax) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  // With pivot p the rect is [box.min + pos - size*p ...]; choose pos and delta for the insets.
  sizeDelta = Vec2{} - insetMin - insetMax;
  // Uses the current pivot, so set that first. Insets 10 and 30 with pivot 0.5 give delta -40 and
  // position -10; in a parent 100 wide the rect is 10..70.
  anchoredPosition = insetMin + Scale(sizeDelta, pivot);
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, Vec2& local) {
  const Canvas* canvas = CanvasOf(rect.Owner());
  if (!canvas) return false;
  float scale = canvas->ScaleFactor();
  if (!(scale > 0)) return false;
  // Written only on success; pixel 300 at scale 2 with the pivot point at 100 gives 50.
  local = screenPoint / scale - rect.PivotPoint();
  return true;
}

void RectTransform::ReadFields(content::FieldReader& reader) {
  ReadVec2(reader, "anchorMin", anchorMin);
  ReadVec2(reader, "anchorMax", anchorMax);
  ReadVec2(reader, "pivot", pivot);
  ReadVec2(reader, "anchoredPosition", anchoredPosition);
  ReadVec2(reader, "sizeDelta", sizeDelta);
}

}  // namespace engine::ui
