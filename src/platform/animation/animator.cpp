/*
 * Runs a state machine over animation clips and writes the result to transforms and named
 * channels. Each Update advances the state's time, fires the events passed, poses the objects,
 * then takes at most one transition and poses again. Bind attaches to the controller lazily and is
 * called first by Update, Play and the parameter methods, so they work before the first frame.
 * EnterState is the one way into a state; it bumps _serial, by which running event code notices
 * that a handler has changed the state.
 */
#include "platform/animation/animator.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/content/field_reader.h"
#include "platform/log/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"

namespace engine::animation {

namespace {
// An empty state (no clip) lasts this long, so its normalised time and exit times still mean something.
constexpr double kEmptyStateLength = 1;
// A pathological frame (a tiny looping clip and a huge step) fires at most this many passes.
constexpr long long kMaxPassesPerUpdate = 1000;

float& Axis(Vec3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }
}  // namespace

// --- binding

bool Animator::Bind() {
  // Cheap when the controller is unchanged. A different controller resets the parameters to their
  // defaults and starts in its default state; a cleared one makes this return false until another
  // is set.
  const AnimatorController* current = controller.Get();
  if (current == _bound) return current != nullptr;
  _bound = current;
  _state = -1;
  // Emptied before EnterState, so BindClip finds no previous targets and Euler angles do not carry
  // over from one controller to the next.
  _targets.clear();
  _channelCurves.clear();
  if (!current) return false;
  _values.clear();
  // Values are stored in the controller's parameter order; conditions and speed parameters index
  // straight into this list.
  for (const AnimatorParameter& p : current->Parameters()) _values.push_back(p.defaultValue);
  EnterState(current->DefaultState(), 0);
  return true;
}

void Animator::EnterState(int state, double playbackTime) {
  _state = state;
  _time = playbackTime;
  // Makes the next Update also fire events lying exactly on the start time, which the half-open
  // interval in FireEvents would otherwise skip.
  _entered = true;
  ++_serial;
  // Must follow the assignment of _state, from which BindClip finds the clip. No pose is written
  // here; that waits for ApplyPose.
  BindClip();
}

const AnimationClip* Animator::CurrentClip() const {
  if (!_bound || _state < 0) return nullptr;
  return _bound->States()[static_cast<std::size_t>(_state)].clip.Get();
}

// Used as a divisor for normalised time. Clips read from content have a length above 0, and an
// empty state counts as one second.
double Animator::StateLength(int state) const {
  const AnimationClip* clip = _bound->States()[static_cast<std::size_t>(state)].clip.Get();
  return clip ? clip->Length() : kEmptyStateLength;
}

// Resolves names and paths once per state entry, so that ApplyPose works with indices alone.
// Transform curves are grouped by path into one TargetBinding, which lets each object be read and
// written once per pose; channel curves become pairs of channel slot and curve index.
void Animator::BindClip() {
  // Keep what was last written to each object, so its undriven Euler axes carry over.
  std::swap(_targets, _previousTargets);
  _targets.clear();
  _channelCurves.clear();
  const AnimationClip* clip = CurrentClip();
  if (!clip) return;
  const std::vector<ClipCurve>& curves = clip->Curves();
  for (std::size_t i = 0; i < curves.size(); ++i) {
    const ClipCurve& curve = curves[i];
    int index = static_cast<int>(i);
    if (curve.target == CurveTarget::Channel) {
      auto slot =
          std::find_if(_channels.begin(), _channels.end(), [&](const auto& c) { return c.first == curve.channel; });
      if (slot == _channels.end()) {
        // Slots are appended and stay when the state changes, so a channel keeps its last value
        // after the clip that drove it has ended. A new one reads 0 until the first pose.
        _channels.emplace_back(curve.channel, 0.f);
        slot = _channels.end() - 1;
      }
      _channelCurves.emplace_back(static_cast<int>(slot - _channels.begin()), index);
      continue;
    }
    // A binding does not store its path; the path of its first curve stands for it.
    auto target = std::find_if(_targets.begin(), _targets.end(), [&](const TargetBinding& b) {
      return curves[static_cast<std::size_t>(b.firstCurve)].path == curve.path;
    });
    if (target == _targets.end()) {
      TargetBinding binding;
      binding.firstCurve = index;
      // -1 marks a property that no curve drives, which ApplyPose then leaves as it is.
      std::fill(std::begin(binding.curves), std::end(binding.curves), -1);
      Transform* transform = curve.path.empty() ? &GetTransform() : GetTransform().Find(curve.path);
      if (transform) {
        binding.object = &transform->Object();
        for (const TargetBinding& old : _previousTargets)
          if (old.object == &transform->Object() && old.hasWritten) {
            binding.euler = old.euler;
            binding.written = old.written;
            binding.hasWritten = true;
          }
      } else {
        Warn("path:" + clip->Path() + ":" + curve.path, [&] {
          return DebugName() + ": clip " + clip->Path() + " animates " + Quoted(curve.path) +
                 ", which is not a child path of " + Owner().Name();
        });
      }
      // Added even when the path was not found. ApplyPose skips it for want of an object, and
      // further curves with the same path join it instead of searching again.
      _targets.push_back(binding);
      target = _targets.end() - 1;
    }
    // The enum value doubles as the array index, which holds because the nine transform targets
    // come first. Channel curves have already left the loop, so the comparison below matches the
    // three Euler targets only.
    int property = static_cast<int>(curve.target);
    target->curves[property] = index;
    if (property >= static_cast<int>(CurveTarget::LocalEulerX)) target->rotates = true;
  }
}

// --- frame

void Animator::Update() {
  if (!Bind()) return;
  const Time& time = GetEngine().GetTime();
  float dt = updateMode == UpdateMode::UnscaledTime ? time.unscaledDeltaTime : time.deltaTime;
  const AnimatorState& state = _bound->States()[static_cast<std::size_t>(_state)];
  double from = _time;
  double stateSpeed = state.speed;
  if (state.speedParameter >= 0) stateSpeed *= _values[static_cast<std::size_t>(state.speedParameter)];
  // Time runs on unwrapped, in double, so loops can be counted and exit times may exceed 1. The
  // factors multiply: a 0.02 s frame at speed 2 and state speed 0.5 advances 0.02 s. A negative
  // product plays backward.
  _time += static_cast<double>(dt) * speed * stateSpeed;
  bool includeStart = _entered;
  // Cleared before events fire, because a handler that calls Play sets it again for the new state,
  // and that must last until the next Update.
  _entered = false;
  unsigned serial = _serial;
  // Handlers run before this frame's pose is written, so they still see the transforms as they
  // were.
  FireEvents(from, _time, includeStart);
  ApplyPose();
  // A handler that jumped to a state (Play) has the last word for this update. The state left is
  // posed first, so its last frame (the end of a "Show") is reached even when nothing drives those
  // properties after it.
  if (serial == _serial && !IsDestroyed() && TakeTransition()) ApplyPose();
}

// Example for a loop of length 2 with an event at 0.5: going from 1.8 to 2.6 covers passes 0 and
// 1, giving candidate times 0.5 and 2.5, and just 2.5 lies in the interval.
void Animator::FireEvents(double from, double to, bool includeStart) {
  const AnimationClip* clip = CurrentClip();
  if (!clip || clip->Events().empty()) return;
  const std::vector<ClipEvent>& events = clip->Events();
  const unsigned serial = _serial;
  const double length = clip->Length();
  // An event fires at each playback time t + k * length (k = 0 only without a loop) that lies
  // in (from, to] going forward, or [to, from) going backward; `from` itself counts on entry.
  auto passed = [&](double at) {
    // This `to` is the next update's `from`. Leaving the start out keeps an event that falls
    // exactly on the boundary from firing in both updates.
    if (at == from) return includeStart;
    return to >= from ? (at > from && at <= to) : (at < from && at >= to);
  };
  if (!clip->Loop()) {
    // Once playback has run past the end, both bounds clamp to the length, the interval is empty
    // and the last event does not repeat. An event at the very end still fires in the update that
    // reaches it.
    double a = std::clamp(from, 0.0, length);
    double b = std::clamp(to, 0.0, length);
    from = a;
    to = b;
    if (b >= a) {
      for (const ClipEvent& e : events)
        if (passed(e.time) && !CallEvent(e.method, serial)) return;
    } else {
      for (auto e = events.rbegin(); e != events.rend(); ++e)
        if (passed(e->time) && !CallEvent(e->method, serial)) return;
    }
    return;
  }
  long long first = static_cast<long long>(std::floor(from / length));
  long long last = static_cast<long long>(std::floor(to / length));
  if (to >= from) {
    // On a huge step the oldest passes are dropped and the latest kept.
    first = std::max(first, last - kMaxPassesPerUpdate);
    for (long long k = first; k <= last; ++k)
      for (const ClipEvent& e : events) {
        double at = static_cast<double>(k) * length + e.time;
        if (passed(at) && !CallEvent(e.method, serial)) return;
      }
  } else {
    last = std::min(last, first + kMaxPassesPerUpdate);
    // Passes and the events within them are both walked in reverse, the order in which backward
    // playback meets them.
    for (long long k = first; k >= last; --k)
      for (auto e = events.rbegin(); e != events.rend(); ++e) {
        double at = static_cast<double>(k) * length + e->time;
        if (passed(at) && !CallEvent(e->method, serial)) return;
      }
  }
}

// Calls the method on each live component that exposes it, then tells FireEvents whether to go on.
// A handler that calls Play does not keep the remaining components from getting this event; it
// stops the later events of the clip being left.
bool Animator::CallEvent(const std::string& method, unsigned serial) {
  bool exposed = false;
  const auto& components = Owner().Components();
  // By index: a handler may add components.
  for (std::size_t i = 0; i < components.size(); ++i) {
    Component* component = components[i].get();
    if (component->IsDestroyed() || !component->HasMethod(method)) continue;
    exposed = true;
    // An exception is logged and swallowed here, so one failing handler neither blocks the other
    // components nor aborts the update.
    try {
      component->CallMethod(method);
    } catch (const std::exception& error) {
      log::Error("Error in animation event " + component->DebugName() + "." + method + ": " + error.what());
    }
  }
  if (!exposed) {
    const AnimationClip* clip = CurrentClip();
    Warn("event:" + method, [&] {
      return DebugName() + ": animation event " + Quoted(method) + " of clip " +
             (clip ? clip->Path() : std::string("?")) + " reaches no component of " + Owner().Name() +
             " that exposes it";
    });
  }
  // Stop when a handler jumped to another state or destroyed the animator.
  return serial == _serial && !IsDestroyed();
}

bool Animator::Holds(const AnimatorTransition& transition) const {
  // Compares total time, not time within the loop: an exit time of 0.75 on a 2 s clip holds from
  // 1.5 s on, and stays true in later loops during forward play.
  if (transition.hasExitTime && _time / StateLength(_state) < transition.exitTime) return false;
  // All conditions must hold. A transition with no conditions and no exit time holds at once.
  for (const TransitionCondition& c : transition.conditions) {
    double value = _values[static_cast<std::size_t>(c.parameter)];
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::Greater: ok = value > c.threshold; break;
      case ConditionMode::Less: ok = value < c.threshold; break;
      case ConditionMode::Equals: ok = value == c.threshold; break;
      case ConditionMode::NotEquals: ok = value != c.threshold; break;
      case ConditionMode::True:
      case ConditionMode::Trigger: ok = value != 0; break;
      case ConditionMode::False: ok = value == 0; break;
    }
    if (!ok) return false;
  }
  return true;
}

