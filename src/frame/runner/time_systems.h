#pragma once
#include "frame/runner/time_service.h"
#include "platform/ecs/injector.h"
#include "platform/ecs/system.h"
#include "platform/scene/time.h"

namespace mh {

// Stores the engine's game time and frame delta.
class FrameTimeSystem : public engine::ecs::System {
 public:
  explicit FrameTimeSystem(const engine::Time& engineTime) : _engineTime(engineTime) {}
  void Inject(engine::ecs::Injector& in) override { in.Service(_time); }
  void Run() override;

 private:
  const engine::Time& _engineTime;
  TimeService* _time = nullptr;
};

// Stores the length of the physics step.
class FixedTimeSystem : public engine::ecs::System {
 public:
  explicit FixedTimeSystem(const engine::Time& engineTime) : _engineTime(engineTime) {}
  void Inject(engine::ecs::Injector& in) override { in.Service(_time); }
  void Run() override;

 private:
  const engine::Time& _engineTime;
  TimeService* _time = nullptr;
};

}  // namespace mh
