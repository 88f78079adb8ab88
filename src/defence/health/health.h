#pragma once
// Health of anything that can be damaged: deposits, the gate, enemies and the player's light.
// - Every writer goes through SetCurrentHealth, which clamps to [0, MaxHealth] and makes the
//   optional health bar follow: the slider animates to the new fraction (0.2 s), the bar hides at
//   full health when asked to (its CanvasGroup fades, or without one its object is switched
//   off), and it pulses in scale while health is 0 when asked to.
// - A fade is started only when the target opacity changes (_prevAlpha), so repeated hits do not
//   restart it.
// - The animations never hold on to the component (pools move components): they capture the bar.
// - Requests: damage and healing add into the entity's ChangeHealthSignal (several senders in one
//   frame add up); HealthChangedSignal says health changed this frame.
#include "platform/core/object.h"
#include "platform/math/vec.h"
#include "platform/tween/tween_handle.h"

namespace engine::ui {
class Slider;
}

namespace mh {

struct Health {
  Health() = default;
  Health(float maxHealth, engine::ui::Slider* slider, bool hideHealthBarOnFull, bool animateOnZeroHealth);

  [[nodiscard]] float CurrentHealth() const { return _health; }
  // Health as a share of the maximum (0 for an empty maximum).
  [[nodiscard]] float Fraction() const { return MaxHealth > 0 ? _health / MaxHealth : 0.f; }
  void SetCurrentHealth(float value);
  [[nodiscard]] bool IsMaxHealth() const;

  float _health = 0;
  bool _hideHealthBarOnFull = false;
  engine::tween::TweenHandle _alphaTween;
  float _prevAlpha = 1;
  bool _animateOnZeroHealth = false;
  engine::tween::TweenHandle _zeroHealthTween;
  engine::tween::TweenHandle _valueTween;  // the slider's move to the latest value
  engine::Vec3 _healthBarScale{0, 0, 0};
  float MaxHealth = 0;
  engine::Ref<engine::ui::Slider> HealthBar;

  static constexpr float kBarAnimationDuration = 0.2f;
  static constexpr float kZeroHealthPulse = 0.1f;

 private:
  void UpdateBarVisibility();
  void StartZeroHealthPulse();
  void StopZeroHealthPulse();
};

// Requested change of health this frame: senders add to Value (damage subtracts).
struct ChangeHealthSignal {
  float Value = 0;
};

// Health was changed this frame by the change or regeneration systems.
struct HealthChangedSignal {};

// Regeneration is suspended until RemainingTime runs out.
struct LockHealthRestore {
  float RemainingTime = 0;
};

// The entity regenerates; HealthRestoringTime is a full restore from 0 to MaxHealth.
struct RestoringHealth {
  float HealthRestoringTime = 0;
};

// Health has run out; while such an entity is locked its bar blinks.
struct EndHealthTag {};

}  // namespace mh
