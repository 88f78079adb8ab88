#pragma once
// Punch and shake of a Vec3 (scale, position, a camera offset...).
// - Punch: swings around the start value towards `punch` and back, `vibrato` half-swings that
//   decay linearly to nothing; `elasticity` (0..1) scales the swings to the side opposite the
//   punch (0: never goes past the start).
// - Shake: `vibrato` random offsets within `strength` (per axis), decaying, each turned away from
//   the previous one by up to `randomness` degrees' worth (0: it flips back and forth, 180: any
//   direction). The offsets are drawn from the engine's seeded random generator when the shake is
//   created, so a run with the same seed shakes the same way.
// Both end exactly on the start value: the last progress writes the captured start itself.
// Both run with the Linear ease on their own time (the decay is built in); SetEase changes that.
#include <functional>

#include "platform/math/vec.h"
#include "platform/tween/tween_handle.h"

namespace engine::tween {

class TweenRunner;

TweenHandle Punch(TweenRunner& runner, std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 punch,
                  float duration, int vibrato = 10, float elasticity = 1);
TweenHandle Shake(TweenRunner& runner, std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 strength,
                  float duration, int vibrato = 10, float randomness = 90);

}  // namespace engine::tween
