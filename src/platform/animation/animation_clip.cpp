/*
 * Loads a clip from content and maps unbounded playback time into it. ReadFields runs in a fixed
 * order: curves first, then the length, which defaults to the last key found in them, then the
 * events, which are checked against that length. ReadCurve validates one curve at a time and
 * builds its AnimationCurve from keys already known to be in time order.
 */
#include "platform/animation/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/content/field_reader.h"

namespace engine::animation {

namespace {
struct PropertyName {
  std::string_view name;
  CurveTarget target;
};
// The property names content may use. A new transform property needs an entry here as well as a
// CurveTarget value.
constexpr PropertyName kProperties[] = {
    {"localPosition.x", CurveTarget::LocalPositionX}, {"localPosition.y", CurveTarget::LocalPositionY},
    {"localPosition.z", CurveTarget::LocalPositionZ}, {"localScale.x", CurveTarget::LocalScaleX},
    {"localScale.y", CurveTarget::LocalScaleY},       {"localScale.z", CurveTarget::LocalScaleZ},
    {"localEulerAngles.x", CurveTarget::LocalEulerX}, {"localEulerAngles.y", CurveTarget::LocalEulerY},
    {"localEulerAngles.z", CurveTarget::LocalEulerZ},
};

ClipCurve ReadCurve(content::FieldReader& reader) {
  ClipCurve curve;
  bool hasProperty = reader.Has("property");
  bool hasChannel = reader.Has("channel");
  // Equal flags mean both names were given or neither was; both cases are rejected.
  if (hasProperty == hasChannel) reader.Fail("", "a curve names either a \"property\" or a \"channel\"");
  if (hasProperty) {
    std::string property;
    reader.String("property", property);
    auto it = std::find_if(std::begin(kProperties), std::end(kProperties),
                           [&](const PropertyName& p) { return p.name == property; });
    if (it == std::end(kProperties)) reader.Fail("property", "unknown property \"" + property + "\"");
    // This counts on Fail not returning: for an unknown name `it` is the end iterator.
    curve.target = it->target;
    reader.String("path", curve.path);
  } else {
    curve.target = CurveTarget::Channel;
    reader.String("channel", curve.channel);
    if (curve.channel.empty()) reader.Fail("channel", "expected a channel name");
    if (reader.Has("path")) reader.Fail("path", "channels belong to the Animator: a channel curve has no path");
  }

  std::string interpolation = "linear";
  reader.String("interpolation", interpolation);
  Interpolation mode = Interpolation::Linear;
  if (interpolation == "smooth")
    mode = Interpolation::Smooth;
  else if (interpolation != "linear")
    reader.Fail("interpolation", "expected \"linear\" or \"smooth\", found \"" + interpolation + "\"");

  if (!reader.Has("keys")) reader.Fail("keys", "a curve needs keyframes");
  std::vector<Keyframe> keys;
  reader.RecordList("keys", [&](std::size_t, content::FieldReader& key) {
    if (!key.Has("time") || !key.Has("value")) key.Fail("", "a keyframe needs a \"time\" and a \"value\"");
    Keyframe k;
    key.Float("time", k.time);
    key.Float("value", k.value);
    if (k.time < 0) key.Fail("time", "keyframe times start at 0");
    // Equal times pass the check, since two keys at one time make a step.
    if (!keys.empty() && k.time < keys.back().time) key.Fail("time", "keyframes must be in time order");
    keys.push_back(k);
  });
  if (keys.empty()) reader.Fail("keys", "a curve needs keyframes");
  curve.curve = AnimationCurve(std::move(keys), mode);
  return curve;
}
}  // namespace

float AnimationClip::ClipTime(double playbackTime) const {
  if (_length <= 0) return 0;
  if (_loop) {
    double wrapped = std::fmod(playbackTime, static_cast<double>(_length));
    // fmod keeps the sign of its first argument. With length 2, time 5 wraps to 1, while -0.5
    // stays -0.5 and becomes 1.5 here.
    if (wrapped < 0) wrapped += _length;
    return static_cast<float>(wrapped);
  }
  return static_cast<float>(std::clamp(playbackTime, 0.0, static_cast<double>(_length)));
}

void AnimationClip::ReadFields(content::FieldReader& reader) {
  reader.Bool("loop", _loop);
  reader.RecordList("curves", [&](std::size_t index, content::FieldReader& r) {
    // Transform curves leave `channel` empty and channel curves leave `path` empty, so the single
    // three-part comparison below finds duplicates of both kinds.
    ClipCurve curve = ReadCurve(r);
    for (const ClipCurve& other : _curves)
      if (other.target == curve.target && other.path == curve.path && other.channel == curve.channel)
        r.Fail("", "curve " + std::to_string(index) + " drives a property that an earlier curve drives");
    _curves.push_back(std::move(curve));
  });

  // Without an authored length the clip ends at its last key.
  float lastKey = 0;
  // Taking back() needs at least one key per curve, which ReadCurve has enforced.
  for (const ClipCurve& c : _curves) lastKey = std::max(lastKey, c.curve.Keys().back().time);
  _length = lastKey;
  reader.Float("length", _length);
  // Written as a negation so that NaN fails too. Animator divides by this length, so zero must not
  // get through.
  if (!(_length > 0)) reader.Fail("length", "a clip needs a length above 0 (authored, or its last keyframe time)");

  reader.RecordList("events", [&](std::size_t, content::FieldReader& r) {
    ClipEvent event;
    if (!r.Has("time")) r.Fail("time", "an event needs a time");
    r.Float("time", event.time);
    r.String("method", event.method);
    if (event.method.empty()) r.Fail("method", "an event needs a method name");
    if (event.time < 0 || event.time > _length)
      r.Fail("time", "event time " + std::to_string(event.time) + " lies outside the clip [0, " +
                         std::to_string(_length) + "]");
    _events.push_back(std::move(event));
  });
  // Animator walks this list forward, or in reverse when playing backward, so events must be in
  // time order for handlers to run in the order playback passes them.
  std::stable_sort(_events.begin(), _events.end(),
                   [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
}

}  // namespace engine::animation
