#pragma once
// Storage of one component type for every entity of a world.
// - Add, Del, Has and Get are O(1): an id-indexed sparse array maps an entity to its slot in a
//   dense array; freed slots are reused before the dense array grows.
// - A reference returned by Get stays valid until a component of the same type is added: adding
//   may grow, and so move, the dense array. Removing never moves other components.
// - Slots are reset when handed out fresh and when given back: by `static void AutoReset(T&)`
//   when the type declares one, else to T{}. A hook runs once the pool, the entity and the
//   filters are already consistent (the component is gone), so it may touch the world. A hook
//   that adds a component of its own type may move the slot it was given (the rule above).
// - Empty types with no hook (tags) keep no storage besides the sparse array.
// - Removing an entity's last component destroys the entity.
// - Any operation on a dead entity (a stale handle) throws std::logic_error, except Has, which
//   answers false: "does it have T" has an answer for any handle.
#include <cstdint>
#include <new>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/type_name.h"
#include "platform/ecs/ecs_fwd.h"
#include "platform/ecs/entity.h"
#include "platform/ecs/entity_table.h"

namespace engine::ecs {

// A component type opts into reset hooks by declaring `static void AutoReset(T& c)`.
template <class T>
concept HasAutoReset = requires(T& c) {
  T::AutoReset(c);
};

namespace detail {
uint32_t NextComponentTypeIndex();

// A small dense index per component type, shared by every world, so that a world finds a pool
// by indexing a vector instead of hashing.
template <class T>
uint32_t ComponentTypeIndex() {
  static const uint32_t index = NextComponentTypeIndex();
  return index;
}
}  // namespace detail

class PoolBase {
 public:
  virtual ~PoolBase();
  PoolBase(const PoolBase&) = delete;
  PoolBase& operator=(const PoolBase&) = delete;

  [[nodiscard]] bool Has(Entity e) const { return _table->IsAlive(e) && HasIndex(e.index); }
  // By id alone, for callers that know the id is alive.
  [[nodiscard]] bool HasIndex(uint32_t index) const { return index < _sparse.size() && _sparse[index] != 0; }
  // Removes the component when present (running its reset); a no-op when absent.
  virtual void Del(Entity e) = 0;

  // Entities that have this component.
  [[nodiscard]] uint32_t Count() const { return _count; }
  // Position of the pool in its world, in creation order.
  [[nodiscard]] uint32_t Id() const { return _id; }
  [[nodiscard]] TypeId Type() const { return _type; }
  [[nodiscard]] std::string_view TypeName() const { return _type.Name(); }

 protected:
  PoolBase(detail::EntityTable& table, uint32_t id, TypeId type);

  void CheckAlive(Entity e, const char* op) const {
    if (!_table->IsAlive(e)) ThrowDead(e, op);
  }
  [[noreturn]] void ThrowDead(Entity e, const char* op) const;
  [[noreturn]] void ThrowPresent(Entity e) const;
  [[noreturn]] void ThrowAbsent(Entity e) const;
  [[noreturn]] void ThrowChangedByHook(Entity e) const;

  // Records that `e` now owns `slot`: sparse array, counts, filters.
  void Link(Entity e, uint32_t slot);
  // The reverse: filters, sparse array, counts; frees the entity when this was its last
  // component. Returns the slot the entity owned.
  uint32_t Unlink(Entity e);
  [[nodiscard]] uint32_t SlotOf(uint32_t index) const { return _sparse[index] - 1; }

  detail::EntityTable* _table;

 private:
  friend class World;

  std::vector<uint32_t> _sparse;  // entity id -> slot + 1; 0 when absent
  uint32_t _count = 0;
  uint32_t _id;
  TypeId _type;
  std::vector<Filter*> _includedBy;
  std::vector<Filter*> _excludedBy;
};

template <class T>
class Pool final : public PoolBase {
  static_assert(std::is_same_v<T, std::remove_cvref_t<T>>, "components are plain types");
  static_assert(std::is_default_constructible_v<T>, "components are value-initialised");

 public:
  // Tags: empty and without a hook, so every entity can share one instance.
  static constexpr bool kTag = std::is_empty_v<T> && !HasAutoReset<T>;

  T& Add(Entity e) {
    CheckAlive(e, "Add");
    if (HasIndex(e.index)) ThrowPresent(e);
    uint32_t slot = 0;
    if constexpr (!kTag) {
      slot = AcquireSlot();
      // A fresh slot's hook ran just now and may have changed the entity.
      if (!_table->IsAlive(e) || HasIndex(e.index)) {
        _free.push_back(slot);
        ThrowChangedByHook(e);
      }
    }
    Link(e, slot);
    return Slot(slot);
  }

  [[nodiscard]] T& Get(Entity e) {
    CheckAlive(e, "Get");
    if (!HasIndex(e.index)) ThrowAbsent(e);
    return Slot(SlotOf(e.index));
  }
  [[nodiscard]] const T& Get(Entity e) const { return const_cast<Pool*>(this)->Get(e); }
  // The component, or null when the entity is dead or has none: one lookup for "has, then get".
  [[nodiscard]] T* TryGet(Entity e) { return Has(e) ? &Slot(SlotOf(e.index)) : nullptr; }

  T& GetOrAdd(Entity e) {
    CheckAlive(e, "GetOrAdd");
    return HasIndex(e.index) ? Slot(SlotOf(e.index)) : Add(e);
  }

  void Del(Entity e) override {
    CheckAlive(e, "Del");
    if (!HasIndex(e.index)) return;
    const uint32_t slot = Unlink(e);
    if constexpr (!kTag) {
      // The slot belongs to nobody while its hook runs, so nested adds cannot receive it.
      Reset(_dense[slot]);
      _free.push_back(slot);
    }
  }

  // Slots ever created (tags: 0).
  [[nodiscard]] uint32_t SlotCount() const {
    if constexpr (kTag) {
      return 0;
    } else {
      return static_cast<uint32_t>(_dense.size());
    }
  }

 private:
  friend class World;
  friend class Filter;  // its With loops read the slots of entities they know have one
  struct NoStorage {};

  Pool(detail::EntityTable& table, uint32_t id, uint32_t capacity) : PoolBase(table, id, TypeIdOf<T>()) {
    if constexpr (!kTag) {
      _dense.reserve(capacity);
      _free.reserve(capacity);
    }
  }

  T& Slot([[maybe_unused]] uint32_t slot) {
    if constexpr (kTag) {
      return _tag;
    } else {
      return _dense[slot];
    }
  }

  uint32_t AcquireSlot() {
    if (!_free.empty()) {
      const uint32_t slot = _free.back();
      _free.pop_back();
      return slot;  // already reset when it was given back
    }
    const auto slot = static_cast<uint32_t>(_dense.size());
    _dense.emplace_back();
    if constexpr (HasAutoReset<T>) T::AutoReset(_dense[slot]);
    return slot;
  }

  static void Reset(T& c) {
    if constexpr (HasAutoReset<T>) {
      T::AutoReset(c);
    } else if constexpr (std::is_move_assignable_v<T>) {
      c = T{};
    } else {
      c.~T();
      ::new (static_cast<void*>(&c)) T();
    }
  }

  using Dense = std::conditional_t<kTag, NoStorage, std::vector<T>>;
  using FreeList = std::conditional_t<kTag, NoStorage, std::vector<uint32_t>>;
  [[no_unique_address]] Dense _dense;
  [[no_unique_address]] FreeList _free;
  [[no_unique_address]] std::conditional_t<kTag, T, NoStorage> _tag;
};

}  // namespace engine::ecs
