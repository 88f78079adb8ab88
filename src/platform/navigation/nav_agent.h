#pragma once
// One walker on the navigation grid, owned and stepped by a NavigationWorld (see there for the
// step). It knows nothing of scene objects: NavMeshAgent ties one to a transform.
//
// Its position is always on the walkable surface (every move goes through NavGrid::Slide), so an
// agent is never inside an obstacle; its path is re-planned when the grid's walkability changes.
// An agent keeps its destination after arriving: pushed off it, it walks back by itself, and its
// remaining distance is always the true distance left to the end of its path.
#include <cstdint>
#include <vector>

#include "platform/math/vec.h"

namespace engine::navigation {

class NavigationWorld;

using NavAgentId = int;

struct NavAgentParams {
  float speed = 3.5f;          // m/s, the top speed along a path
  float acceleration = 8.f;    // m/s², both speeding up and braking
  float angularSpeed = 360.f;  // degrees/s the facing turns toward the velocity
  float stoppingDistance = 0;  // arrival: this close to the destination along the path
  float radius = 0.5f;         // for keeping apart from other agents
};

class NavAgent {
 public:
  NavAgent(const NavAgent&) = delete;
  NavAgent& operator=(const NavAgent&) = delete;

  // Tunables, read on every step.
  float speed;
  float acceleration;
  float angularSpeed;
  float stoppingDistance;
  float radius;
  // Holds the agent where it is (its path is kept); it is still pushed by others.
  bool isStopped = false;

  [[nodiscard]] NavAgentId Id() const { return _id; }
  [[nodiscard]] Vec3 Position() const { return _position; }
  [[nodiscard]] Vec3 Velocity() const { return _velocity; }
  // Facing as a turn about +y (0 faces +z, 90 faces +x).
  [[nodiscard]] float YawDegrees() const { return _yaw; }
  [[nodiscard]] Quat Rotation() const { return Quat::AngleAxis(_yaw, Vec3::Up()); }
  // Turns the facing at once (the step still turns it toward the velocity afterwards).
  void SetYawDegrees(float degrees);
  // Faces along `forward` on the XZ plane; a direction with no length there changes nothing.
  void SetForward(Vec3 forward);
  [[nodiscard]] Vec3 Forward() const { return Rotation() * Vec3::Forward(); }

  // Plans a path to `destination` from where the agent is. False when no exact path exists: the
  // agent then walks the partial path (see NavGrid::FindPath); false with no path at all only
  // when the grid has no walkable cell. The destination it already walks to or stands at (within
  // a millimetre) changes nothing, so it may be set every frame.
  bool SetDestination(Vec3 destination);
  [[nodiscard]] Vec3 Destination() const { return _destination; }
  [[nodiscard]] bool HasPath() const { return _hasPath; }
  [[nodiscard]] bool PathPartial() const { return _partial; }
  // Along the path from the agent to its end; once arrived the straight distance left to that
  // end (about 0 with a zero stopping distance, more while pushed off it); 0 without a
  // destination (never given one, or after ResetPath and Warp).
  [[nodiscard]] float RemainingDistance() const { return _remaining; }
  // The path being walked: the corner the agent is heading for first, then the rest.
  [[nodiscard]] const std::vector<Vec3>& Corners() const { return _corners; }
  [[nodiscard]] std::size_t NextCorner() const { return _nextCorner; }
  // True while the agent stands at its destination (from arriving until it is given another one,
  // or is pushed off it and walks back).
  [[nodiscard]] bool Arrived() const { return _arrived; }
  // True while it stands behind others bound for the same point, not there yet: it keeps its
  // path and remaining distance, and walks on when the way opens.
  [[nodiscard]] bool Waiting() const { return _waiting; }

  // Moves by `offset` now, staying on the surface (sliding along what blocks); the path is kept.
  // An agent without a path reports what it was moved by since the last step, over that step's
  // time, as its velocity on the next step: a walker driven by Move has a real velocity too.
  // Returns the displacement actually made.
  Vec3 Move(Vec3 offset);
  // Puts the agent at the walkable point nearest to `position` (within 2 m; false, not moved,
  // when there is none); the path is dropped and the velocity zeroed.
  bool Warp(Vec3 position);
  void ResetPath();

 private:
  friend class NavigationWorld;
  NavAgent(NavigationWorld& world, NavAgentId id, Vec3 position, const NavAgentParams& params);
  // Plans a path from here to the destination it has.
  bool Plan();
  void Arrive();
  void UpdateRemaining();

  NavigationWorld* _world;
  NavAgentId _id;
  Vec3 _position;
  Vec3 _velocity;
  Vec3 _moved;  // by Move since the last step
  float _yaw = 0;
  Vec3 _destination;
  Vec3 _end;  // where the path ends: the destination, or the nearest reachable point to it
  std::vector<Vec3> _corners;
  std::size_t _nextCorner = 0;
  std::uint64_t _pathVersion = 0;
  float _remaining = 0;
  bool _hasPath = false;
  bool _partial = false;
  bool _arrived = false;
  bool _waiting = false;
  // Why it waits in the world's re-plan queue, if it does (planning clears it).
  enum class Replan : std::uint8_t { None, Shortcut, Cut };
  Replan _replan = Replan::None;
};

}  // namespace engine::navigation
