#pragma once
// Countdowns that destroy their entity (and with it its scene object) when they run out. Both
// count with the frame time stored at the end of the previous frame, so the first frame counts 0.
#include "frame/lifetime/destroy_tag.h"
#include "frame/runner/time_service.h"
#include "platform/ecs/injector.h"
#include "platform/ecs/system.h"
#include "platform/ecs/world.h"

namespace mh {

class TimedDestructorSystem : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _filter = nullptr;
  TimeService* _time = nullptr;
};

class TimedDestruction : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _filter = nullptr;
  TimeService* _time = nullptr;
};

}  // namespace mh
