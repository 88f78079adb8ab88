#pragma once
// A component of a scene object: behaviour that the engine drives through its events.
// Event order, per component:
// - Awake once, when its object is first active in the hierarchy (at load, instantiation or
//   activation), then OnEnable if the component is enabled.
// - Start once, before the first FixedUpdate or Update that the component takes part in.
// - FixedUpdate on every physics step, Update and LateUpdate every frame, while the component is
//   enabled and its object active in the hierarchy.
// - OnDisable when it stops being enabled-and-active; OnDestroy when it is destroyed after Awake.
// Named methods can be exposed and invoked after a delay (Invoke), and stepwise routines started
// on a component stop when it is destroyed.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/object.h"
#include "platform/scene/routine.h"

namespace engine {

class SceneObject;
class Transform;
class Engine;
namespace content {
class FieldReader;
}

class Component : public Object {
 public:
  Component() = default;

  [[nodiscard]] SceneObject& Owner() const { return *_owner; }
  [[nodiscard]] Transform& GetTransform() const;
  [[nodiscard]] Engine& GetEngine() const;

  [[nodiscard]] bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  [[nodiscard]] bool IsActiveAndEnabled() const;
  [[nodiscard]] bool IsDestroyed() const { return _destroyRequested; }

  // Calls the exposed method `name` after `delay` seconds of game time.
  void Invoke(std::string_view name, float delay);
  void CancelInvoke();
  [[nodiscard]] bool HasMethod(std::string_view name) const;
  // Runs an exposed method now; false when there is none by that name.
  bool CallMethod(std::string_view name);

  // Starts a stepwise routine owned by this component: its first step runs now.
  RoutineHandle StartRoutine(std::unique_ptr<Routine> routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Reads the component's authored fields; unknown fields are an error of the reader.
  virtual void ReadFields(content::FieldReader& reader);

  [[nodiscard]] std::string DebugName() const override;

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  void ExposeMethod(std::string name, std::function<void()> method);

 private:
  friend class SceneObject;
  friend class Engine;

  // Brings the enabled-and-active state in line with the object: Awake, OnEnable or OnDisable.
  void SyncActivation();
  // Runs one engine event. An error escaping it is logged with the component and the event, and
  // the frame goes on, as it does for every other component.
  void Dispatch(void (Component::*event)(), const char* eventName);

  SceneObject* _owner = nullptr;
  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _enableCalled = false;  // OnEnable called and no OnDisable since
  // Where the engine's list of running components holds this one, so forgetting it is O(1).
  std::size_t _runningSlot = static_cast<std::size_t>(-1);
  bool _destroyRequested = false;
  std::vector<std::pair<std::string, std::function<void()>>> _methods;
};

}  // namespace engine
