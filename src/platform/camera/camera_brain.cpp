/*
 * Moves the main camera's transform to the live virtual camera, cutting or blending when the live
 * one changes. Step lets the enabled virtual cameras update their own poses first, then asks the
 * list for the highest and copies or blends towards its transform, so it works from poses of the
 * same frame. The start pose, the elapsed time and a copy of the blend settings carry a blend from
 * one step to the next.
 */
#include "platform/camera/camera_brain.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/virtual_camera.h"
#include "platform/content/field_reader.h"
#include "platform/scene/engine.h"
#include "platform/scene/transform.h"

namespace engine::camera {

namespace {

// Shortest-arc interpolation of unit rotations.
Quat Slerp(Quat a, Quat b, float t) {
  float cosine = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // A quaternion and its negation are the same rotation; a negative dot product means the path
  // between these two is the long way round.
  if (cosine < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    cosine = -cosine;
  }
  float wa = 1 - t;
  float wb = t;
  // Nearly equal rotations keep the linear weights, because dividing by a sine near zero would be
  // unstable; normalizing restores unit length.
  if (cosine < 0.9995f) {
    float angle = std::acos(std::min(cosine, 1.f));
    float sine = std::sin(angle);
    wa = std::sin((1 - t) * angle) / sine;
    wb = std::sin(t * angle) / sine;
  }
  Quat q{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
  return q.Normalized();
}

}  // namespace

float BlendDefinition::Weight(float t) const {
  t = std::clamp(t, 0.f, 1.f);
  switch (style) {
    case BlendStyle::Cut: return 1;
    case BlendStyle::Linear: return t;
    // Slow at both ends: a quarter of the way through, the weight is 0.0625 * 2.5 = 0.156.
    case BlendStyle::EaseInOut: return t * t * (3 - 2 * t);
  }
  return 1;
}

void CameraBrain::ReadFields(content::FieldReader& reader) {
  reader.Enum("defaultBlendStyle", defaultBlend.style, 3);
  reader.Float("defaultBlendTime", defaultBlend.duration);
  if (defaultBlend.duration < 0) reader.Fail("defaultBlendTime", "expected seconds >= 0");
}

CameraBrain* CameraBrain::Of(Engine& engine) {
  auto* list = engine.FindExtension<CameraBrainList>();
  return list && !list->enabled.empty() ? list->enabled.front() : nullptr;
}

void CameraBrain::OnEnable() { GetEngine().Extension<CameraBrainList>().enabled.push_back(this); }

void CameraBrain::OnDisable() { std::erase(GetEngine().Extension<CameraBrainList>().enabled, this); }

void CameraBrain::LateUpdate() { Step(GetEngine().GetTime().deltaTime); }

void CameraBrain::Step(float deltaTime) {
  auto& cameras = GetEngine().Extension<VirtualCameraList>();
  // A camera's update may enable or disable others (it never should): walk a copy.
  _stepCameras.assign(cameras.enabled.begin(), cameras.enabled.end());
  for (VirtualCamera* camera : _stepCameras) camera->UpdatePose(deltaTime);

  VirtualCamera* live = cameras.Highest();
  Transform& self = GetTransform();
  if (live != _live.Get()) {
    const bool first = !_hadLive;
    _live = live;
    if (!live) {
      _blending = false;
      return;
    }
    if (first || defaultBlend.style == BlendStyle::Cut || defaultBlend.duration <= 0) {
      _blending = false;
    } else {
      _blending = true;
      // Copied, so changing defaultBlend during a blend affects only later ones.
      _blend = defaultBlend;
      _elapsed = 0;
      _fromPosition = self.Position();
      _fromRotation = self.Rotation();
    }
  }
  if (!live) return;
  _hadLive = true;

  const Transform& target = live->GetTransform();
  if (!_blending) {
    self.SetPosition(target.Position());
    self.SetRotation(target.Rotation());
    return;
  }
  _elapsed += std::max(deltaTime, 0.f);
  float w = _blend.Weight(_elapsed / _blend.duration);
  self.SetPosition(Lerp(_fromPosition, target.Position(), w));
  self.SetRotation(Slerp(_fromRotation, target.Rotation(), w));
  // Weight clamps to 1, so this step has already reached the target.
  if (_elapsed >= _blend.duration) _blending = false;
}

}  // namespace engine::camera