// Pass 0 tries the any-state transitions, pass 1 those leaving the current state, so any-state
// ones win whatever their place in the list. Within a pass the first that holds is taken.
bool Animator::TakeTransition() {
  const std::vector<AnimatorTransition>& transitions = _bound->Transitions();
  for (int pass = 0; pass < 2; ++pass)
    for (const AnimatorTransition& t : transitions) {
      bool fromAny = t.from == AnimatorTransition::kAnyState;
      if (pass == 0 ? !fromAny : t.from != _state) continue;
      if (fromAny && t.to == _state && !t.canTransitionToSelf) continue;
      if (!Holds(t)) continue;
      // Triggers are consumed only when their transition is taken. One that is set while another
      // condition still fails stays set for later updates.
      for (const TransitionCondition& c : t.conditions)
        if (c.mode == ConditionMode::Trigger) _values[static_cast<std::size_t>(c.parameter)] = 0;
      // The new state starts at 0; time run past the exit point is not carried over.
      EnterState(t.to, 0);
      return true;
    }
  return false;
}

void Animator::ApplyPose() {
  const AnimationClip* clip = CurrentClip();
  if (!clip) return;
  const float t = clip->ClipTime(_time);
  const std::vector<ClipCurve>& curves = clip->Curves();
  auto value = [&](int curve) { return curves[static_cast<std::size_t>(curve)].curve.Evaluate(t); };
  for (TargetBinding& binding : _targets) {
    SceneObject* object = binding.object.Get();
    if (!object) continue;
    Transform& transform = object->GetTransform();
    // Starting from the current values leaves axes without a curve as other code set them.
    Vec3 position = transform.LocalPosition();
    Vec3 scale = transform.LocalScale();
    for (int axis = 0; axis < 3; ++axis) {
      if (int c = binding.curves[static_cast<int>(CurveTarget::LocalPositionX) + axis]; c >= 0)
        Axis(position, axis) = value(c);
      if (int c = binding.curves[static_cast<int>(CurveTarget::LocalScaleX) + axis]; c >= 0)
        Axis(scale, axis) = value(c);
    }
    transform.SetLocalPosition(position);
    transform.SetLocalScale(scale);
    // Without Euler curves the rotation is not touched, so other code can turn the object freely.
    if (!binding.rotates) continue;
    // Someone else may have turned the object since: then its current angles are the base.
    Vec3 euler = binding.hasWritten && transform.LocalRotation() == binding.written
                     ? binding.euler
                     : transform.LocalRotation().EulerAngles();
    for (int axis = 0; axis < 3; ++axis)
      if (int c = binding.curves[static_cast<int>(CurveTarget::LocalEulerX) + axis]; c >= 0)
        Axis(euler, axis) = value(c);
    transform.SetLocalRotation(Quat::Euler(euler));
    // The angles are kept because a quaternion cannot give them back uniquely: a curve value of
    // 370 degrees would read back as an equivalent such as 10, and undriven axes could jump.
    binding.euler = euler;
    // Read back from the transform, so the next comparison is with exactly what it holds.
    binding.written = transform.LocalRotation();
    binding.hasWritten = true;
  }
  for (const auto& [slot, curve] : _channelCurves) _channels[static_cast<std::size_t>(slot)].second = value(curve);
}

