#pragma once
// The root of a piece of UI: its object's children (with RectTransforms) are laid out in the
// canvas's units, which are the reference resolution scaled to the screen.
// - Scale factor: the screen is compared with the reference resolution on both axes and the two
//   ratios are blended logarithmically by matchWidthOrHeight (0 follows the width, 1 the height),
//   so a canvas twice as wide and half as high as the reference keeps scale 1 at 0.5.
// - The canvas covers the whole screen: its rect is the screen size divided by the scale factor,
//   with its origin at the bottom-left of the screen.
// - A canvas under another canvas lays out like any element of its parent and takes the scale
//   and sorting order of the root canvas; its enabled and raycaster switches still apply.
// - Disabling the component hides the canvas and stops its touches; raycasterEnabled alone stops
//   only the touches. Higher sortingOrder is drawn above and hit first.
#include "platform/scene/component.h"
#include "platform/ui/rect.h"

namespace engine::ui {

class Canvas : public Component {
 public:
  Vec2 referenceResolution{540, 960};
  float matchWidthOrHeight = 0;  // 0..1
  int sortingOrder = 0;
  bool raycasterEnabled = true;

  // Screen pixels per canvas unit (of the root canvas).
  [[nodiscard]] float ScaleFactor() const;
  // The canvas in its own units; for a root canvas the whole screen, origin at 0.
  [[nodiscard]] Rect CanvasRect() const;
  // The outer-most canvas above (or this one).
  [[nodiscard]] const Canvas& RootCanvas() const;
  [[nodiscard]] bool IsRoot() const { return &RootCanvas() == this; }
  // Visible and taking touches: active, enabled, raycaster on, and so for every canvas above.
  [[nodiscard]] bool TakesTouches() const;

  void ReadFields(content::FieldReader& reader) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

// The scale factor of a reference resolution on a screen, blended by matchWidthOrHeight.
[[nodiscard]] float CanvasScaleFactor(Vec2 screen, Vec2 reference, float matchWidthOrHeight);

}  // namespace engine::ui
