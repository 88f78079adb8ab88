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
//     end. It arrives (stops, drops the path) within the stopping distance (+1 cm), or when it
//     touches an agent that already arrived at the same destination, or, within its radius of
//     the end, any agent bound there (a crowd settles instead of pushing forever toward a point
//     only one can stand on); an agent without a path (or stopped) takes what Move made it
//     walk since the last step, over this step's time, as its velocity;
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
  [[nodiscard]] bool TouchesArrivedAt(const NavAgent& agent, std::size_t index) const;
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
};

}  // namespace engine::navigation