// --- parameters

void Animator::Warn(const std::string& key, const std::function<std::string()>& message) {
  // Logs once per key, since callers may repeat the same mistake each frame. With a controller
  // bound the key is checked there, otherwise on this animator. The message is a callback so that
  // its text is built only when logged.
  bool first = _bound ? _bound->FirstWarning(key) : _warned.insert(key).second;
  if (first) log::Warning(message());
}

// Shared lookup behind the setters and getters: gives the index into _values, or -1 after a
// warning when the controller is missing, the name unknown or the type different. Setters then do
// nothing and getters return 0 or false. Binding first matters, as a later Bind would reset the
// value just set.
int Animator::Parameter(std::string_view name, ParameterType type, const char* use) {
  if (!Bind()) {
    Warn("no-controller",
         [&] { return DebugName() + " has no controller: " + use + "(" + Quoted(name) + ") is ignored"; });
    return -1;
  }
  int index = _bound->FindParameter(name);
  if (index < 0) {
    Warn("parameter:" + std::string(name), [&] {
      return DebugName() + ": unknown animator parameter " + Quoted(name) + " (controller " + _bound->Path() + ")";
    });
    return -1;
  }
  if (_bound->Parameters()[static_cast<std::size_t>(index)].type != type) {
    Warn("type:" + std::string(use) + ":" + std::string(name), [&] {
      return DebugName() + ": " + use + " on animator parameter " + Quoted(name) + " of another type (controller " +
             _bound->Path() + ") is ignored";
    });
    return -1;
  }
  return index;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (int i = Parameter(name, ParameterType::Float, "SetFloat"); i >= 0) _values[static_cast<std::size_t>(i)] = value;
}
float Animator::GetFloat(std::string_view name) {
  int i = Parameter(name, ParameterType::Float, "GetFloat");
  return i < 0 ? 0.f : static_cast<float>(_values[static_cast<std::size_t>(i)]);
}
void Animator::SetBool(std::string_view name, bool value) {
  if (int i = Parameter(name, ParameterType::Bool, "SetBool"); i >= 0)
    _values[static_cast<std::size_t>(i)] = value ? 1 : 0;
}
bool Animator::GetBool(std::string_view name) {
  int i = Parameter(name, ParameterType::Bool, "GetBool");
  return i >= 0 && _values[static_cast<std::size_t>(i)] != 0;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (int i = Parameter(name, ParameterType::Int, "SetInteger"); i >= 0) _values[static_cast<std::size_t>(i)] = value;
}
int Animator::GetInteger(std::string_view name) {
  int i = Parameter(name, ParameterType::Int, "GetInteger");
  return i < 0 ? 0 : static_cast<int>(_values[static_cast<std::size_t>(i)]);
}
// Stays set until a transition consumes it or ResetTrigger clears it, so setting it twice before
// then counts once.
void Animator::SetTrigger(std::string_view name) {
  if (int i = Parameter(name, ParameterType::Trigger, "SetTrigger"); i >= 0) _values[static_cast<std::size_t>(i)] = 1;
}
void Animator::ResetTrigger(std::string_view name) {
  if (int i = Parameter(name, ParameterType::Trigger, "ResetTrigger"); i >= 0) _values[static_cast<std::size_t>(i)] = 0;
}
bool Animator::GetTrigger(std::string_view name) {
  int i = Parameter(name, ParameterType::Trigger, "GetTrigger");
  return i >= 0 && _values[static_cast<std::size_t>(i)] != 0;
}

