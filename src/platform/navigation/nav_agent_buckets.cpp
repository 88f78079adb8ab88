/*
 * Threads the agents into one linked list per ground bucket, held as indices in flat arrays rather
 * than as nodes. Build fills the lists from the agents' current positions, and ForNeighbours then
 * walks the stored lists. Build therefore has to run first, and again once agents have moved or
 * their indices have changed.
 */
#include "platform/navigation/nav_agent_buckets.h"

#include <algorithm>
#include <cmath>

namespace engine::navigation {

void NavAgentBuckets::Build(const std::vector<std::unique_ptr<NavAgent>>& agents, Vec3 min, Vec3 max, float size) {
  if (size != _size || min != _min || max != _max) {
    _min = min;
    _max = max;
    _size = size;
    _cols = std::max(1, static_cast<int>(std::ceil((max.x - min.x) / size)));
    _rows = std::max(1, static_cast<int>(std::ceil((max.z - min.z) / size)));
    _head.assign(static_cast<std::size_t>(_cols) * static_cast<std::size_t>(_rows), -1);
  } else {
    // Has to come before _bucket is resized, as it still names the buckets filled by the last
    // build.
    for (int b : _bucket) _head[static_cast<std::size_t>(b)] = -1;
  }
  const std::size_t n = agents.size();
  _bucket.resize(n);
  _next.resize(n);
  // From the last agent back, so each bucket's list runs in index order.
  for (std::size_t i = n; i-- > 0;) {
    const Vec3 p = agents[i]->Position();
    const int bx = std::clamp(static_cast<int>(std::floor((p.x - min.x) / size)), 0, _cols - 1);
    const int bz = std::clamp(static_cast<int>(std::floor((p.z - min.z) / size)), 0, _rows - 1);
    const int b = bz * _cols + bx;
    _bucket[i] = b;
    _next[i] = _head[static_cast<std::size_t>(b)];
    _head[static_cast<std::size_t>(b)] = static_cast<int>(i);
  }
}

}  // namespace engine::navigation
