/*
 * Connects a Transform's accessors to the generic value, punch and shake tweens. Each public
 * function builds a getter and a setter, starts a tween with them and passes the handle through
 * Owned. The closures hold a bare Transform pointer, so they rely on that owner: the runner and
 * sequences test it before they move a node, and drop the node once the object is gone.
 */
#include "platform/tween/transform_tweens.h"

#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/tween/punch_shake.h"
#include "platform/tween/tween_runner.h"

namespace engine::tween {
namespace {

std::function<Vec3()> GetScale(Transform* t) {
  return [t] { return t->LocalScale(); };
}
std::function<void(Vec3)> SetScale(Transform* t) {
  return [t](Vec3 v) { t->SetLocalScale(v); };
}
std::function<Vec3()> GetLocalPosition(Transform* t) {
  return [t] { return t->LocalPosition(); };
}
std::function<void(Vec3)> SetLocalPosition(Transform* t) {
  return [t](Vec3 v) { t->SetLocalPosition(v); };
}

// The owner is set before the handle reaches the caller, hence before the first update. A node
// holds a single owner, so a later SetOwner replaces this one.
TweenHandle Owned(TweenHandle handle, Transform& transform) {
  return handle.SetOwner(Ref<Object>(&transform.Object()));
}

}  // namespace

TweenHandle ScaleTo(TweenRunner& runner, Transform& transform, Vec3 end, float duration) {
  return Owned(runner.To(GetScale(&transform), SetScale(&transform), end, duration), transform);
}

TweenHandle MoveTo(TweenRunner& runner, Transform& transform, Vec3 end, float duration) {
  Transform* t = &transform;
  return Owned(runner.To(std::function<Vec3()>([t] { return t->Position(); }),
                         std::function<void(Vec3)>([t](Vec3 v) { t->SetPosition(v); }), end, duration),
               transform);
}

TweenHandle LocalMoveTo(TweenRunner& runner, Transform& transform, Vec3 end, float duration) {
  return Owned(runner.To(GetLocalPosition(&transform), SetLocalPosition(&transform), end, duration), transform);
}

TweenHandle PunchScale(TweenRunner& runner, Transform& transform, Vec3 punch, float duration, int vibrato,
                       float elasticity) {
  return Owned(Punch(runner, GetScale(&transform), SetScale(&transform), punch, duration, vibrato, elasticity),
               transform);
}

TweenHandle PunchPosition(TweenRunner& runner, Transform& transform, Vec3 punch, float duration, int vibrato,
                          float elasticity) {
  // Two of these running on one transform do not add up: each writes its own captured start plus
  // its offset, so the later write wins. One that begins while another is running captures the
  // displaced position as its start.
  return Owned(
      Punch(runner, GetLocalPosition(&transform), SetLocalPosition(&transform), punch, duration, vibrato, elasticity),
      transform);
}

TweenHandle ShakePosition(TweenRunner& runner, Transform& transform, Vec3 strength, float duration, int vibrato,
                          float randomness) {
  return Owned(Shake(runner, GetLocalPosition(&transform), SetLocalPosition(&transform), strength, duration, vibrato,
                     randomness),
               transform);
}

TweenHandle ShakeScale(TweenRunner& runner, Transform& transform, Vec3 strength, float duration, int vibrato,
                       float randomness) {
  return Owned(Shake(runner, GetScale(&transform), SetScale(&transform), strength, duration, vibrato, randomness),
               transform);
}

}  // namespace engine::tween