// --- states

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  // Binding must come before the jump; otherwise the next Update would bind and enter the default
  // state over it.
  if (!Bind()) {
    Warn("no-controller",
         [&] { return DebugName() + " has no controller: Play(" + Quoted(stateName) + ") is ignored"; });
    return;
  }
  if (layer != 0) {
    Warn("layer:" + std::to_string(layer), [&] {
      return DebugName() + ": animator layer " + std::to_string(layer) +
             " does not exist (only layer 0); Play is ignored";
    });
    return;
  }
  int state = _bound->FindState(stateName);
  if (state < 0) {
    Warn("state:" + std::string(stateName), [&] {
      return DebugName() + ": unknown animator state " + Quoted(stateName) + " (controller " + _bound->Path() + ")";
    });
    return;
  }
  // A normalised time of 0.5 in a 3 s clip starts at 1.5 s. Playing the current state restarts it.
  EnterState(state, static_cast<double>(normalizedTime) * StateLength(state));
}

const std::string& Animator::CurrentStateName() {
  if (!Bind()) return _noState;
  return _bound->States()[static_cast<std::size_t>(_state)].name;
}

float Animator::NormalizedTime() {
  if (!Bind()) return 0;
  // Not wrapped or clamped: 2.25 means a quarter into the third pass of a loop, and a clip without
  // a loop goes on past 1.
  return static_cast<float>(_time / StateLength(_state));
}

