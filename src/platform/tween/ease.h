#pragma once
// Easing curves: map a tween's normalised time t in [0, 1] to its progress.
// - The standard set (Penner's equations; Back overshoot 1.70158). Every built-in ease gives
//   exactly 0 at t <= 0 and exactly 1 at t >= 1, so a tween lands exactly on its end values.
// - Custom curves are plain functions; KeyframeCurve builds one from (time, value) points joined
//   by straight lines.
// - Names ("InOutBounce") round-trip through EaseName/ParseEase for content.
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace engine::tween {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

using EaseCurve = std::function<float(float)>;

[[nodiscard]] float Evaluate(Ease ease, float t);
[[nodiscard]] std::string_view EaseName(Ease ease);
// The ease of that exact name, or nothing.
[[nodiscard]] std::optional<Ease> ParseEase(std::string_view name);

struct Keyframe {
  float time;
  float value;
};
// A curve through the keyframes (sorted by time here), flat before the first and after the last.
// An empty list gives the linear curve.
[[nodiscard]] EaseCurve KeyframeCurve(std::vector<Keyframe> keys);

}  // namespace engine::tween
