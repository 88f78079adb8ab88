#pragma once
// A sprite by name (drawn later by the renderer) or, with no sprite, a plain colour rect.
// fillAmount (clamped to 0..1, 1 = whole) shows part of it: horizontal and vertical fills grow
// from fillOrigin (0: left/bottom, 1: right/top); radial360 sweeps fillAmount * 360 degrees.
// Hit testing uses the whole rect whatever the fill, so a half-empty bar is still one target.
#include <string>

#include "platform/ui/graphic.h"

namespace engine::ui {

enum class FillMethod { Horizontal, Vertical, Radial360 };
inline constexpr int kFillMethodCount = 3;

class Image : public Graphic {
 public:
  std::string sprite;  // empty: plain colour
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;

  [[nodiscard]] float FillAmount() const { return _fillAmount; }
  void SetFillAmount(float amount);
  // The filled part of the screen rect for horizontal and vertical fills; the whole rect for radial.
  [[nodiscard]] Rect FilledScreenRect() const;
  [[nodiscard]] float FillSweepDegrees() const { return _fillAmount * 360.0f; }

  void ReadFields(content::FieldReader& reader) override;

 private:
  float _fillAmount = 1;
};

}  // namespace engine::ui