bool Animator::IsInState(std::string_view stateName) {
  if (!Bind()) return false;
  // Checked separately so that a misspelt name gives a warning, not just a silent false.
  if (_bound->FindState(stateName) < 0) {
    Warn("state:" + std::string(stateName), [&] {
      return DebugName() + ": unknown animator state " + Quoted(stateName) + " (controller " + _bound->Path() + ")";
    });
    return false;
  }
  return CurrentStateName() == stateName;
}

// Does not bind, so before the first Bind the fallback is returned. A channel bound once keeps
// answering with its last value, even in states that do not drive it.
float Animator::Channel(std::string_view name, float fallback) const {
  for (const auto& [n, v] : _channels)
    if (n == name) return v;
  return fallback;
}

bool Animator::HasChannel(std::string_view name) const {
  return std::any_of(_channels.begin(), _channels.end(), [&](const auto& c) { return c.first == name; });
}

void Animator::ReadFields(content::FieldReader& reader) {
  reader.Reference("controller", controller);
  reader.Float("speed", speed);
  // The current mode is turned into its content name first, so a record without the field leaves
  // the mode unchanged.
  std::string mode = updateMode == UpdateMode::UnscaledTime ? "unscaledTime" : "normal";
  reader.String("updateMode", mode);
  if (mode == "normal")
    updateMode = UpdateMode::Normal;
  else if (mode == "unscaledTime")
    updateMode = UpdateMode::UnscaledTime;
  else
    reader.Fail("updateMode", "expected \"normal\" or \"unscaledTime\", found " + Quoted(mode));
  bool enabled = Enabled();
  reader.Bool("enabled", enabled);
  SetEnabled(enabled);
}

}  // namespace engine::animation
