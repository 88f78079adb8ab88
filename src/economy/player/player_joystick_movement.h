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
// - When the sweep hits, the player slides: the direction loses its part into the surface's
//   (horizontal) normal and what is left is swept again over its own share of the step + 0.1;
//   if that is free too the agent moves by it, otherwise not at all. A push straight at a wall
//   (less than kMinSlide left along it) moves nothing.
// - The character's kinematic body is given the velocity of the move just made (zero when it
//   did not move): the physics step measures a kinematic body per step, which reads zero on
//   the second step of a frame that has two, and zones that wait for a still player read it.
#include "platform/ecs/injector.h"
#include "platform/ecs/system.h"
#include "platform/ecs/world.h"
#include "platform/math/vec.h"
#include "platform/physics/physics_fwd.h"

namespace mh {

class JoystickConfig;
struct TimeService;

class PlayerJoystickMovement : public engine::ecs::System {
 public:
  static constexpr float kSweepMargin = 0.1f;
  // Below this length the part of a blocked push along the wall is no slide: head-on stays put.
  static constexpr float kMinSlide = 1e-3f;

  explicit PlayerJoystickMovement(JoystickConfig& config) : _config(&config) {}

  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

  [[nodiscard]] const JoystickConfig& Config() const { return *_config; }
  [[nodiscard]] engine::Vec3 MoveDirection() const { return _moveDirection; }

 private:
  // The direction the player may move this frame: `direction` when the sweep is free, its
  // slide along what it hits when that is free, else zero.
  static engine::Vec3 FreeWay(const engine::physics::Rigidbody* body, engine::Vec3 direction, float step);

  JoystickConfig* _config;
  TimeService* _time = nullptr;
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _joysticks = nullptr;
  engine::ecs::Filter* _gamePlay = nullptr;
  engine::ecs::Filter* _players = nullptr;
  engine::Vec3 _moveDirection;
};

}  // namespace mh
