#pragma once
// A state machine for Animators (content type "AnimatorController"): parameters, states that each
// play a clip, a default state, and transitions between states.
// - A state plays at its "speed", times the value of its "speedParameter" (a float parameter)
//   when it names one; a negative product plays the clip backwards.
// - Parameters are float, int, bool or trigger, with a default. A trigger stays set until a
//   transition that tests it is taken (which consumes it) or it is reset.
// - A transition goes from a state, or from "any" state, to a state. It is taken when all its
//   conditions hold and, with an exit time, once the state's normalised time has reached it
//   (1 = the end of the clip's first pass). A transition with neither is refused: it would fire
//   every frame.
// - Transitions are instant: there is no cross-fade, so "duration" may only be 0.
// - "any" transitions are tested first, then those of the current state, each in authored order;
//   the first that holds wins, and at most one is taken per update. An "any" transition does not
//   re-enter the state it leads to unless "canTransitionToSelf" is set.
// - Everything is resolved to indices at load; bad content (duplicate parameter or state, an
//   unknown state or parameter, a condition that does not fit its parameter's type) fails at load
//   naming the file and the JSON path.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/content/asset.h"
#include "platform/core/object.h"

namespace engine::animation {

enum class ParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  ParameterType type = ParameterType::Float;
  double defaultValue = 0;  // bools and triggers as 0 or 1
};

struct AnimatorState {
  std::string name;
  Ref<AnimationClip> clip;  // null: an empty state that lasts one second
  float speed = 1;
  // A float parameter that multiplies `speed` ("speedParameter"), so the game can pace a clip (a
  // walk with the walker's speed, a shot with the reload); -1: none.
  int speedParameter = -1;
};

enum class ConditionMode { Greater, Less, Equals, NotEquals, True, False, Trigger };

struct TransitionCondition {
  int parameter = 0;  // index into Parameters()
  ConditionMode mode = ConditionMode::True;
  double threshold = 0;
};

struct AnimatorTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;  // index into States(), or kAnyState
  int to = 0;
  std::vector<TransitionCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;
  bool canTransitionToSelf = false;
};

class AnimatorController : public content::Asset {
 public:
  [[nodiscard]] const std::vector<AnimatorParameter>& Parameters() const { return _parameters; }
  [[nodiscard]] const std::vector<AnimatorState>& States() const { return _states; }
  [[nodiscard]] const std::vector<AnimatorTransition>& Transitions() const { return _transitions; }
  [[nodiscard]] int DefaultState() const { return _defaultState; }
  // Index by name, or -1.
  [[nodiscard]] int FindParameter(std::string_view name) const;
  [[nodiscard]] int FindState(std::string_view name) const;

  // True the first time `key` is seen: the warnings of every Animator that uses this controller
  // are given once per name, however many objects share it.
  bool FirstWarning(const std::string& key) const { return _warned.insert(key).second; }

  void ReadFields(content::FieldReader& reader) override;

 private:
  std::vector<AnimatorParameter> _parameters;
  std::vector<AnimatorState> _states;
  std::vector<AnimatorTransition> _transitions;
  int _defaultState = 0;
  mutable std::set<std::string, std::less<>> _warned;
};

}  // namespace engine::animation
