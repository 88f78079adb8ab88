/*
 * Passes text, sprite and tint to the UI objects named in content; a setter whose object is absent
 * does nothing. The text on screen is the only record of the last value, so a caller may send the
 * same amount repeatedly without cost.
 */
#include "screens/hud/simple_counter.h"

#include "platform/content/field_reader.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_runner.h"

namespace mh {

void SimpleCounter::ReadFields(engine::content::FieldReader& reader) {
  reader.Reference("_counterText", _counterText);
  reader.Reference("_resourceIcon", _resourceIcon);
}

void SimpleCounter::SetCounter(const std::string& value) {
  engine::ui::Text* text = _counterText.Get();
  if (!text || text->text == value) return;
  text->text = value;
  // Two shakes running together would both write the text's scale, so the old one ends before the
  // handle is overwritten.
  if (_shakeTween.IsActive()) _shakeTween.Kill(true);
  const float s = kShakeStrength;
  _shakeTween = engine::tween::ShakeScale(GetEngine().Extension<engine::tween::TweenRunner>(), text->GetTransform(),
                                          {s, s, s}, kShakeDuration, kShakeVibrato, kShakeRandomness)
                    .SetEase(engine::tween::Ease::InOutBounce);
}

void SimpleCounter::SetIcon(const std::string& icon) {
  if (engine::ui::Image* image = _resourceIcon.Get()) image->sprite = icon;
}

void SimpleCounter::SetIconColor(engine::ui::Color color) {
  if (engine::ui::Image* image = _resourceIcon.Get()) image->color = color;
}

// Acts on the owner object, so the icon and text keep their own active flags.
void SimpleCounter::Toggle(bool value) { Owner().SetActive(value); }

}  // namespace mh
