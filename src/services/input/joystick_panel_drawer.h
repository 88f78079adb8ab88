#pragma once
// JoysitckPanelDrawer: draws the joystick on every screen that shows a panel. A touch shows the
// body, the frame stands at the joystick's centre (under the touch, kept inside the screen's
// edges, following a dynamic joystick's drag), the handle follows the input (HandleRange x Radius
// x Input, in the canvas's units as Radius is), and release hides the body. A disabled joystick
// is hidden.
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
