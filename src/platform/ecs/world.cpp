/*
 * Destroys entities, owns the pools and builds the shared filters behind World's templates.
 * Deletion works through the pools' Del, whose reset hooks may call back into the world, so the
 * loops here re-read sizes and liveness as they go and give up after a fixed number of passes. A
 * filter request reaches CacheFilter only when CachedFilter does not know its spelling.
 */
#include "platform/ecs/world.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine::ecs {

namespace {
// A hook that keeps giving a dying entity new components would otherwise loop forever.
constexpr int kMaxDeletePasses = 16;

bool ById(const PoolBase* a, const PoolBase* b) { return a->Id() < b->Id(); }
}  // namespace

World::World(const WorldConfig& config) : _config(config), _table(config.entities) {
  _pools.reserve(config.pools);
  _poolsByType.reserve(config.pools);
  _filters.reserve(config.filters);
  _filtersByQuery.reserve(config.filters);
}

// Members are destroyed in reverse order, so the pools go before the entity table they point to.
World::~World() = default;

void World::ThrowDead(Entity e, const char* op) const {
  throw std::logic_error("ecs: World::" + std::string(op) + " on dead entity " + std::to_string(e.index) + ":" +
                         std::to_string(e.gen) + " (stale handle?)");
}

void World::DelEntity(Entity e) {
  if (!_table.IsAlive(e)) ThrowDead(e, "DelEntity");
  for (int pass = 0; _table.IsAlive(e); ++pass) {
    // True for an entity that never got a component: no pool removal would free it, so it is freed
    // here.
    if (_table[e.index].components == 0) {
      _table.Free(e.index);
      return;
    }
    if (pass == kMaxDeletePasses) {
      throw std::logic_error("ecs: reset hooks keep adding components to entity " + std::to_string(e.index) +
                             " while it is being deleted");
    }
    // Indexed: a hook may create pools. The last removal frees the entity and ends the loop.
    for (std::size_t i = 0; i < _pools.size() && _table.IsAlive(e); ++i) {
      if (_pools[i]->HasIndex(e.index)) _pools[i]->Del(e);
    }
  }
}

// Size() is read again each step, so entities appended by hooks are met in the same pass; one that
// reuses a lower id waits for the next pass.
void World::DelAllEntities() {
  for (int pass = 0; _table.AliveCount() > 0; ++pass) {
    if (pass == kMaxDeletePasses) throw std::logic_error("ecs: reset hooks keep creating entities");
    for (uint32_t i = 0; i < _table.Size(); ++i) {
      const detail::EntityRecord& r = _table[i];
      if (r.alive) DelEntity(Entity{i, r.gen});
    }
  }
}

uint32_t World::ComponentCount(Entity e) const {
  if (!_table.IsAlive(e)) ThrowDead(e, "ComponentCount");
  return _table[e.index].components;
}

void World::AdoptPool(std::unique_ptr<PoolBase> pool, uint32_t type) {
  // Type indices are shared by all worlds, so gaps are normal: type 5 in an empty vector grows it
  // to 6, leaving 0 to 4 null.
  if (type >= _poolsByType.size()) _poolsByType.resize(type + 1, nullptr);
  _poolsByType[type] = pool.get();
  _pools.push_back(std::move(pool));
}

ecs::Filter* World::CachedFilter(TypeId query) const {
  auto it = _filtersByQuery.find(query);
  return it == _filtersByQuery.end() ? nullptr : it->second;
}

ecs::Filter& World::CacheFilter(TypeId query, std::span<PoolBase* const> include, std::span<PoolBase* const> exclude) {
  std::vector<PoolBase*> inc(include.begin(), include.end());
  std::vector<PoolBase*> exc(exclude.begin(), exclude.end());
  // Sorting by pool id makes the order of types irrelevant, puts duplicates side by side for
  // adjacent_find, and is what binary_search below relies on.
  std::sort(inc.begin(), inc.end(), ById);
  std::sort(exc.begin(), exc.end(), ById);
  auto describe = [&] {
    std::string s;
    for (const PoolBase* p : inc) s += std::string(s.empty() ? "" : ", ") + std::string(p->TypeName());
    s += " / excluding";
    for (const PoolBase* p : exc) s += " " + std::string(p->TypeName());
    return s;
  };
  if (std::adjacent_find(inc.begin(), inc.end()) != inc.end() ||
      std::adjacent_find(exc.begin(), exc.end()) != exc.end()) {
    throw std::logic_error("ecs: filter names a component twice: " + describe());
  }
  for (const PoolBase* p : inc) {
    if (std::binary_search(exc.begin(), exc.end(), p, ById)) {
      throw std::logic_error("ecs: filter includes and excludes the same component: " + describe());
    }
  }

  ecs::Filter* found = nullptr;
  for (const auto& f : _filters) {
    if (f->_include == inc && f->_exclude == exc) {
      found = f.get();
      break;
    }
  }
  if (found == nullptr) {
    auto* filter = new ecs::Filter(inc, exc, _config.entitiesPerFilter);
    _filters.emplace_back(filter);
    for (PoolBase* p : inc) p->_includedBy.push_back(filter);
    for (PoolBase* p : exc) p->_excludedBy.push_back(filter);
    // Later changes arrive through the pools' lists; entities that already match must be added
    // now.
    for (uint32_t i = 0; i < _table.Size(); ++i) {
      const detail::EntityRecord& r = _table[i];
      if (r.alive && filter->Matches(i)) filter->Append(Entity{i, r.gen});
    }
    found = filter;
  }
  // Each spelling gets its own entry, so Filter<A, B> and Filter<B, A> lead to one filter.
  _filtersByQuery.emplace(query, found);
  return *found;
}

}  // namespace engine::ecs
