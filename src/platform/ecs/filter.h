#pragma once
// The entities that have every included component and none of the excluded ones.
// - Owned and cached by the world; kept up to date as components come and go. The world scans
//   its entities (in id order) only once, when it creates the filter.
// - Order: an entity is appended when it starts matching; when it stops, the last entity of the
//   list moves into its place (swap-remove). The same operations always give the same order, so
//   rules like "the last candidate wins" are deterministic.
// - While the filter is being iterated (loops may nest), membership changes are queued and
//   applied, in the order they happened, when the outermost loop over this filter ends. A loop
//   therefore sees exactly the entities present when it started, including ones removed or
//   destroyed meanwhile: a system that removes components from entities other than the current
//   one must test Has (or IsAlive) before using them. Destroying the current entity, or removing
//   its components, is safe.
// - With(pools...) loops over the list and hands out each entity's components of those pools
//   (ones the filter includes): while no change to the list is pending, every entity in it is
//   alive and has every included component, so a read is the pool's slot, without Pool::Get's
//   checks; once a change is pending (something left the list during the loop), reads go through
//   Pool::Get, checks and all, exactly as a plain loop's would.
#include <cstddef>
#include <cstdint>
#include <span>
#include <tuple>
#include <vector>

#include "platform/ecs/ecs_fwd.h"
#include "platform/ecs/entity.h"
#include "platform/ecs/pool.h"

namespace engine::ecs {

class Filter {
 public:
  struct Sentinel {};

  // Holds the filter's iteration lock while it lives; range-for keeps it for the whole loop.
  class Iterator {
   public:
    using value_type = Entity;
    using difference_type = std::ptrdiff_t;

    Iterator(const Iterator& other) : _filter(other._filter), _pos(other._pos) { _filter->Lock(); }
    Iterator& operator=(const Iterator& other) {
      other._filter->Lock();
      _filter->Unlock();
      _filter = other._filter;
      _pos = other._pos;
      return *this;
    }
    ~Iterator() { _filter->Unlock(); }

    Entity operator*() const { return _filter->_dense[_pos]; }
    Iterator& operator++() {
      ++_pos;
      return *this;
    }
    [[nodiscard]] bool AtEnd() const { return _pos >= _filter->_dense.size(); }
    friend bool operator==(const Iterator& it, Sentinel) { return it.AtEnd(); }
    friend bool operator!=(const Iterator& it, Sentinel s) { return !(it == s); }

   private:
    friend class Filter;
    explicit Iterator(Filter* filter) : _filter(filter) { _filter->Lock(); }
    Filter* _filter;
    std::size_t _pos = 0;
  };

  // for (auto [e, position, velocity] : filter.With(positions, velocities)): see the top.
  template <class... T>
  class WithComponents {
   public:
    class Iterator {
     public:
      std::tuple<Entity, T&...> operator*() const {
        const Entity e = *_at;
        const bool checked = _filter->HasPending();
        return std::apply([&](Pool<T>*... p) { return std::tuple<Entity, T&...>(e, Read(*p, e, checked)...); }, _pools);
      }
      Iterator& operator++() {
        ++_at;
        return *this;
      }
      friend bool operator==(const Iterator& it, Sentinel) { return it._at == it._end; }
      friend bool operator!=(const Iterator& it, Sentinel s) { return !(it == s); }

     private:
      friend class WithComponents;
      // The list does not change while the loop holds the lock, so its ends can be kept.
      Iterator(Filter& filter, const std::tuple<Pool<T>*...>& pools)
          : _filter(&filter),
            _lock(filter.begin()),
            _at(filter._dense.data()),
            _end(filter._dense.data() + filter._dense.size()),
            _pools(pools) {}
      template <class C>
      static C& Read(Pool<C>& pool, Entity e, bool checked) {
        return checked ? pool.Get(e) : Filter::Slot(pool, e.index);
      }
      const Filter* _filter;
      Filter::Iterator _lock;  // holds the filter's iteration lock while the loop lives
      const Entity* _at;
      const Entity* _end;
      std::tuple<Pool<T>*...> _pools;
    };

    [[nodiscard]] Iterator begin() const { return Iterator(*_filter, _pools); }
    [[nodiscard]] Sentinel end() const { return {}; }

   private:
    friend class Filter;
    WithComponents(Filter& filter, Pool<T>&... pools) : _filter(&filter), _pools(&pools...) {}
    Filter* _filter;
    std::tuple<Pool<T>*...> _pools;
  };

  Filter(const Filter&) = delete;
  Filter& operator=(const Filter&) = delete;

  [[nodiscard]] Iterator begin() { return Iterator(this); }
  [[nodiscard]] Sentinel end() const { return {}; }

  // Throws std::logic_error for a pool the filter does not include.
  template <class... T>
  [[nodiscard]] WithComponents<T...> With(Pool<T>&... pools) {
    (CheckIncluded(pools), ...);
    return WithComponents<T...>(*this, pools...);
  }

  // The list as it is now: during a loop, the list the loop started with.
  [[nodiscard]] uint32_t Count() const { return static_cast<uint32_t>(_dense.size()); }
  [[nodiscard]] bool Empty() const { return _dense.empty(); }
  [[nodiscard]] Entity At(std::size_t i) const { return _dense[i]; }
  [[nodiscard]] Entity First() const { return _dense.empty() ? Entity::Null() : _dense.front(); }
  [[nodiscard]] Entity Last() const { return _dense.empty() ? Entity::Null() : _dense.back(); }
  [[nodiscard]] std::span<const Entity> Entities() const { return _dense; }
  [[nodiscard]] bool Contains(Entity e) const {
    return e.index < _sparse.size() && _sparse[e.index] != 0 && _dense[_sparse[e.index] - 1] == e;
  }

  [[nodiscard]] bool Iterating() const { return _lock > 0; }
  [[nodiscard]] std::size_t PendingChanges() const { return _pending.size(); }
  [[nodiscard]] bool HasPending() const { return !_pending.empty(); }
  [[nodiscard]] std::span<PoolBase* const> Includes() const { return _include; }
  [[nodiscard]] std::span<PoolBase* const> Excludes() const { return _exclude; }

 private:
  friend class World;
  friend class PoolBase;
  struct Change {
    Entity entity;
    bool add;
  };

  Filter(std::vector<PoolBase*> include, std::vector<PoolBase*> exclude, uint32_t capacity);

  void CheckIncluded(const PoolBase& pool) const;
  template <class C>
  static C& Slot(Pool<C>& pool, uint32_t index) {
    return pool.Slot(pool.SlotOf(index));
  }
  [[nodiscard]] bool Matches(uint32_t index) const;
  // Whether the entity matches when `ignored` (one of the excluded pools) is left out.
  [[nodiscard]] bool MatchesIgnoring(uint32_t index, const PoolBase* ignored) const;
  void StartsMatching(Entity e);
  void StopsMatching(Entity e);
  void Append(Entity e);
  void SwapRemove(Entity e);

  void Lock() { ++_lock; }
  void Unlock() {
    if (--_lock == 0 && !_pending.empty()) ApplyPending();
  }
  void ApplyPending();

  std::vector<PoolBase*> _include;  // sorted by pool id
  std::vector<PoolBase*> _exclude;  // sorted by pool id
  std::vector<Entity> _dense;
  std::vector<uint32_t> _sparse;  // entity id -> position + 1; 0 when absent
  std::vector<Change> _pending;
  int _lock = 0;
};

}  // namespace engine::ecs
