/*
 * Keeps the matching entities as a sparse set: _dense lists them without gaps, and _sparse leads
 * from an id to its place there. Pools test an entity with Matches or MatchesIgnoring around each
 * component change and report the result to StartsMatching or StopsMatching. Those edit the list
 * at once, or queue the edit while a loop holds the lock, for ApplyPending to replay.
 */
#include "platform/ecs/filter.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/ecs/pool.h"

namespace engine::ecs {

Filter::Filter(std::vector<PoolBase*> include, std::vector<PoolBase*> exclude, uint32_t capacity)
    : _include(std::move(include)), _exclude(std::move(exclude)) {
  _dense.reserve(capacity);
  _sparse.resize(capacity, 0);
}

void Filter::CheckIncluded(const PoolBase& pool) const {
  for (const PoolBase* p : _include)
    if (p == &pool) return;
  throw std::logic_error("ecs: filter read of " + std::string(pool.TypeName()) + ", a component it does not include");
}

bool Filter::Matches(uint32_t index) const {
  for (const PoolBase* p : _include) {
    if (!p->HasIndex(index)) return false;
  }
  for (const PoolBase* p : _exclude) {
    if (p->HasIndex(index)) return false;
  }
  return true;
}

// When this holds, `ignored` alone decides membership: gaining that component ends the match,
// losing it starts one.
bool Filter::MatchesIgnoring(uint32_t index, const PoolBase* ignored) const {
  for (const PoolBase* p : _include) {
    if (!p->HasIndex(index)) return false;
  }
  for (const PoolBase* p : _exclude) {
    if (p != ignored && p->HasIndex(index)) return false;
  }
  return true;
}

void Filter::StartsMatching(Entity e) {
  if (_lock > 0) {
    _pending.push_back({e, true});
  } else {
    Append(e);
  }
}

void Filter::StopsMatching(Entity e) {
  if (_lock > 0) {
    _pending.push_back({e, false});
  } else {
    SwapRemove(e);
  }
}

void Filter::Append(Entity e) {
  // With 4 slots and id 9, max(10, 8) gives 10; doubling keeps a run of rising ids from resizing
  // each time.
  if (e.index >= _sparse.size()) _sparse.resize(std::max<std::size_t>(e.index + 1, _sparse.size() * 2), 0);
  _dense.push_back(e);
  _sparse[e.index] = static_cast<uint32_t>(_dense.size());
}

void Filter::SwapRemove(Entity e) {
  if (e.index >= _sparse.size() || _sparse[e.index] == 0)
    throw std::logic_error("ecs: filter out of step with its pools");
  // In the list A, B, C with B leaving, pos is 1: C moves there and its entry becomes 2.
  const uint32_t pos = _sparse[e.index] - 1;
  const Entity last = _dense.back();
  _dense[pos] = last;
  _sparse[last.index] = pos + 1;
  _dense.pop_back();
  // Cleared last, because when e is itself the last entity the lines above have just rewritten its
  // entry.
  _sparse[e.index] = 0;
}

void Filter::ApplyPending() {
  // The queue holds each entity's transitions in the order they happened, so replaying it
  // leaves the list exactly as immediate updates would have.
  for (const Change& c : _pending) {
    if (c.add) {
      Append(c.entity);
    } else {
      SwapRemove(c.entity);
    }
  }
  _pending.clear();
}

}  // namespace engine::ecs
