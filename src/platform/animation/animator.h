#pragma once
// Plays an AnimatorController on a scene object (content type "Animator").
// Every Update, in this order:
//  1. the current state's playback time advances by deltaTime * speed * the state's speed (times
//     its speed parameter's value, when it has one) (game time, or real time in
//     UpdateMode::UnscaledTime so UI runs while the game is paused);
//  2. the clip's events between the previous and the new time fire, once per pass, in time order
//     (a long frame fires every pass it covers, a loop fires again each loop; entering a state
//     includes its start time, so an event at 0 fires in the first update of the state). They
//     reach the components of the animator's own object. A handler that jumps to a state (Play)
//     ends the pass: the rest of its events and this update's transitions are skipped;
//  3. the state's clip is applied at its clip time: wrapped when it loops, held at the end
//     otherwise;
//  4. transitions are tested (see animator_controller.h) and at most one is taken: the new state
//     starts at time 0 and its clip is applied there. Properties it does not drive keep the
//     values the state before left them at (no blending, no reset).
// Parameters and states are named by the game's data; an unknown name (or a parameter used with
// the wrong type) logs one warning per name and controller and is otherwise ignored.
// The controller is bound lazily (first use or when `controller` changes): parameters take their
// defaults and the default state starts.
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/animation/animator_controller.h"
#include "platform/core/object.h"
#include "platform/math/vec.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_fwd.h"

namespace engine::animation {

enum class UpdateMode { Normal, UnscaledTime };

class Animator : public Component {
 public:
  Ref<AnimatorController> controller;
  float speed = 1;
  UpdateMode updateMode = UpdateMode::Normal;

  void SetFloat(std::string_view name, float value);
  [[nodiscard]] float GetFloat(std::string_view name);
  void SetBool(std::string_view name, bool value);
  [[nodiscard]] bool GetBool(std::string_view name);
  void SetInteger(std::string_view name, int value);
  [[nodiscard]] int GetInteger(std::string_view name);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  // Whether a trigger is set and not yet consumed.
  [[nodiscard]] bool GetTrigger(std::string_view name);

  // Jumps to a state at a normalised time (0 = its start, 1 = the end of its first pass); the
  // next Update goes on from there. Only layer 0 exists.
  void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0);
  // The current state's name; empty without a controller.
  [[nodiscard]] const std::string& CurrentStateName();
  // Playback time over the clip length; it runs past 1 (a loop's pass count, or a held end).
  [[nodiscard]] float NormalizedTime();
  [[nodiscard]] bool IsInState(std::string_view stateName);

  // A float channel written by the clips (0 until a clip drives it).
  [[nodiscard]] float Channel(std::string_view name, float fallback = 0) const;
  [[nodiscard]] bool HasChannel(std::string_view name) const;

  void ReadFields(content::FieldReader& reader) override;

 protected:
  void Update() override;

 private:
  // Per distinct child path of the current clip: the object and which curve drives each of its
  // nine transform properties (-1 for none).
  struct TargetBinding {
    Ref<SceneObject> object;
    int firstCurve = 0;  // the curve whose path this is
    int curves[kTransformTargets];
    bool rotates = false;
    // The Euler angles last written, so axes the clip does not drive keep their authored values
    // (reading them back from the quaternion would fold pitch past 90 degrees).
    Vec3 euler;
    Quat written;
    bool hasWritten = false;
  };

  [[nodiscard]] bool Bind();
  void EnterState(int state, double playbackTime);
  void BindClip();
  [[nodiscard]] const AnimationClip* CurrentClip() const;
  [[nodiscard]] double StateLength(int state) const;
  void FireEvents(double from, double to, bool includeStart);
  bool CallEvent(const std::string& method, unsigned serial);
  // Takes the first transition that holds; true when it did.
  bool TakeTransition();
  [[nodiscard]] bool Holds(const AnimatorTransition& transition) const;
  void ApplyPose();
  // The index of a parameter of `type`, or -1 after a warning.
  int Parameter(std::string_view name, ParameterType type, const char* use);
  // Logs the message (built only then) the first time `key` is seen.
  void Warn(const std::string& key, const std::function<std::string()>& message);

  const AnimatorController* _bound = nullptr;
  std::vector<double> _values;  // per controller parameter
  int _state = -1;
  double _time = 0;       // playback time in the current state (clip seconds), unwrapped
  bool _entered = false;  // the state was entered since the last update: its start time counts
  unsigned _serial = 0;   // bumped on every state entry, so events notice a jump made by a handler
  std::vector<TargetBinding> _targets;
  std::vector<TargetBinding> _previousTargets;
  std::vector<std::pair<int, int>> _channelCurves;  // (channel slot, curve index)
  std::vector<std::pair<std::string, float>> _channels;
  std::set<std::string, std::less<>> _warned;  // warnings given while no controller is bound
  std::string _noState;
};

}  // namespace engine::animation
