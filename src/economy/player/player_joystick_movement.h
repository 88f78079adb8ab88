#pragma once
// PlayerJoystickMovement: the player's character walks where the joystick points.
// - During game play with the joystick on, the move direction is (Input.x, 0, Input.y) (world
//   axes: up on the screen walks +z); otherwise zero. Without a joystick entity it keeps the
//   last direction.
// - No direction: the player gets AgentStoppedTag. A direction: the tag goes, and unless a
//   physics sweep of its body finds a solid within step + 0.1 (step = frame time x agent
//   speed), its agent is moved by direction x step (not normalised: half a deflection walks
//   half as far; the agent slides along the surface's edges); it faces the direction even when
//   blocked.
// - The character's kinematic body is given the velocity of the move just made (zero when it
//   did not move): the physics step measures a kinematic body per step, which reads zero on
//   the second step of a frame that has two, and zones that wait for a still player read it.
#include "platform/ecs/injector.h"
#include "platform/ecs/system.h"
#include "platform/ecs/world.h"
#include "platform/math/vec.h"

namespace mh {

class JoystickConfig;
struct TimeService;

class PlayerJoystickMovement : public engine::ecs::System {
 public:
  static constexpr float kSweepMargin = 0.1f;

  explicit PlayerJoystickMovement(JoystickConfig& config) : _config(&config) {}

  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

  [[nodiscard]] const JoystickConfig& Config() const { return *_config; }
  [[nodiscard]] engine::Vec3 MoveDirection() const { return _moveDirection; }

 private:
  JoystickConfig* _config;
  TimeService* _time = nullptr;
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _joysticks = nullptr;
  engine::ecs::Filter* _gamePlay = nullptr;
  engine::ecs::Filter* _players = nullptr;
  engine::Vec3 _moveDirection;
};

}  // namespace mh
