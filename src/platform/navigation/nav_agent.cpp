// Agent state changes made by game code; the stepping is in navigation_world.cpp.
#include "platform/navigation/nav_agent.h"

#include <cmath>
#include <limits>

#include "platform/math/vec.h"
#include "platform/navigation/navigation_world.h"

namespace engine::navigation {
namespace {

// Metres on the ground plane; height plays no part, since a new destination is moved to ground
// height before it is compared.
constexpr float kSameDestination = 1e-3f;

float FlatDistance(Vec3 a, Vec3 b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z)); }

}  // namespace

NavAgent::NavAgent(NavigationWorld& world, NavAgentId id, Vec3 position, const NavAgentParams& params)
    : speed(params.speed),
      acceleration(params.acceleration),
      angularSpeed(params.angularSpeed),
      stoppingDistance(params.stoppingDistance),
      radius(params.radius),
      _world(&world),
      _id(id) {
  const NavGrid& grid = world.Grid();
  // The given point at ground height stands in only when sampling finds no walkable point;
  // otherwise the snapped one replaces it.
  _position = {position.x, grid.GroundHeight(), position.z};
  Vec3 snapped;
  if (grid.SamplePosition(position, std::numeric_limits<float>::max(), snapped)) _position = snapped;
  _destination = _position;
  _end = _position;
}

bool NavAgent::SetDestination(Vec3 destination) {
  const Vec3 d{destination.x, _world->Grid().GroundHeight(), destination.z};
  // With neither a path nor an arrival the stored destination may be stale, as after ResetPath, so
  // the same point must be planned again. Otherwise the earlier answer is repeated, partial or
  // exact.
  if ((_hasPath || _arrived) && FlatDistance(d, _destination) <= kSameDestination) return !_partial;
  _destination = d;
  return Plan();
}

bool NavAgent::Plan() {
  const NavGrid& grid = _world->Grid();
  _arrived = false;
  _waiting = false;
  _replan = Replan::None;
  const bool exact = grid.FindPath(_position, _destination, _corners);
  _pathVersion = grid.Version();
  _hasPath = !_corners.empty();
  _partial = !exact;
  // With two or more corners the walk heads for index 1; a lone corner is the target at index 0.
  // Either way the index is valid whenever there is a path.
  _nextCorner = _corners.size() > 1 ? 1 : 0;
  if (_hasPath) {
    _end = _corners.back();
    UpdateRemaining();
  } else {
    _remaining = 0;
    _velocity = {};
  }
  return exact;
}

void NavAgent::UpdateRemaining() {
  // Without a path or an arrival the stored value stays as it was set. With a path, 3 m to the
  // next corner and a last leg of 4 m give 7.
  if (!_hasPath) {
    if (_arrived) _remaining = FlatDistance(_position, _end);
    return;
  }
  float total = FlatDistance(_position, _corners[_nextCorner]);
  for (std::size_t i = _nextCorner + 1; i < _corners.size(); ++i) total += FlatDistance(_corners[i - 1], _corners[i]);
  _remaining = total;
}

void NavAgent::Arrive() {
  _corners.clear();
  _nextCorner = 0;
  _hasPath = false;
  // Must be set before UpdateRemaining, which measures to _end without a path only for an arrived
  // agent.
  _arrived = true;
  _waiting = false;
  _velocity = {};
  UpdateRemaining();
}

Vec3 NavAgent::Move(Vec3 offset) {
  const Vec3 from = _position;
  _position = _world->Grid().Slide(_position, offset);
  // Adds up what was really covered, not the offset asked for, so several moves between two steps
  // all count.
  _moved += _position - from;
  UpdateRemaining();
  return _position - from;
}

void NavAgent::SetYawDegrees(float degrees) {
  if (!std::isfinite(degrees)) return;
  // Wraps the turn: 270 becomes 810, leaves 90 and ends as -90; 180 ends as -180.
  _yaw = std::fmod(degrees + 540.f, 360.f) - 180.f;
}

void NavAgent::SetForward(Vec3 forward) {
  if (forward.x * forward.x + forward.z * forward.z <= 1e-12f) return;
  // x goes first so that +z gives 0 and +x gives 90, matching Rotation.
  SetYawDegrees(Degrees(std::atan2(forward.x, forward.z)));
}

bool NavAgent::Warp(Vec3 position) {
  Vec3 snapped;
  if (!_world->Grid().SamplePosition(position, 2.f, snapped)) return false;
  _position = snapped;
  ResetPath();
  return true;
}

void NavAgent::ResetPath() {
  _corners.clear();
  _nextCorner = 0;
  _hasPath = false;
  _partial = false;
  _arrived = false;
  _waiting = false;
  _remaining = 0;
  _velocity = {};
  // Dropped so that moves made before the reset do not show up as velocity on the next step.
  _moved = {};
}

}  // namespace engine::navigation
