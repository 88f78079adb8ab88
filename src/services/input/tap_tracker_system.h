#pragma once
// TapTrackerSystem: the primary pointer's state as entities, once per frame.
// - OnScreenTapUp lives from this run in the frame the pointer went up to the next run;
//   OnScreenTapDown the same for the frame it went down; OnScreenHold while it is held.
// - At most one entity of each kind exists.
#include "platform/ecs/injector.h"
#include "platform/ecs/system.h"
#include "platform/ecs/world.h"

namespace engine::input {
class PointerInput;
}

namespace mh {

class TapTrackerSystem : public engine::ecs::System {
 public:
  explicit TapTrackerSystem(engine::input::PointerInput& pointer) : _pointer(&pointer) {}

  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::input::PointerInput* _pointer;
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _tapDowns = nullptr;
  engine::ecs::Filter* _tapUps = nullptr;
  engine::ecs::Filter* _holds = nullptr;
};

}  // namespace mh
