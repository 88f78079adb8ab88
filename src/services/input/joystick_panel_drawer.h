#pragma once
// JoysitckPanelDrawer: draws the joystick on every screen that shows a panel. A touch shows the
// body under the pointer, the handle follows the input (HandleRange x Radius x Input), a dynamic
// joystick's frame follows its centre, and release hides the body. A disabled joystick is hidden.
#include "platform/ecs/injector.h"
#include "platform/ecs/system.h"
#include "platform/ecs/world.h"

namespace mh {

class JoystickConfig;

class JoysitckPanelDrawer : public engine::ecs::System {
 public:
  explicit JoysitckPanelDrawer(JoystickConfig& config) : _config(&config) {}

  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

  [[nodiscard]] const JoystickConfig& Config() const { return *_config; }

 private:
  JoystickConfig* _config;
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _panels = nullptr;
  engine::ecs::Filter* _joysticks = nullptr;
  engine::ecs::Filter* _tapDowns = nullptr;
  engine::ecs::Filter* _tapUps = nullptr;
  engine::ecs::Filter* _holds = nullptr;
};

}  // namespace mh
