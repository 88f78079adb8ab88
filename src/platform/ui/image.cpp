/*
 * Keeps an image's fill amount in range and cuts its screen rect down to the filled part.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

#include "platform/content/field_reader.h"

namespace engine::ui {

// NaN needs its own case because std::clamp would return it unchanged.
void Image::SetFillAmount(float amount) { _fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

Rect Image::FilledScreenRect() const {
  Rect r = ScreenRect();
  if (fillMethod == FillMethod::Radial360) return r;
  float& length = fillMethod == FillMethod::Horizontal ? r.size.x : r.size.y;
  float& start = fillMethod == FillMethod::Horizontal ? r.min.x : r.min.y;
  float filled = length * _fillAmount;
  // Must run before length is overwritten: with min 10, length 200 and fill 0.25, start becomes
  // 160 and length 50.
  if (fillOrigin == 1) start += length - filled;
  length = filled;
  return r;
}

void Image::ReadFields(content::FieldReader& reader) {
  Graphic::ReadFields(reader);
  reader.String("sprite", sprite);
  reader.Enum("fillMethod", fillMethod, kFillMethodCount);
  reader.Int("fillOrigin", fillOrigin);
  if (fillOrigin < 0 || fillOrigin > 1) reader.Fail("fillOrigin", "expected 0 (left/bottom) or 1 (right/top)");
  // Read into a local so that loaded values pass through the clamp too.
  float amount = _fillAmount;
  reader.Float("fillAmount", amount);
  SetFillAmount(amount);
}

}  // namespace engine::ui
