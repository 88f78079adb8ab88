#pragma once
// Agents sorted into square buckets over the ground, to find the agents near one another. The
// bucket table spans the ground, but a build clears only the buckets agents stood in the last
// time, so it costs the number of agents, not the ground's size: no agent, no cost (the table
// itself is made again only when the ground or the bucket size changes).
// Neighbours come bucket by bucket in row-major order, and by agent index within a bucket.
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/math/vec.h"
#include "platform/navigation/nav_agent.h"

namespace engine::navigation {

class NavAgentBuckets {
 public:
  // Buckets of `size` over the rectangle from `min` to `max` (XZ); agents beyond it go to the
  // nearest edge bucket.
  void Build(const std::vector<std::unique_ptr<NavAgent>>& agents, Vec3 min, Vec3 max, float size);

  // Calls f(j) for every agent index j (the agent itself included) in the 3x3 buckets round
  // the bucket of agent `i`, as placed by the last Build.
  template <class F>
  void ForNeighbours(std::size_t i, F&& f) const {
    const int bucket = _bucket[i];
    const int bx = bucket % _cols, bz = bucket / _cols;
    for (int z = std::max(0, bz - 1); z <= std::min(_rows - 1, bz + 1); ++z)
      for (int x = std::max(0, bx - 1); x <= std::min(_cols - 1, bx + 1); ++x)
        for (int k = _head[static_cast<std::size_t>(z * _cols + x)]; k >= 0; k = _next[static_cast<std::size_t>(k)])
          f(k);
  }

 private:
  Vec3 _min, _max;
  float _size = 0;
  int _cols = 0, _rows = 0;
  std::vector<int> _head;    // per bucket: its first agent, or -1
  std::vector<int> _next;    // per agent: the next agent in its bucket, or -1
  std::vector<int> _bucket;  // per agent: its bucket
};

}  // namespace engine::navigation
