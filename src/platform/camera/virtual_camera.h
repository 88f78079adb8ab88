#pragma once
// A virtual camera of the camera rig: a place the main camera can be, kept up to date with the
// objects it follows and looks at. The brain on the main camera (camera_brain.h) picks one live
// virtual camera and moves the main camera there, blending between them.
// - Enabled means a candidate: the enabled virtual camera with the highest priority is live; on
//   equal priorities the one enabled last wins.
// - Follow: the camera's position is the follow target's position plus `followOffset` (world
//   axes, so the view does not swing round with the target), approached with `damping` seconds
//   of exponential lag (0: at once). Look-at: the camera turns to face the target.
// - Without targets the camera keeps its authored pose.
// - `followName` / `lookAtName`: while the target is none, the camera looks for an active scene
//   object of that name once per update, so content can aim at objects spawned later.
// - The first update after enabling, or after a target change, snaps to the targets: the brain's
//   blend is what smooths a switch.
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/vec.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_fwd.h"

namespace engine::camera {

class VirtualCamera : public Component {
 public:
  int priority = 10;
  Vec3 followOffset = Vec3::Zero();
  float damping = 0;  // seconds
  std::string followName;
  std::string lookAtName;

  void ReadFields(content::FieldReader& reader) override;

  [[nodiscard]] SceneObject* Follow() const { return _follow.Get(); }
  [[nodiscard]] SceneObject* LookAt() const { return _lookAt.Get(); }
  void SetFollow(SceneObject* target);
  void SetLookAt(SceneObject* target);

  // Moves this camera's transform after its targets; the brain calls it once per late frame.
  void UpdatePose(float deltaTime);

  // Rises every time a virtual camera of the engine is enabled (ties of priority go to the highest).
  [[nodiscard]] long ActivationOrder() const { return _activation; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ResolveByName();

  Ref<SceneObject> _follow;
  Ref<SceneObject> _lookAt;
  long _activation = 0;
  bool _snap = true;
};

// The enabled virtual cameras of one engine, in the order they were enabled.
class VirtualCameraList {
 public:
  explicit VirtualCameraList(Engine&) {}
  std::vector<VirtualCamera*> enabled;
  long nextActivation = 1;

  // The enabled camera of highest priority, the latest enabled on ties; null when none.
  [[nodiscard]] VirtualCamera* Highest() const;
};

}  // namespace engine::camera
