#pragma once
// ToggleJoystickProcessing: copies the frame's ToggleJoystickSignal into the shared
// JoystickConfig (the last signal in filter order wins). Must run in the frame the signals are
// raised, after their raisers and before their removal.
#include "platform/ecs/injector.h"
#include "platform/ecs/system.h"
#include "platform/ecs/world.h"

namespace mh {

class JoystickConfig;

class ToggleJoystickProcessing : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _signals = nullptr;
  JoystickConfig* _config = nullptr;
};

}  // namespace mh
