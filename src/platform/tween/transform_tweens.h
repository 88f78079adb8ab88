#pragma once
// Tweens of a scene object's transform. Each makes the object the tween's owner, so destroying
// the object stops the tween without touching the transform again.
#include "platform/math/vec.h"
#include "platform/scene/scene_fwd.h"
#include "platform/tween/tween_handle.h"

namespace engine::tween {

class TweenRunner;

TweenHandle ScaleTo(TweenRunner& runner, Transform& transform, Vec3 end, float duration);
// World position.
TweenHandle MoveTo(TweenRunner& runner, Transform& transform, Vec3 end, float duration);
TweenHandle LocalMoveTo(TweenRunner& runner, Transform& transform, Vec3 end, float duration);
TweenHandle PunchScale(TweenRunner& runner, Transform& transform, Vec3 punch, float duration, int vibrato = 10,
                       float elasticity = 1);
// Local position.
TweenHandle PunchPosition(TweenRunner& runner, Transform& transform, Vec3 punch, float duration, int vibrato = 10,
                          float elasticity = 1);
// Local position.
TweenHandle ShakePosition(TweenRunner& runner, Transform& transform, Vec3 strength, float duration, int vibrato = 10,
                          float randomness = 90);
TweenHandle ShakeScale(TweenRunner& runner, Transform& transform, Vec3 strength, float duration, int vibrato = 10,
                       float randomness = 90);

}  // namespace engine::tween
