/*
 * Keeps a health value within its maximum and lets an optional bar follow it. SetCurrentHealth
 * stores the number first, so it holds even without a bar, then drives three separate tweens:
 * slider value, opacity and the pulse at zero. UpdateBarVisibility and StartZeroHealthPulse count
 * on the bar being present, since SetCurrentHealth returns early without one.
 */
#include "defence/health/health.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/scene/component.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_runner.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/slider.h"

namespace mh {

namespace {

engine::tween::TweenRunner& RunnerOf(const engine::Component& component) {
  return component.GetEngine().Extension<engine::tween::TweenRunner>();
}

}  // namespace

Health::Health(float maxHealth, engine::ui::Slider* slider, bool hideHealthBarOnFull, bool animateOnZeroHealth)
    : _health(maxHealth),
      _hideHealthBarOnFull(hideHealthBarOnFull),
      _animateOnZeroHealth(animateOnZeroHealth),
      MaxHealth(maxHealth),
      HealthBar(slider) {
  // The scale must be known before SetCurrentHealth, which with a maximum of 0 can start the pulse
  // at once.
  if (slider != nullptr) _healthBarScale = slider->Owner().GetTransform().LocalScale();
  SetCurrentHealth(maxHealth);
}

// The limit is the smallest positive float, so just an exact match counts as full; clamping to
// MaxHealth makes full health exact.
bool Health::IsMaxHealth() const { return std::fabs(_health - MaxHealth) < std::numeric_limits<float>::denorm_min(); }

void Health::SetCurrentHealth(float value) {
  if (!(value > 0)) value = 0;  // NaN counts as none left
  _health = std::min(value, MaxHealth);

  engine::ui::Slider* bar = HealthBar.Get();
  if (bar == nullptr) return;

  // The slider clamps a fraction above 1 itself; an empty maximum shows an empty bar.
  const float fraction = MaxHealth > 0 ? value / MaxHealth : 0.f;
  // The old move is ended first, so that two tweens do not write the slider at once; the new one
  // reads its start from the slider.
  _valueTween.Kill();
  engine::Ref<engine::ui::Slider> slider(bar);
  _valueTween = RunnerOf(*bar)
                    .To([slider] { return slider ? slider->Value() : 0.f; },
                        [slider](float v) {
                          if (slider) slider->SetValue(v);
                        },
                        fraction, kBarAnimationDuration)
                    .SetOwner(bar);

  if (_hideHealthBarOnFull) UpdateBarVisibility();
  if (_animateOnZeroHealth) {
    if (_health <= 0)
      StartZeroHealthPulse();
    else
      StopZeroHealthPulse();
  }
}

void Health::UpdateBarVisibility() {
  engine::ui::Slider* bar = HealthBar.Get();
  engine::ui::CanvasGroup* group = bar->Owner().GetComponent<engine::ui::CanvasGroup>();
  if (group == nullptr) {
    bar->Owner().SetActive(!IsMaxHealth());
    return;
  }
  const float alpha = IsMaxHealth() ? 0.f : 1.f;
  if (alpha == _prevAlpha) return;
  _prevAlpha = alpha;
  _alphaTween.Kill(true);
  engine::Ref<engine::ui::CanvasGroup> fade(group);
  // Fades run between the two extremes: hiding goes from 1 to 0 and showing from 0 to 1, whatever
  // the opacity was.
  _alphaTween = RunnerOf(*group)
                    .To([fade] { return fade ? fade->alpha : 0.f; },
                        [fade](float a) {
                          if (fade) fade->alpha = a;
                        },
                        alpha, kBarAnimationDuration)
                    .From(1.f - alpha)
                    .SetOwner(group);
}

void Health::StartZeroHealthPulse() {
  _zeroHealthTween.Kill(true);
  engine::ui::Slider* bar = HealthBar.Get();
  engine::Transform& transform = bar->Owner().GetTransform();
  engine::tween::TweenRunner& runner = RunnerOf(*bar);
  const engine::Vec3 rest = _healthBarScale;
  // A resting scale of 1 swells to 1.1 and returns, 0.2 s each way, so a beat takes 0.4 s and
  // repeats without end.
  const engine::Vec3 grown = rest + engine::Vec3{kZeroHealthPulse, kZeroHealthPulse, kZeroHealthPulse};
  engine::tween::Sequence pulse = runner.CreateSequence();
  pulse.Append(engine::tween::ScaleTo(runner, transform, grown, kBarAnimationDuration).From(rest));
  pulse.Append(engine::tween::ScaleTo(runner, transform, rest, kBarAnimationDuration).From(grown));
  engine::Ref<engine::ui::Slider> slider(bar);
  pulse.SetLoops(-1).SetOwner(bar).OnComplete([slider, rest] {
    if (slider) slider->Owner().GetTransform().SetLocalScale(rest);
  });
  _zeroHealthTween = pulse;
}

void Health::StopZeroHealthPulse() {
  if (!_zeroHealthTween.IsPlaying()) return;
  _zeroHealthTween.Kill(true);
  // A pulse stopped midway would leave the bar enlarged, so the resting scale is put back here.
  if (engine::ui::Slider* bar = HealthBar.Get()) bar->Owner().GetTransform().SetLocalScale(_healthBarScale);
}

}  // namespace mh
