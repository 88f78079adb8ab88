#pragma once
// A float curve of keyframes (time, value). Between keys the value is interpolated linearly, or
// with an ease-in/ease-out (smoothstep) per segment, which never overshoots the keys, so alpha
// stays in [0, 1] and a scale never turns negative. Before the first key and after the last the
// end value holds. Evaluation is a binary search: no allocation.
#include <vector>

namespace engine::animation {

struct Keyframe {
  float time = 0;
  float value = 0;
};

enum class Interpolation { Linear, Smooth };

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // `keys` must be sorted by time (equal times make a step).
  AnimationCurve(std::vector<Keyframe> keys, Interpolation interpolation)
      : _keys(std::move(keys)), _interpolation(interpolation) {}

  [[nodiscard]] float Evaluate(float time) const;
  [[nodiscard]] const std::vector<Keyframe>& Keys() const { return _keys; }
  [[nodiscard]] Interpolation GetInterpolation() const { return _interpolation; }

 private:
  std::vector<Keyframe> _keys;
  Interpolation _interpolation = Interpolation::Linear;
};

}  // namespace engine::animation
