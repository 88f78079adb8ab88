#pragma once
// The navigation of one engine: the walkable grid and the agents walking it. Made by
// `engine.Extension<NavigationWorld>()`, which hooks Step into the frame (step 2 of the frame,
// with the frame's game delta, before physics and Update); a world can also stand alone (tests,
// tools) and be stepped by hand.
//
// One step, with agents in id order (creation order) throughout, so runs repeat exactly:
//  1. agents whose path predates a walkability change re-plan to the same destination;
//  2. each agent walking a path (not stopped) passes the corners it has reached, then steers:
//     its velocity turns toward the next corner by at most acceleration·dt, its target speed
//     capped so it can brake to rest at the stopping distance; it never steps past the path's
//     end. It arrives (stops, drops the path, keeps the destination) within the stopping
//     distance (+1 cm); within its radius past it, when it touches any agent bound for the same
//     point; within three radii past it, when it touches an agent that arrived there and stands
//     nearer to it. Otherwise it waits (stands, keeps its path) while
//     it touches an agent bound there that reaches an arrived one through a chain of touching
//     agents bound there: a crowd settles round a point only one can stand on, only the agents
//     near the point count as arrived, and when the point is free again nobody is held. An
//     arrived agent that no longer meets these rules (with 10 cm more of slack) plans its path
//     again: pushed off its point, it walks back or waits. An agent without a path (or stopped)
//     takes what Move made it walk since the last step, over this step's time, as its velocity;
//  3. separation: four passes over the pairs closer than their radii sum (found through a
//     bucket grid of cells as wide as the largest agent), each pushing both apart by half the
//     overlap; pushes slide on the surface, so none ends in an obstacle (against a wall an
//     overlap can stay);
//  4. facings turn toward the velocity by at most angularSpeed·dt; remaining distances update;
//     scene components bound to agents write their transforms.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/navigation/nav_agent.h"
#include "platform/navigation/nav_grid.h"

namespace engine {
class Engine;
}

namespace engine::navigation {

class NavMeshAgent;

class NavigationWorld {
 public:
  explicit NavigationWorld(NavGridSettings settings = {});
  explicit NavigationWorld(Engine& engine);
  NavigationWorld(const NavigationWorld&) = delete;
  NavigationWorld& operator=(const NavigationWorld&) = delete;
  ~NavigationWorld();

  // The level's surface: set its ground with Grid().Reset(settings) and add obstacles; every
  // change of walkability makes walking agents re-plan on their next step.
  [[nodiscard]] NavGrid& Grid() { return _grid; }
  [[nodiscard]] const NavGrid& Grid() const { return _grid; }

  // A new agent at the walkable point nearest to `position`.
  NavAgent& CreateAgent(Vec3 position, const NavAgentParams& params = {});
  [[nodiscard]] NavAgent* FindAgent(NavAgentId id);
  bool DestroyAgent(NavAgentId id);
  [[nodiscard]] const std::vector<std::unique_ptr<NavAgent>>& Agents() const { return _agents; }

  void Step(float deltaTime);

 private:
  friend class NavMeshAgent;
  void Bind(NavMeshAgent& component);
  void Unbind(NavMeshAgent& component);
  void BuildBuckets();
  // `index`: the agent's place in _agents (and in the buckets).
  void Steer(NavAgent& agent, std::size_t index, float dt);
  enum class Crowd { None, Wait, Arrive };
  [[nodiscard]] static bool Touching(const NavAgent& a, const NavAgent& b);
  [[nodiscard]] static bool BoundForTheSamePoint(const NavAgent& a, const NavAgent& b);
  // Marks the agents that waiting may lean on (step 2), from the positions of the step's start.
  void FindSupport();
  // What the arrival rules (step 2) say of `agent` where it stands; `slack` widens them.
  [[nodiscard]] Crowd CrowdAt(const NavAgent& agent, std::size_t index, float slack) const;
  void Separate();

  NavGrid _grid;
  NavAgentId _nextId = 1;
  std::vector<std::unique_ptr<NavAgent>> _agents;  // in id order
  std::vector<NavMeshAgent*> _bound;               // in bind order

  // Bucket grid over the ground, rebuilt by counting sort (no allocation once sized).
  float _bucketSize = 1;
  int _bucketCols = 1, _bucketRows = 1;
  std::vector<int> _bucketStart;  // per bucket, into _bucketAgents; one past the end last
  std::vector<int> _bucketAgents;  // agent indices, grouped by bucket, in index order
  std::vector<int> _agentBucket;
  std::vector<int> _bucketCursor;
  std::vector<char> _supported;  // per agent index, by FindSupport
  std::vector<int> _stack;
};

}  // namespace engine::navigation
