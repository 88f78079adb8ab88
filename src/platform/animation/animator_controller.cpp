/*
 * Reads a controller record into tables linked by index instead of by name. Parameters come first,
 * then states, the default state and transitions, because each step looks up names in the lists
 * filled before it; the record's own key order plays no part. The find methods do those look-ups
 * during loading and answer callers afterwards. The helpers above them reject missing text and
 * conditions that cannot apply to their parameter's type, so stored indices and modes have already
 * been checked.
 */
#include "platform/animation/animator_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/content/field_reader.h"

namespace engine::animation {

namespace {
struct ModeName {
  std::string_view name;
  ConditionMode mode;
};
constexpr ModeName kModes[] = {
    {"greater", ConditionMode::Greater},     {"less", ConditionMode::Less}, {"equals", ConditionMode::Equals},
    {"notEquals", ConditionMode::NotEquals}, {"true", ConditionMode::True}, {"false", ConditionMode::False},
    {"trigger", ConditionMode::Trigger},
};

// Equality is for ints only: a float parameter with "equals" is refused, since float values seldom
// match a threshold exactly. Bools and triggers have modes of their own and cannot be compared
// with a number.
bool ModeFits(ConditionMode mode, ParameterType type) {
  switch (type) {
    case ParameterType::Float: return mode == ConditionMode::Greater || mode == ConditionMode::Less;
    case ParameterType::Int:
      return mode == ConditionMode::Greater || mode == ConditionMode::Less || mode == ConditionMode::Equals ||
             mode == ConditionMode::NotEquals;
    case ParameterType::Bool: return mode == ConditionMode::True || mode == ConditionMode::False;
    case ParameterType::Trigger: return mode == ConditionMode::Trigger;
  }
  return false;
}

const char* TypeWord(ParameterType type) {
  switch (type) {
    case ParameterType::Float: return "float";
    case ParameterType::Int: return "int";
    case ParameterType::Bool: return "bool";
    case ParameterType::Trigger: return "trigger";
  }
  return "?";
}

// An absent key and an empty text fail with different messages, so the author can tell a forgotten
// field from a blank one.
std::string RequiredString(content::FieldReader& reader, std::string_view key) {
  if (!reader.Has(key)) reader.Fail(key, "required");
  std::string value;
  reader.String(key, value);
  if (value.empty()) reader.Fail(key, "may not be empty");
  return value;
}
}  // namespace

// While loading, this sees just the entries pushed so far, which is what lets ReadFields use it
// both to spot duplicates and to resolve references.
int AnimatorController::FindParameter(std::string_view name) const {
  for (std::size_t i = 0; i < _parameters.size(); ++i)
    if (_parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

// The -1 for a miss equals AnimatorTransition::kAnyState, so a result stored as a transition's
// source must be tested first; otherwise a misspelt state name would act as "any".
int AnimatorController::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < _states.size(); ++i)
    if (_states[i].name == name) return static_cast<int>(i);
  return -1;
}

void AnimatorController::ReadFields(content::FieldReader& reader) {
  reader.RecordList("parameters", [&](std::size_t, content::FieldReader& r) {
    AnimatorParameter p;
    p.name = RequiredString(r, "name");
    // Tested before the push below, so the new entry cannot match itself.
    if (FindParameter(p.name) >= 0) r.Fail("name", "duplicate parameter \"" + p.name + "\"");
    std::string type = RequiredString(r, "type");
    if (type == "float") {
      p.type = ParameterType::Float;
      // Each type is read through a local of its own type, then widened to the double that
      // parameters share; a bool becomes 1 or 0.
      float value = 0;
      r.Float("default", value);
      p.defaultValue = value;
    } else if (type == "int") {
      p.type = ParameterType::Int;
      int value = 0;
      r.Int("default", value);
      p.defaultValue = value;
    } else if (type == "bool") {
      p.type = ParameterType::Bool;
      bool value = false;
      r.Bool("default", value);
      p.defaultValue = value ? 1 : 0;
    } else if (type == "trigger") {
      p.type = ParameterType::Trigger;
      if (r.Has("default")) r.Fail("default", "a trigger starts unset");
    } else {
      r.Fail("type", "expected float, int, bool or trigger, found \"" + type + "\"");
    }
    _parameters.push_back(std::move(p));
  });

  reader.RecordList("states", [&](std::size_t, content::FieldReader& r) {
    AnimatorState s;
    s.name = RequiredString(r, "name");
    // Transitions compare their source with "any" before looking up states, so a state of that
    // name could never be a source.
    if (s.name == "any") r.Fail("name", "\"any\" names every state in transitions and cannot be a state");
    if (FindState(s.name) >= 0) r.Fail("name", "duplicate state \"" + s.name + "\"");
    r.Reference("clip", s.clip);
    r.Float("speed", s.speed);
    // Playback time is advanced by a product that includes this speed, so an infinity or NaN would
    // spoil the time for good. Negative values pass, as they play backwards.
    if (!std::isfinite(s.speed)) r.Fail("speed", "expected a finite number");
    if (r.Has("speedParameter")) {
      std::string parameter = RequiredString(r, "speedParameter");
      s.speedParameter = FindParameter(parameter);
      if (s.speedParameter < 0) r.Fail("speedParameter", "unknown parameter \"" + parameter + "\"");
      // The index is used straight after the check above, so this relies on Fail not returning.
      // The same holds for the condition's mode and parameter further down.
      if (_parameters[static_cast<std::size_t>(s.speedParameter)].type != ParameterType::Float)
        r.Fail("speedParameter", "\"" + parameter + "\" is not a float parameter");
    }
    _states.push_back(std::move(s));
  });
  // Must stay ahead of the default state: without a "defaultState" key the index remains 0, the
  // first authored state, which exists only if the list is not empty.
  if (_states.empty()) reader.Fail("states", "a controller needs at least one state");

  if (reader.Has("defaultState")) {
    std::string name;
    reader.String("defaultState", name);
    _defaultState = FindState(name);
    if (_defaultState < 0) reader.Fail("defaultState", "unknown state \"" + name + "\"");
  }

  reader.RecordList("transitions", [&](std::size_t, content::FieldReader& r) {
    AnimatorTransition t;
    std::string from = RequiredString(r, "from");
    // For "any" nothing is looked up, and the source keeps its initial kAnyState.
    if (from != "any") {
      t.from = FindState(from);
      if (t.from < 0) r.Fail("from", "unknown state \"" + from + "\"");
    }
    std::string to = RequiredString(r, "to");
    t.to = FindState(to);
    if (t.to < 0) r.Fail("to", "unknown state \"" + to + "\"");

    r.RecordList("conditions", [&](std::size_t, content::FieldReader& c) {
      TransitionCondition condition;
      std::string parameter = RequiredString(c, "parameter");
      condition.parameter = FindParameter(parameter);
      if (condition.parameter < 0) c.Fail("parameter", "unknown parameter \"" + parameter + "\"");
      std::string mode = RequiredString(c, "mode");
      auto it = std::find_if(std::begin(kModes), std::end(kModes), [&](const ModeName& m) { return m.name == mode; });
      if (it == std::end(kModes))
        c.Fail("mode", "unknown mode \"" + mode + "\" (greater, less, equals, notEquals, true, false, trigger)");
      condition.mode = it->mode;
      ParameterType type = _parameters[static_cast<std::size_t>(condition.parameter)].type;
      if (!ModeFits(condition.mode, type))
        c.Fail("mode", "\"" + mode + "\" does not apply to the " + TypeWord(type) + " parameter \"" + parameter + "\"");
      // These four modes compare with a number, so they must have a threshold. The other three
      // refuse one, so that a value with no effect is not left in the content.
      bool needsThreshold = condition.mode == ConditionMode::Greater || condition.mode == ConditionMode::Less ||
                            condition.mode == ConditionMode::Equals || condition.mode == ConditionMode::NotEquals;
      if (needsThreshold) {
        if (!c.Has("threshold")) c.Fail("threshold", "required for \"" + mode + "\"");
        // An int threshold goes through an int, which a double holds without rounding.
        if (type == ParameterType::Int) {
          int value = 0;
          c.Int("threshold", value);
          condition.threshold = value;
        } else {
          float value = 0;
          c.Float("threshold", value);
          condition.threshold = value;
        }
      } else if (c.Has("threshold")) {
        c.Fail("threshold", "\"" + mode + "\" takes no threshold");
      }
      t.conditions.push_back(condition);
    });

    r.Bool("hasExitTime", t.hasExitTime);
    r.Float("exitTime", t.exitTime);
    if (t.exitTime < 0) r.Fail("exitTime", "a normalised time is 0 or more");
    // An exit time without its flag would be ignored silently, so it fails instead. Testing the
    // key rather than the value also catches an authored 1, which equals the default.
    if (r.Has("exitTime") && !t.hasExitTime) r.Fail("exitTime", "set \"hasExitTime\": true to use an exit time");
    // Read only to be checked: the value is not stored in the transition.
    float duration = 0;
    r.Float("duration", duration);
    if (duration != 0) r.Fail("duration", "transitions are instant: cross-fades are not supported, use 0");
    r.Bool("canTransitionToSelf", t.canTransitionToSelf);
    // The flag matters only for "any", where the current state may also be the target. A
    // transition from "run" to "run" names itself on purpose and loads without it.
    if (t.canTransitionToSelf && t.from != AnimatorTransition::kAnyState)
      r.Fail("canTransitionToSelf", "applies to transitions from \"any\" only");
    if (t.conditions.empty() && !t.hasExitTime)
      r.Fail("", "a transition needs a condition or an exit time, or it would be taken every update");
    _transitions.push_back(std::move(t));
  });
}

}  // namespace engine::animation
