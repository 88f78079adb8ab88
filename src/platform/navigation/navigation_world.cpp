// Stepping the agents: steering along paths, crowd separation, facing (order in the header).
#include "platform/navigation/navigation_world.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/math/vec.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/scene/engine.h"

namespace engine::navigation {
namespace {

constexpr float kArriveSlack = 0.01f;  // arrival within the stopping distance plus this
constexpr float kReturnSlack = 0.1f;   // an arrived agent pushed this much further walks back
constexpr float kContactSlack = 0.05f;  // "touching" for crowd arrival
constexpr float kCrowdReachRadii = 3;  // crowd arrival: within this many radii past the stopping distance
constexpr float kCrawlSpeed = 0.25f;   // braking never asks for less, so arrival is reached
constexpr int kSeparationPasses = 4;

}  // namespace

NavigationWorld::NavigationWorld(NavGridSettings settings) : _grid(settings) {}

NavigationWorld::NavigationWorld(Engine& engine) : NavigationWorld(NavGridSettings{}) {
  Engine* e = &engine;
  engine.AddFrameHook([this, e] { Step(e->GetTime().deltaTime); });
}

NavigationWorld::~NavigationWorld() = default;

NavAgent& NavigationWorld::CreateAgent(Vec3 position, const NavAgentParams& params) {
  _agents.push_back(std::unique_ptr<NavAgent>(new NavAgent(*this, _nextId++, position, params)));
  return *_agents.back();
}

NavAgent* NavigationWorld::FindAgent(NavAgentId id) {
  auto it = std::lower_bound(_agents.begin(), _agents.end(), id,
                             [](const std::unique_ptr<NavAgent>& a, NavAgentId v) { return a->Id() < v; });
  return it != _agents.end() && (*it)->Id() == id ? it->get() : nullptr;
}

bool NavigationWorld::DestroyAgent(NavAgentId id) {
  auto it = std::lower_bound(_agents.begin(), _agents.end(), id,
                             [](const std::unique_ptr<NavAgent>& a, NavAgentId v) { return a->Id() < v; });
  if (it == _agents.end() || (*it)->Id() != id) return false;
  _agents.erase(it);
  return true;
}

void NavigationWorld::Bind(NavMeshAgent& component) { _bound.push_back(&component); }

void NavigationWorld::Unbind(NavMeshAgent& component) {
  _bound.erase(std::remove(_bound.begin(), _bound.end(), &component), _bound.end());
}

void NavigationWorld::BuildBuckets() {
  float maxRadius = 0;
  for (const auto& a : _agents) maxRadius = std::max(maxRadius, a->radius);
  const NavGridSettings& s = _grid.Settings();
  _buckets.Build(_agents, s.min, s.max, std::max(2.f * maxRadius, 0.5f));
}

bool NavigationWorld::Touching(const NavAgent& a, const NavAgent& b) {
  const float reach = a.radius + b.radius + kContactSlack;
  const Vec3 d = b._position - a._position;
  return d.x * d.x + d.z * d.z <= reach * reach;
}

bool NavigationWorld::BoundForTheSamePoint(const NavAgent& a, const NavAgent& b) {
  return (b._hasPath || b._arrived) && (b._destination - a._destination).FlatLength() <= kArriveSlack;
}

void NavigationWorld::FindSupport() {
  // Agents that reach an arrived agent bound for the same point through a chain of touching
  // agents bound there too.
  _supported.assign(_agents.size(), 0);
  _stack.clear();
  for (std::size_t i = 0; i < _agents.size(); ++i)
    if (_agents[i]->_arrived) {
      _supported[i] = 1;
      _stack.push_back(static_cast<int>(i));
    }
  while (!_stack.empty()) {
    const auto i = static_cast<std::size_t>(_stack.back());
    _stack.pop_back();
    const NavAgent& a = *_agents[i];
    _buckets.ForNeighbours(i, [&](int j) {
      const auto ju = static_cast<std::size_t>(j);
      const NavAgent& b = *_agents[ju];
      if (_supported[ju] || !b._hasPath || !BoundForTheSamePoint(b, a) || !Touching(a, b)) return;
      _supported[ju] = 1;
      _stack.push_back(j);
    });
  }
}

NavigationWorld::Crowd NavigationWorld::CrowdAt(const NavAgent& agent, std::size_t i, float slack) const {
  const float left = agent._remaining;
  if (left <= agent.stoppingDistance + kArriveSlack + slack) return Crowd::Arrive;
  // Near the end, touching any agent bound for the same point will do: the point is taken, and
  // the crowd pressing on would never let it reach the exact point.
  const bool near = left <= agent.stoppingDistance + agent.radius + slack;
  const bool inReach = left <= agent.stoppingDistance + kCrowdReachRadii * agent.radius + slack;
  Crowd crowd = Crowd::None;
  _buckets.ForNeighbours(i, [&](int j) {
    const auto ju = static_cast<std::size_t>(j);
    if (crowd == Crowd::Arrive || ju == i) return;
    const NavAgent& other = *_agents[ju];
    if (!BoundForTheSamePoint(agent, other) || !Touching(agent, other)) return;
    // Arrival passes only from an arrived agent nearer the point, so a chain of touching agents
    // never carries it outward.
    if (near || (other._arrived && other._remaining < left && inReach)) {
      crowd = Crowd::Arrive;
    } else if (_supported[ju]) {
      crowd = Crowd::Wait;
    }
  });
  return crowd;
}

void NavigationWorld::Steer(NavAgent& a, std::size_t index, float dt) {
  // Pushed off its point (by the crowd, or moved): it walks back, or waits behind the others.
  if (a._arrived && !a.isStopped && CrowdAt(a, index, kReturnSlack) != Crowd::Arrive) a.Plan();
  if (!a._hasPath || a.isStopped) {
    a._velocity = a._moved / dt;  // what Move made it walk, if anything
    a._moved = {};
    return;
  }
  a._moved = {};
  const std::vector<Vec3>& c = a._corners;
  const float reach = std::max(0.05f, a.speed * dt);
  // Pass corners reached, and corners whose successor is already in sight (after being pushed
  // off the line, or swinging wide on a turn).
  while (a._nextCorner + 1 < c.size() &&
         ((c[a._nextCorner] - a._position).FlatLength() <= reach || _grid.LineOfSight(a._position, c[a._nextCorner + 1])))
    ++a._nextCorner;
  a.UpdateRemaining();
  const Crowd crowd = CrowdAt(a, index, 0);
  if (crowd == Crowd::Arrive) {
    a.Arrive();
    return;
  }
  a._waiting = crowd == Crowd::Wait;
  if (a._waiting) {
    a._velocity = {};
    return;
  }
  Vec3 toCorner = c[a._nextCorner] - a._position;
  toCorner.y = 0;
  const float cornerDistance = toCorner.FlatLength();
  const float brake = std::sqrt(2.f * a.acceleration * std::max(0.f, a._remaining - a.stoppingDistance));
  const float targetSpeed = std::min(a.speed, std::max(brake, std::min(a.speed, kCrawlSpeed)));
  const Vec3 desired = cornerDistance > 1e-6f ? toCorner * (targetSpeed / cornerDistance) : Vec3{};
  Vec3 dv = desired - a._velocity;
  dv.y = 0;
  const float dvLength = dv.FlatLength(), maxDv = a.acceleration * dt;
  if (dvLength > maxDv) dv *= maxDv / dvLength;
  a._velocity += dv;
  Vec3 step = a._velocity * dt;
  if (a._nextCorner + 1 == c.size()) {
    const float stepLength = step.FlatLength();
    if (stepLength > cornerDistance) step *= cornerDistance / stepLength;  // never past the end
  }
  const Vec3 moved = _grid.Slide(a._position, step);
  a._velocity = (moved - a._position) / dt;  // what was actually walked, slides included
  a._position = moved;
  // A step that brought it there arrives now, rather than stepping on the spot next time.
  a.UpdateRemaining();
  if (a._remaining <= a.stoppingDistance + kArriveSlack) a.Arrive();
}

void NavigationWorld::Separate() {
  const int n = static_cast<int>(_agents.size());
  for (int pass = 0; pass < kSeparationPasses; ++pass) {
    BuildBuckets();
    for (int i = 0; i < n; ++i) {
      NavAgent& a = *_agents[static_cast<std::size_t>(i)];
      _buckets.ForNeighbours(static_cast<std::size_t>(i), [&](int j) {
        if (j <= i) return;
        NavAgent& b = *_agents[static_cast<std::size_t>(j)];
        const float dx = b._position.x - a._position.x, dz = b._position.z - a._position.z;
        const float sum = a.radius + b.radius, d2 = dx * dx + dz * dz;
        if (d2 >= sum * sum) return;
        const float d = std::sqrt(d2);
        Vec3 dir;
        if (d > 1e-5f) {
          dir = {dx / d, 0, dz / d};
        } else {  // on top of each other: a direction fixed by the pair
          const float angle = 2.39996323f * static_cast<float>(i * 31 + j);
          dir = {std::cos(angle), 0, std::sin(angle)};
        }
        const float push = (sum - d) * 0.5f;
        a._position = _grid.Slide(a._position, dir * -push);
        b._position = _grid.Slide(b._position, dir * push);
      });
    }
  }
}

void NavigationWorld::Step(float deltaTime) {
  if (!(deltaTime > 0)) return;
  if (_agents.empty()) {
    _grid.ForgetChanges();  // nobody walks: nothing to re-plan
    return;
  }
  QueueReplans();
  RunReplans();
  BuildBuckets();
  FindSupport();
  for (std::size_t i = 0; i < _agents.size(); ++i) Steer(*_agents[i], i, deltaTime);
  Separate();
  for (auto& a : _agents) {
    a->UpdateRemaining();
    const float speed = a->_velocity.FlatLength();
    if (speed < 1e-3f) continue;
    const float target = Degrees(std::atan2(a->_velocity.x, a->_velocity.z));
    float delta = std::fmod(target - a->_yaw + 540.f, 360.f) - 180.f;
    const float maxTurn = a->angularSpeed * deltaTime;
    delta = std::clamp(delta, -maxTurn, maxTurn);
    a->SetYawDegrees(a->_yaw + delta);
  }
  for (NavMeshAgent* component : _bound) component->SyncTransform();
}

}  // namespace engine::navigation
