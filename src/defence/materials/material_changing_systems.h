#pragma once
// TimeMaterialChangeProcessing: a hit material's timer runs down with the frame time; when it is
// out the visual parts get their default materials back and the timer goes.
#include "platform/ecs/injector.h"
#include "platform/ecs/system.h"
#include "platform/ecs/world.h"

namespace mh {
struct TimeService;
}

namespace mh::MaterialChanging {

class TimeMaterialChangeProcessing : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  TimeService* _time = nullptr;
  engine::ecs::Filter* _changed = nullptr;
};

}  // namespace mh::MaterialChanging
