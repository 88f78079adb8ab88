#pragma once
// The navigation of one engine: the walkable grid and the agents walking it. Made by
// `engine.Extension<NavigationWorld>()`, which hooks Step into the frame (step 2 of the frame,
// with the frame's game delta, before physics and Update); a world can also stand alone (tests,
// tools) and be stepped by hand. With no agent a step does nothing.
//
// One step, with agents in id order (creation order) throughout, so runs repeat exactly:
//  1. re-plans (navigation_replan.cpp): each walkability change since the last step puts in a
//     queue the agents it concerns, and no others: those whose path crosses a cell it blocked
//     (their path is cut), and those it might give a shorter way (a freed cell nearer than the
//     way they walk, or a destination they could not reach); then at most `replansPerStep`
//     agents of the queue plan again, those with a cut path first, each queue first come first
//     served. An agent waiting in the queue walks its old path meanwhile, and never into a
//     blocked cell: every move of every agent goes through NavGrid::Slide, which only ever
//     steps onto walkable cells, so a cut path ends in a slide along the new obstacle's edge;
//  2. each agent walking a path (not stopped) passes the corners it has reached, then steers:
//     its velocity turns toward the next corner by at most acceleration·dt, its target speed
//     capped so it can brake to rest at the stopping distance; it never steps past the path's
//     end. It arrives (stops, drops the path, keeps the destination) within the stopping
//     distance (+1 cm); within its radius past it, when it touches any agent bound for the same
//     point; within three radii past it, when it touches an agent that arrived there and stands
//     nearer to it. Otherwise it waits (stands, keeps its path) while it touches an agent bound
//     there that reaches an arrived one through a chain of touching agents bound there: a crowd
//     settles round a point only one can stand on, only the agents near the point count as
//     arrived, and when the point is free again nobody is held. An arrived agent that no longer
//     meets these rules (with 10 cm more of slack) plans its path again: pushed off its point,
//     it walks back or waits. An agent without a path (or stopped) takes what Move made it walk
//     since the last step, over this step's time, as its velocity;
//  3. separation: four passes over the pairs closer than their radii sum (found through buckets
//     as wide as the largest agent), each pushing both apart by half the overlap; pushes slide
//     on the surface, so none ends in an obstacle (against a wall an overlap can stay);
//  4. facings turn toward the velocity by at most angularSpeed·dt; remaining distances update;
//     scene components bound to agents write their transforms.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/navigation/nav_agent.h"
#include "platform/navigation/nav_agent_buckets.h"
#include "platform/navigation/nav_grid.h"
#include "platform/scene/scene_fwd.h"

namespace engine::navigation {

class NavMeshAgent;

class NavigationWorld {
 public:
  explicit NavigationWorld(NavGridSettings settings = {});
  explicit NavigationWorld(Engine& engine);
  NavigationWorld(const NavigationWorld&) = delete;
  NavigationWorld& operator=(const NavigationWorld&) = delete;
  ~NavigationWorld();

  // At most this many queued agents plan again in one step (step 1).
  int replansPerStep = 8;

  // The level's surface: set its ground with Grid().Reset(settings) and add obstacles; a change
  // of walkability re-plans the walking agents it concerns, over the next steps (step 1).
  [[nodiscard]] NavGrid& Grid() { return _grid; }
  [[nodiscard]] const NavGrid& Grid() const { return _grid; }

  // A new agent at the walkable point nearest to `position`.
  NavAgent& CreateAgent(Vec3 position, const NavAgentParams& params = {});
  [[nodiscard]] NavAgent* FindAgent(NavAgentId id);
  bool DestroyAgent(NavAgentId id);
  [[nodiscard]] const std::vector<std::unique_ptr<NavAgent>>& Agents() const { return _agents; }

  // Agents waiting in the re-plan queue.
  [[nodiscard]] std::size_t PendingReplans() const;
  // Re-plans made from the queue since the world was made.
  [[nodiscard]] std::uint64_t ReplanCount() const { return _replans; }

  void Step(float deltaTime);

 private:
  friend class NavMeshAgent;
  void Bind(NavMeshAgent& component);
  void Unbind(NavMeshAgent& component);
  void BuildBuckets();
  // `index`: the agent's place in _agents (and in the buckets).
  void Steer(NavAgent& agent, std::size_t index, float dt);
  void Separate();

  // --- the crowd's arrival rules (step 2)
  enum class Crowd { None, Wait, Arrive };
  [[nodiscard]] static bool Touching(const NavAgent& a, const NavAgent& b);
  [[nodiscard]] static bool BoundForTheSamePoint(const NavAgent& a, const NavAgent& b);
  // Marks the agents that waiting may lean on, from the positions of the step's start.
  void FindSupport();
  // What the arrival rules say of `agent` where it stands; `slack` widens them.
  [[nodiscard]] Crowd CrowdAt(const NavAgent& agent, std::size_t index, float slack) const;

  // --- re-plans (step 1, navigation_replan.cpp)
  void QueueReplans();
  void RunReplans();
  [[nodiscard]] bool PathCut(const NavAgent& agent, const NavGridChange& change) const;
  [[nodiscard]] bool MayShorten(const NavAgent& agent, const NavGridChange& change) const;

  NavGrid _grid;
  NavAgentId _nextId = 1;
  std::vector<std::unique_ptr<NavAgent>> _agents;  // in id order
  std::vector<NavMeshAgent*> _bound;               // in bind order
  NavAgentBuckets _buckets;
  std::vector<char> _supported;  // per agent index, by FindSupport
  std::vector<int> _stack;
  // Agents to re-plan, in the order queued; read from `_head` on (entries whose agent is gone or
  // planned since are skipped).
  struct Queue {
    std::vector<NavAgentId> ids;
    std::size_t head = 0;
  };
  Queue _cut;       // their path crosses a cell now blocked
  Queue _shortcut;  // a freed cell might shorten their way
  std::uint64_t _replans = 0;
};

}  // namespace engine::navigation
