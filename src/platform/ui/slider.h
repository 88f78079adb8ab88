#pragma once
// A value between minValue and maxValue, shown by an optional fill image.
// - The value is always clamped into [minValue, maxValue] (rounded with wholeNumbers); the
//   normalised value is its place in that range, 0 when the range is empty.
// - Setting a different value sets the fill image's fillAmount to the normalised value and calls
//   onValueChanged; the fill also follows when the slider is enabled (after content references
//   are resolved).
// Dragging the slider with the pointer is not handled here.
#include <functional>
#include <vector>

#include "platform/core/object.h"
#include "platform/scene/component.h"

namespace engine::ui {

class Image;

class Slider : public Component {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  Ref<Image> fillImage;
  std::vector<std::function<void(float)>> onValueChanged;

  [[nodiscard]] float Value() const;
  void SetValue(float value);
  [[nodiscard]] float NormalizedValue() const;
  void SetNormalizedValue(float normalized);

  void ReadFields(content::FieldReader& reader) override;

 protected:
  void OnEnable() override { UpdateFill(); }

 private:
  [[nodiscard]] float Clamped(float value) const;
  void UpdateFill() const;
  float _value = 0;
};

}  // namespace engine::ui
