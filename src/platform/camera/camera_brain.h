#pragma once
// The brain of the camera rig, on the main camera's object: every late frame it updates the
// enabled virtual cameras, picks the live one (highest priority, the latest enabled on ties) and
// puts its own transform where the live camera is.
// - When the live camera changes, the move from where the main camera stands to the new camera is
//   blended with the default blend: a cut jumps at once; linear and ease-in-out move position
//   (straight line) and rotation (shortest arc) over `duration` seconds of game time, following
//   the new camera as it moves. A change during a blend starts from the blended pose, so the view
//   never jumps.
// - The very first live camera is cut to; with no enabled virtual camera the main camera stays
//   where it is, and the next live camera is blended to from there.
#include <vector>

#include "platform/core/object.h"
#include "platform/math/vec.h"
#include "platform/scene/component.h"

namespace engine::camera {

class VirtualCamera;

enum class BlendStyle { Cut = 0, EaseInOut = 1, Linear = 2 };

struct BlendDefinition {
  BlendStyle style = BlendStyle::EaseInOut;
  float duration = 2;  // seconds
  // The weight of the new camera at `t` (0..1) of the blend.
  [[nodiscard]] float Weight(float t) const;
};

class CameraBrain : public Component {
 public:
  BlendDefinition defaultBlend;

  void ReadFields(content::FieldReader& reader) override;

  // The brain of `engine` (the first enabled one), or null.
  static CameraBrain* Of(Engine& engine);

  [[nodiscard]] VirtualCamera* LiveCamera() const { return _live.Get(); }
  [[nodiscard]] bool IsBlending() const { return _blending; }

  // One late-frame step: what LateUpdate does, with the frame's game time.
  void Step(float deltaTime);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  Ref<VirtualCamera> _live;
  bool _hadLive = false;  // a camera has been live before: later changes blend
  bool _blending = false;
  BlendDefinition _blend;
  float _elapsed = 0;
  Vec3 _fromPosition;
  Quat _fromRotation;
  std::vector<VirtualCamera*> _stepCameras;  // Step's copy of the enabled cameras, kept for its capacity
};

// The enabled brains of one engine, in the order they were enabled.
class CameraBrainList {
 public:
  explicit CameraBrainList(Engine&) {}
  std::vector<CameraBrain*> enabled;
};

}  // namespace engine::camera
