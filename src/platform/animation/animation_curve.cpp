/*
 * Samples a keyframe curve at a given time, holding the end values outside the keys.
 */
#include "platform/animation/animation_curve.h"

#include <algorithm>

namespace engine::animation {

float AnimationCurve::Evaluate(float time) const {
  if (_keys.empty()) return 0;
  if (time <= _keys.front().time) return _keys.front().value;
  if (time >= _keys.back().time) return _keys.back().value;
  // First key strictly after `time`; the one before it starts the segment.
  auto next = std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  // The two end checks above guarantee a key on each side of `time`, so neither `next` nor `next -
  // 1` leaves the list.
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  float span = b.time - a.time;
  if (span <= 0) return b.value;
  float u = (time - a.time) / span;
  if (_interpolation == Interpolation::Smooth) u = u * u * (3 - 2 * u);
  return a.value + (b.value - a.value) * u;
}

}  // namespace engine::animation
