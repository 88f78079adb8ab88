#pragma once
// JoystickSystem: the floating joystick. A touch puts its centre under the pointer; dragging away
// from it gives the input (pointer travel / Radius, cut by the dead zone, at most length 1,
// optionally one axis only and snapped to -1, 0, 1); releasing zeroes it. A dynamic joystick's
// centre follows a pointer dragged past MoveThreshold. While the config is disabled the input
// is zero and the centre stays under the pointer, so enabling it mid-touch goes on from there.
// Writes JoystickData on its one entity every frame.
#include "platform/ecs/injector.h"
#include "platform/ecs/system.h"
#include "platform/ecs/world.h"
#include "platform/math/vec.h"
#include "platform/ui/rect.h"

namespace engine::input {
class PointerInput;
}

namespace mh {

class JoystickConfig;

class JoystickSystem : public engine::ecs::System {
 public:
  JoystickSystem(JoystickConfig& config, engine::input::PointerInput& pointer) : _config(&config), _pointer(&pointer) {}

  void Inject(engine::ecs::Injector& in) override;
  void Init() override;
  void Run() override;

  [[nodiscard]] const JoystickConfig& Config() const { return *_config; }
  [[nodiscard]] engine::ecs::Entity JoystickEntity() const { return _joystickData; }

 private:
  enum class Axis { Horizontal, Vertical };
  void Drag();
  [[nodiscard]] float Snap(float value, Axis axis) const;

  JoystickConfig* _config;
  engine::input::PointerInput* _pointer;
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _tapDowns = nullptr;
  engine::ecs::Filter* _tapUps = nullptr;
  engine::ecs::Filter* _holds = nullptr;
  engine::ecs::Entity _joystickData = engine::ecs::Entity::Null();
  engine::ui::Vec2 _input;
  engine::Vec3 _downPosition;
};

}  // namespace mh
