#pragma once
// "SimpleCounter": one icon and one number of a HUD counter row.
// - SetCounter with the text already shown does nothing (no restarted shake); a new text is
//   written at once and the text's scale is shaken (0.2 s, strength 0.2, 5 vibrations, 90 degrees
//   of randomness, fading out, ease-in-out bounce); a running shake first jumps to its end.
// - Toggle shows or hides the counter's whole object.
#include <string>

#include "platform/tween/tween_handle.h"
#include "platform/ui/color.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/scene/component.h"

namespace mh {

class SimpleCounter : public engine::Component {
 public:
  static constexpr float kShakeDuration = 0.2f;
  static constexpr float kShakeStrength = 0.2f;
  static constexpr int kShakeVibrato = 5;
  static constexpr float kShakeRandomness = 90;

  void SetCounter(const std::string& value);
  void SetIcon(const std::string& icon);
  // The icon's tint (icons without a drawable sprite show as a plain rect of this colour).
  void SetIconColor(engine::ui::Color color);
  void Toggle(bool value);

  [[nodiscard]] engine::ui::Text* CounterText() const { return _counterText.Get(); }
  [[nodiscard]] engine::ui::Image* ResourceIcon() const { return _resourceIcon.Get(); }
  [[nodiscard]] bool IsShaking() const { return _shakeTween.IsActive(); }

  void ReadFields(engine::content::FieldReader& reader) override;

 private:
  engine::Ref<engine::ui::Text> _counterText;
  engine::Ref<engine::ui::Image> _resourceIcon;
  engine::tween::TweenHandle _shakeTween;
};

}  // namespace mh
