#pragma once
// JoystickSystem: the floating joystick. A touch puts its centre under the pointer, kept
// EdgeMargin inside the screen's edges; dragging away from it gives the input (pointer travel /
// Radius, cut by the dead zone, at most length 1, optionally one axis only and snapped to -1, 0,
// 1); releasing zeroes it. A dynamic joystick's centre follows a pointer dragged past
// MoveThreshold. While the config is disabled the input is zero and the centre stays under the
// pointer, so enabling it mid-touch goes on from there. Writes JoystickData on its one entity
// every frame; BodyPosition is in screen pixels.
// - Radius and EdgeMargin are in units of the canvas the joystick panel is drawn on (the first
//   panel's), so that the ring drawn in those units and the strength agree on every screen and
//   pixel ratio; with no panel they are screen pixels.
#include "platform/ecs/injector.h"
#include "platform/ecs/system.h"
#include "platform/ecs/world.h"
#include "platform/math/vec.h"
#include "platform/ui/rect.h"

namespace engine::input {
class PointerInput;
}
namespace engine::ui {
class UiRoot;
}

namespace mh {

class JoystickConfig;

class JoystickSystem : public engine::ecs::System {
 public:
  JoystickSystem(JoystickConfig& config, engine::input::PointerInput& pointer, const engine::ui::UiRoot& ui)
      : _config(&config), _pointer(&pointer), _ui(&ui) {}

  void Inject(engine::ecs::Injector& in) override;
  void Init() override;
  void Run() override;

  [[nodiscard]] const JoystickConfig& Config() const { return *_config; }
  [[nodiscard]] engine::ecs::Entity JoystickEntity() const { return _joystickData; }

 private:
  enum class Axis { Horizontal, Vertical };
  void Drag(float pixelsPerUnit);
  [[nodiscard]] float PixelsPerUnit() const;
  // The pointer as a centre: inside the screen by EdgeMargin where the screen is large enough.
  [[nodiscard]] engine::Vec3 Centre(engine::ui::Vec2 pointer, float pixelsPerUnit) const;
  [[nodiscard]] float Snap(float value, Axis axis) const;

  JoystickConfig* _config;
  engine::input::PointerInput* _pointer;
  const engine::ui::UiRoot* _ui;
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _tapDowns = nullptr;
  engine::ecs::Filter* _tapUps = nullptr;
  engine::ecs::Filter* _holds = nullptr;
  engine::ecs::Filter* _panels = nullptr;
  engine::ecs::Entity _joystickData = engine::ecs::Entity::Null();
  engine::ui::Vec2 _input;
  engine::Vec3 _downPosition;
};

}  // namespace mh
