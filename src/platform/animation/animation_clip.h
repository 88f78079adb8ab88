#pragma once
// An authored animation (content type "AnimationClip"): a length, a loop flag, curves and events.
// - A curve drives one property of a transform, found by a child path relative to the animated
//   object ("Body/Arm"; empty is the object itself): localPosition.x/y/z, localScale.x/y/z or
//   localEulerAngles.x/y/z (degrees). Or it drives a named float channel kept on the Animator
//   ("alpha", "tint.r"...) that renderers and UI read.
// - An event calls a method by name, on every component of the animated object that exposes it,
//   each time playback passes its time.
// - Bad content fails at load, naming the file and the JSON path: an unknown property, a curve
//   without keys or with keys out of order, two curves on one property, an event outside the clip.
#include <string>
#include <vector>

#include "platform/animation/animation_curve.h"
#include "platform/content/asset.h"

namespace engine::animation {

// What a curve writes. The nine transform properties come first, in x/y/z order per vector.
enum class CurveTarget {
  LocalPositionX,
  LocalPositionY,
  LocalPositionZ,
  LocalScaleX,
  LocalScaleY,
  LocalScaleZ,
  LocalEulerX,
  LocalEulerY,
  LocalEulerZ,
  Channel,
};
inline constexpr int kTransformTargets = 9;

struct ClipCurve {
  std::string path;  // child path of the transform; unused by channel curves
  CurveTarget target = CurveTarget::LocalPositionX;
  std::string channel;  // the channel's name, for CurveTarget::Channel
  AnimationCurve curve;
};

struct ClipEvent {
  float time = 0;
  std::string method;
};

class AnimationClip : public content::Asset {
 public:
  [[nodiscard]] float Length() const { return _length; }
  [[nodiscard]] bool Loop() const { return _loop; }
  [[nodiscard]] const std::vector<ClipCurve>& Curves() const { return _curves; }
  // Sorted by time (authored order among equal times).
  [[nodiscard]] const std::vector<ClipEvent>& Events() const { return _events; }

  // The time within the clip for a playback time that runs on without bound: wrapped into
  // [0, length) when looping, clamped to [0, length] otherwise.
  [[nodiscard]] float ClipTime(double playbackTime) const;

  void ReadFields(content::FieldReader& reader) override;

 private:
  float _length = 0;
  bool _loop = false;
  std::vector<ClipCurve> _curves;
  std::vector<ClipEvent> _events;
};

}  // namespace engine::animation
