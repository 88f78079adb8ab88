#pragma once
// Runs stepwise routines for code that has no scene component of its own (systems): the
// routines live on the runner's scene object. Content names it "RoutineRunner"; the engine's
// scheduler beneath it is engine::RoutineRunner.
#include <memory>

#include "frame/runner/systems_provider.h"
#include "platform/scene/component.h"
#include "platform/scene/routine.h"

namespace mh {

class IRoutineRunner {
 public:
  virtual ~IRoutineRunner() = default;
  virtual engine::RoutineHandle RunRoutine(std::unique_ptr<engine::Routine> routine) = 0;
  virtual void HaltRoutine(engine::RoutineHandle handle) = 0;
};

class SystemsRoutineRunner : public engine::Component, public IRoutineRunner {
 public:
  engine::RoutineHandle RunRoutine(std::unique_ptr<engine::Routine> routine) override {
    return StartRoutine(std::move(routine));
  }
  void HaltRoutine(engine::RoutineHandle handle) override { StopRoutine(handle); }
};

// "RoutineRunner": no systems; binds its runner into the application container (when there is
// one) under SystemsRoutineRunner and injects it into the top-level collection under IRoutineRunner.
class RoutineRunnerProvider : public engine::Component, public ISystemsProvider {
 public:
  static constexpr const char* kCollectionName = "RoutineRunner";

  void ReadFields(engine::content::FieldReader& reader) override;
  std::unique_ptr<engine::ecs::SystemCollection> GetSystems(engine::ecs::World& world,
                                                            engine::ecs::SystemCollection& endFrame,
                                                            engine::ecs::SystemCollection& mainSystems) override;
  void SetRunner(SystemsRoutineRunner* runner) { routineRunner = runner; }

 private:
  engine::Ref<SystemsRoutineRunner> routineRunner;
};

}  // namespace mh
