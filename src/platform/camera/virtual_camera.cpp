/*
 * Keeps a virtual camera's transform in step with the objects it follows and looks at, and ranks
 * the enabled cameras. An update resolves missing targets by name, then places the camera, then
 * turns it. Enabling puts the camera in the engine's list with a fresh activation number, which
 * Highest uses to break ties of priority.
 */
#include "platform/camera/virtual_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/content/field_reader.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace engine::camera {

namespace {

SceneObject* FindActiveByName(Engine& engine, const std::string& name) {
  for (SceneObject* object : engine.AllObjects())
    if (object->Name() == name && !object->IsDestroyed() && object->ActiveInHierarchy()) return object;
  return nullptr;
}

}  // namespace

void VirtualCamera::ReadFields(content::FieldReader& reader) {
  // Only the cameras meant to be live at start are authored enabled; the others wait for a switch.
  bool enabled = Enabled();
  reader.Bool("enabled", enabled);
  SetEnabled(enabled);
  reader.Int("priority", priority);
  // Scene references are resolved once the whole file is read, so they go straight to the fields.
  reader.Reference("follow", _follow);
  reader.Reference("lookAt", _lookAt);
  reader.String("followName", followName);
  reader.String("lookAtName", lookAtName);
  reader.Vector3("followOffset", followOffset);
  reader.Float("damping", damping);
  if (damping < 0) reader.Fail("damping", "expected seconds >= 0");
}

void VirtualCamera::SetFollow(SceneObject* target) {
  // Setting the same target again does not snap, so callers may repeat the call without losing the
  // damping.
  if (_follow.Get() != target) _snap = true;
  _follow = target;
}

void VirtualCamera::SetLookAt(SceneObject* target) {
  if (_lookAt.Get() != target) _snap = true;
  _lookAt = target;
}

void VirtualCamera::ResolveByName() {
  if (!_follow && !followName.empty())
    if (SceneObject* found = FindActiveByName(GetEngine(), followName)) SetFollow(found);
  if (!_lookAt && !lookAtName.empty())
    if (SceneObject* found = FindActiveByName(GetEngine(), lookAtName)) SetLookAt(found);
}

void VirtualCamera::UpdatePose(float deltaTime) {
  // Comes first because a target found here sets _snap, and this same update then jumps to it.
  ResolveByName();
  Transform& self = GetTransform();
  if (SceneObject* follow = _follow.Get()) {
    Vec3 desired = follow->GetTransform().Position() + followOffset;
    if (_snap || damping <= 0) {
      self.SetPosition(desired);
    } else {
      // The share of the gap left after this step: with damping 0.5 and a step of 0.1 it is
      // exp(-0.2) = 0.82, so the camera covers 18% of the way. Shares multiply, so two half steps
      // towards a still target end where one full step does.
      float keep = std::exp(-std::max(deltaTime, 0.f) / damping);
      self.SetPosition(Lerp(desired, self.Position(), keep));
    }
  }
  if (SceneObject* lookAt = _lookAt.Get()) {
    // Measured from the position just set above, so the camera faces its target from where it now
    // stands.
    Vec3 towards = lookAt->GetTransform().Position() - self.Position();
    // Closer than 0.0001 units there is no usable direction, and the old rotation stays.
    if (towards.SqrLength() > 1e-8f) self.SetRotation(Quat::LookRotation(towards));
  }
  _snap = false;
}

void VirtualCamera::OnEnable() {
  auto& list = GetEngine().Extension<VirtualCameraList>();
  _activation = list.nextActivation++;
  _snap = true;
  list.enabled.push_back(this);
}

void VirtualCamera::OnDisable() { std::erase(GetEngine().Extension<VirtualCameraList>().enabled, this); }

VirtualCamera* VirtualCameraList::Highest() const {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* camera : enabled)
    if (!best || camera->priority > best->priority ||
        (camera->priority == best->priority && camera->ActivationOrder() > best->ActivationOrder()))
      best = camera;
  return best;
}

}  // namespace engine::camera
