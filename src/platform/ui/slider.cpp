/*
 * Holds a number inside a range whose bounds are public and can change without notice, so reads
 * clamp the stored value again. Both setters end in SetValue, which stores, refreshes the fill and
 * then tells the listeners.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/content/field_reader.h"
#include "platform/ui/image.h"

namespace engine::ui {

float Slider::Clamped(float value) const {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  // std::clamp needs ordered bounds and lets NaN through, hence the min/max above and this
  // replacement.
  if (std::isnan(value)) value = lo;
  value = std::clamp(value, lo, hi);
  return wholeNumbers ? std::round(value) : value;
}

float Slider::Value() const { return Clamped(_value); }

void Slider::SetValue(float value) {
  float before = Value();
  _value = Clamped(value);
  UpdateFill();
  // The fill is already refreshed here, since the bounds may have moved even when the value did
  // not.
  if (_value == before) return;
  auto listeners = onValueChanged;  // a listener may change the list
  for (auto& listener : listeners)
    if (listener) listener(_value);
}

float Slider::NormalizedValue() const {
  if (maxValue == minValue) return 0;
  return (Value() - minValue) / (maxValue - minValue);
}

void Slider::SetNormalizedValue(float normalized) {
  SetValue(minValue + (maxValue - minValue) * std::clamp(normalized, 0.0f, 1.0f));
}

void Slider::UpdateFill() const {
  if (Image* fill = fillImage.Get()) fill->SetFillAmount(NormalizedValue());
}

void Slider::ReadFields(content::FieldReader& reader) {
  reader.Float("minValue", minValue);
  reader.Float("maxValue", maxValue);
  if (maxValue < minValue) reader.Fail("maxValue", "expected maxValue >= minValue");
  reader.Bool("wholeNumbers", wholeNumbers);
  // Read after the bounds and wholeNumbers, which the clamp uses. Listeners are not called.
  float value = _value;
  reader.Float("value", value);
  _value = Clamped(value);
  reader.Reference("fillImage", fillImage);
}

}  // namespace engine::ui
