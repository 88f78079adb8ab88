#pragma once
// A world: entities, one component pool per type (created on first use) and cached filters.
// - Entity ids are reused with a bumped generation; handles of destroyed entities are detected
//   (IsAlive is false, Has answers false, anything else throws std::logic_error).
// - An entity that loses its last component is destroyed. One made by NewEntity and never given
//   a component lives until DelEntity.
// - DelEntity removes the components pool by pool (in pool creation order), running their reset
//   hooks, then frees the id.
// - Filter<Inc...>().Exc<Ex...>().End() returns the world's one filter for those two sets (in
//   any order of types), created on first request.
// - The destructor runs no reset hooks; call DelAllEntities first when hooks must see the end.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/type_name.h"
#include "platform/ecs/ecs_fwd.h"
#include "platform/ecs/entity.h"
#include "platform/ecs/entity_table.h"
#include "platform/ecs/filter.h"
#include "platform/ecs/pool.h"

namespace engine::ecs {

// Initial capacities; everything grows past them when needed.
struct WorldConfig {
  uint32_t entities = 512;
  uint32_t componentsPerPool = 512;
  uint32_t entitiesPerFilter = 512;
  uint32_t pools = 64;
  uint32_t filters = 64;
};

template <class... T>
struct TypeList {};

class World {
 public:
  explicit World(const WorldConfig& config = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  [[nodiscard]] Entity NewEntity() { return _table.Create(); }
  void DelEntity(Entity e);
  // Destroys every entity, running reset hooks (including entities their hooks create).
  void DelAllEntities();
  [[nodiscard]] bool IsAlive(Entity e) const { return _table.IsAlive(e); }
  [[nodiscard]] uint32_t EntityCount() const { return _table.AliveCount(); }
  [[nodiscard]] uint32_t ComponentCount(Entity e) const;

  template <class T>
  [[nodiscard]] Pool<T>& GetPool() {
    const uint32_t type = detail::ComponentTypeIndex<T>();
    if (type < _poolsByType.size() && _poolsByType[type] != nullptr) return static_cast<Pool<T>&>(*_poolsByType[type]);
    auto* pool = new Pool<T>(_table, static_cast<uint32_t>(_pools.size()), _config.componentsPerPool);
    AdoptPool(std::unique_ptr<PoolBase>(pool), type);
    return *pool;
  }

  template <class T>
  T& Add(Entity e) {
    return GetPool<T>().Add(e);
  }
  template <class T>
  [[nodiscard]] T& Get(Entity e) {
    return GetPool<T>().Get(e);
  }
  template <class T>
  [[nodiscard]] bool Has(Entity e) {
    return GetPool<T>().Has(e);
  }
  // The component, or null when the entity is dead or lacks it.
  template <class T>
  [[nodiscard]] T* TryGet(Entity e) {
    return GetPool<T>().TryGet(e);
  }
  template <class T>
  void Del(Entity e) {
    GetPool<T>().Del(e);
  }
  template <class T>
  T& GetOrAdd(Entity e) {
    return GetPool<T>().GetOrAdd(e);
  }

  template <class... Inc>
  [[nodiscard]] FilterQuery<TypeList<Inc...>, TypeList<>> Filter() {
    static_assert(sizeof...(Inc) > 0, "a filter includes at least one component type");
    return FilterQuery<TypeList<Inc...>, TypeList<>>(*this);
  }

  // Pools in creation order.
  [[nodiscard]] const std::vector<std::unique_ptr<PoolBase>>& Pools() const { return _pools; }
  [[nodiscard]] std::size_t FilterCount() const { return _filters.size(); }
  [[nodiscard]] const WorldConfig& Config() const { return _config; }

 private:
  template <class I, class E>
  friend class FilterQuery;

  void AdoptPool(std::unique_ptr<PoolBase> pool, uint32_t type);
  [[nodiscard]] ecs::Filter* CachedFilter(TypeId query) const;
  ecs::Filter& CacheFilter(TypeId query, std::span<PoolBase* const> include, std::span<PoolBase* const> exclude);
  [[noreturn]] void ThrowDead(Entity e, const char* op) const;

  WorldConfig _config;
  detail::EntityTable _table;
  std::vector<std::unique_ptr<PoolBase>> _pools;
  std::vector<PoolBase*> _poolsByType;  // by detail::ComponentTypeIndex
  std::vector<std::unique_ptr<ecs::Filter>> _filters;
  std::unordered_map<TypeId, ecs::Filter*> _filtersByQuery;  // as spelled, before sorting
};

// Built by World::Filter<Inc...>(); .Exc<Ex...>() adds exclusions, .End() returns the filter.
template <class... Inc, class... Ex>
class FilterQuery<TypeList<Inc...>, TypeList<Ex...>> {
 public:
  explicit FilterQuery(World& world) : _world(&world) {}

  template <class... More>
  [[nodiscard]] FilterQuery<TypeList<Inc...>, TypeList<Ex..., More...>> Exc() const {
    return FilterQuery<TypeList<Inc...>, TypeList<Ex..., More...>>(*_world);
  }

  [[nodiscard]] ecs::Filter& End() const {
    const TypeId query = TypeIdOf<FilterQuery>();
    if (ecs::Filter* cached = _world->CachedFilter(query)) return *cached;
    const std::array<PoolBase*, sizeof...(Inc)> include{&_world->GetPool<Inc>()...};
    const std::array<PoolBase*, sizeof...(Ex)> exclude{&_world->GetPool<Ex>()...};
    return _world->CacheFilter(query, include, exclude);
  }

 private:
  World* _world;
};

}  // namespace engine::ecs
