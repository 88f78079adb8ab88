/*
 * Turns changes in a component's enabled flag or its object's active state into paired lifecycle
 * events, and forwards delayed calls and routines to the engine. SyncActivation compares the
 * wanted state with the flags of what was already called and dispatches only the difference. The
 * forwarding calls go through the owner, so they need a component that is attached to an object.
 */
#include "platform/scene/component.h"

#include <exception>

#include "platform/content/field_reader.h"
#include "platform/log/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"

namespace engine {

Transform& Component::GetTransform() const { return _owner->GetTransform(); }
Engine& Component::GetEngine() const { return _owner->GetEngine(); }

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  if (_owner) SyncActivation();
}

bool Component::IsActiveAndEnabled() const {
  return _enabled && !_destroyRequested && _owner && _owner->ActiveInHierarchy();
}

void Component::SyncActivation() {
  if (!_owner || !_owner->_live) return;
  bool active = _owner->ActiveInHierarchy() && !_destroyRequested;
  // _awoken is set before the event, so a SetEnabled call inside Awake re-enters here without
  // waking the component twice.
  if (active && !_awoken) {
    _awoken = true;
    GetEngine().Wake(*this);
    Dispatch(&Component::Awake, "Awake");
  }
  // _enabled is read after Awake has run, so a component that disables itself there gets no
  // OnEnable.
  bool shouldBeEnabled = active && _enabled;
  if (shouldBeEnabled && !_enableCalled) {
    _enableCalled = true;
    Dispatch(&Component::OnEnable, "OnEnable");
  } else if (!shouldBeEnabled && _enableCalled) {
    _enableCalled = false;
    Dispatch(&Component::OnDisable, "OnDisable");
  }
}

void Component::Dispatch(void (Component::*event)(), const char* eventName) {
  try {
    (this->*event)();
  } catch (const std::exception& error) {
    log::Error("Error in " + DebugName() + "." + eventName + ": " + error.what());
  }
}

void Component::Invoke(std::string_view name, float delay) {
  if (!HasMethod(name)) {
    log::Error("Trying to invoke method " + DebugName() + "." + std::string(name) + ": no such method");
    return;
  }
  GetEngine().Invoke(*this, std::string(name), delay);
}

void Component::CancelInvoke() { GetEngine().CancelInvoke(*this); }

bool Component::HasMethod(std::string_view name) const {
  for (const auto& [n, f] : _methods)
    if (n == name) return true;
  return false;
}

// Names are compared in the order they were exposed, so the earliest of two equal names runs.
// Unlike Dispatch, this lets an exception reach the caller.
bool Component::CallMethod(std::string_view name) {
  for (const auto& [n, f] : _methods)
    if (n == name) {
      f();
      return true;
    }
  return false;
}

void Component::ExposeMethod(std::string name, std::function<void()> method) {
  _methods.emplace_back(std::move(name), std::move(method));
}

RoutineHandle Component::StartRoutine(std::unique_ptr<Routine> routine) {
  Engine& engine = GetEngine();
  // The component is passed as owner, which is what StopAllRoutines and the engine's Forget later
  // match on.
  return engine.Routines().Start(std::move(routine), this, engine.GetTime().time, engine.GetTime().frameCount);
}

void Component::StopRoutine(RoutineHandle handle) { GetEngine().Routines().Stop(handle); }

void Component::StopAllRoutines() { GetEngine().Routines().StopOwnedBy(this); }

void Component::ReadFields(content::FieldReader&) {}

std::string Component::DebugName() const {
  std::string type = Object::DebugName();
  return _owner ? _owner->Name() + "/" + type : type;
}

}  // namespace engine
