// Re-planning the walkers that a change of walkability concerns, a few per step (step 1 of the
// step in navigation_world.h).
#include <algorithm>
#include <cmath>

#include "platform/navigation/navigation_world.h"

namespace engine::navigation {
namespace {

// A freed area is worth a re-plan when a way through it could be this much shorter.
constexpr float kShortcutGain = 0.25f;

struct Rect {
  float minX, minZ, maxX, maxZ;
};

Rect CellRect(const NavGrid& grid, const NavGridChange& change) {
  Rect r;
  grid.CellRect(change, r.minX, r.minZ, r.maxX, r.maxZ);
  return r;
}

float Distance(Vec3 p, const Rect& r) {
  const float dx = std::max({r.minX - p.x, 0.f, p.x - r.maxX});
  const float dz = std::max({r.minZ - p.z, 0.f, p.z - r.maxZ});
  return std::sqrt(dx * dx + dz * dz);
}

// Whether the box round the segment from `a` to `b` meets the rectangle.
bool Meets(Vec3 a, Vec3 b, const Rect& r) {
  return std::max(a.x, b.x) >= r.minX && std::min(a.x, b.x) <= r.maxX && std::max(a.z, b.z) >= r.minZ &&
         std::min(a.z, b.z) <= r.maxZ;
}

}  // namespace

std::size_t NavigationWorld::PendingReplans() const {
  std::size_t pending = 0;
  for (const auto& a : _agents) pending += a->_replan != NavAgent::Replan::None ? 1 : 0;
  return pending;
}

bool NavigationWorld::PathCut(const NavAgent& a, const NavGridChange& change) const {
  // Only segments that come near the changed cells can cross one.
  const Rect r = CellRect(_grid, change);
  Vec3 from = a._position;
  for (std::size_t k = a._nextCorner; k < a._corners.size(); ++k) {
    const Vec3 to = a._corners[k];
    if (Meets(from, to, r) && !_grid.LineOfSight(from, to)) return true;
    from = to;
  }
  return false;
}

bool NavigationWorld::MayShorten(const NavAgent& a, const NavGridChange& change) const {
  // No way through the freed cells is shorter than going straight to them and straight on.
  const Rect r = CellRect(_grid, change);
  return Distance(a._position, r) + Distance(a._end, r) < a._remaining - kShortcutGain;
}

void NavigationWorld::QueueReplans() {
  using Replan = NavAgent::Replan;
  for (const NavGridChange& change : _grid.Changes())
    for (const auto& agent : _agents) {
      NavAgent& a = *agent;
      if (a._pathVersion >= change.version || a._replan == Replan::Cut) continue;  // planned since
      if (a._hasPath && change.blocked && PathCut(a, change)) {
        a._replan = Replan::Cut;
        _cut.ids.push_back(a.Id());
        continue;
      }
      // A destination out of reach may have come within it; an agent standing at the end of
      // such a path counts too.
      const bool mayGain = a._hasPath ? a._partial || MayShorten(a, change) : a._arrived && a._partial;
      if (a._replan == Replan::None && change.freed && mayGain) {
        a._replan = Replan::Shortcut;
        _shortcut.ids.push_back(a.Id());
      }
    }
  _grid.ForgetChanges();
}

void NavigationWorld::RunReplans() {
  int budget = replansPerStep;
  auto run = [&](Queue& queue, NavAgent::Replan reason) {
    while (budget > 0 && queue.head < queue.ids.size()) {
      NavAgent* a = FindAgent(queue.ids[queue.head++]);
      if (!a || a->_replan != reason) continue;  // gone, planned since, or moved to the cut queue
      a->Plan();
      ++_replans;
      --budget;
    }
    if (queue.head == queue.ids.size()) {
      queue.ids.clear();
      queue.head = 0;
    } else if (queue.head > 64 && 2 * queue.head > queue.ids.size()) {
      queue.ids.erase(queue.ids.begin(), queue.ids.begin() + static_cast<std::ptrdiff_t>(queue.head));
      queue.head = 0;
    }
  };
  run(_cut, NavAgent::Replan::Cut);
  run(_shortcut, NavAgent::Replan::Shortcut);
}

}  // namespace engine::navigation
