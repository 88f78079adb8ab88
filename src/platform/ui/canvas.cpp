/*
 * Computes the scale from canvas units to screen pixels and decides whether a canvas accepts
 * touches. ScaleFactor finds the outermost canvas first and feeds its settings and UiRoot's screen
 * size into CanvasScaleFactor, so nested canvases share one scale. Enabling, disabling and
 * destroying report to UiRoot.
 */
#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/content/field_reader.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_fields.h"
#include "platform/ui/ui_root.h"

namespace engine::ui {

float CanvasScaleFactor(Vec2 screen, Vec2 reference, float match) {
  // The negated test makes NaN fail too; LayoutRect checks for the 0 before dividing.
  if (!(screen.x > 0 && screen.y > 0 && reference.x > 0 && reference.y > 0)) return 0;
  // Blending in log space keeps the result symmetric: 2x wider and 2x shorter gives 1 at 0.5.
  float logWidth = std::log2(screen.x / reference.x);
  float logHeight = std::log2(screen.y / reference.y);
  // A 1080x960 screen against 540x960 has logs 1 and 0: match 0 gives 2, match 1 gives 1, match
  // 0.5 about 1.41.
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

// The walk doesn't stop at the first canvas found: a later hit is further out and replaces the
// last, disabled or not.
const Canvas& Canvas::RootCanvas() const {
  const Canvas* root = this;
  for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
    if (const auto* c = t->Object().GetComponent<Canvas>()) root = c;
  return *root;
}

float Canvas::ScaleFactor() const {
  const Canvas& root = RootCanvas();
  return CanvasScaleFactor(GetEngine().Extension<UiRoot>().ScreenSize(), root.referenceResolution,
                           root.matchWidthOrHeight);
}

Rect Canvas::CanvasRect() const { return LayoutRect(Owner()); }

bool Canvas::TakesTouches() const {
  for (const Transform* t = &GetTransform(); t; t = t->Parent())
    if (const auto* c = t->Object().GetComponent<Canvas>())
      if (!c->IsActiveAndEnabled() || !c->raycasterEnabled) return false;
  return true;
}

void Canvas::OnEnable() { GetEngine().Extension<UiRoot>().Add(*this); }
void Canvas::OnDisable() { GetEngine().Extension<UiRoot>().Remove(*this); }
void Canvas::OnDestroy() { GetEngine().Extension<UiRoot>().Remove(*this); }

void Canvas::ReadFields(content::FieldReader& reader) {
  ReadVec2(reader, "referenceResolution", referenceResolution);
  if (!(referenceResolution.x > 0 && referenceResolution.y > 0))
    reader.Fail("referenceResolution", "expected a width and height above 0");
  ReadFloatIn(reader, "matchWidthOrHeight", matchWidthOrHeight, 0, 1);
  reader.Int("sortingOrder", sortingOrder);
  reader.Bool("raycasterEnabled", raycasterEnabled);
  bool enabled = Enabled();
  reader.Bool("enabled", enabled);
  SetEnabled(enabled);
}

}  // namespace engine::ui
