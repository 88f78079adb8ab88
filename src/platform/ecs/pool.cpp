/*
 * Records which entities hold a component and keeps the entity table and the filters in step. Link
 * marks the component as present before it asks the filters, while Unlink asks them before it
 * clears the mark, so in both cases they are tested with the component in place.
 */
#include "platform/ecs/pool.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/ecs/filter.h"

namespace engine::ecs {

namespace detail {
// Indices count up from 0 in order of first request, so they depend on call order.
uint32_t NextComponentTypeIndex() {
  static uint32_t next = 0;
  return next++;
}
}  // namespace detail

namespace {
std::string Describe(Entity e) { return std::to_string(e.index) + ":" + std::to_string(e.gen); }
}  // namespace

PoolBase::PoolBase(detail::EntityTable& table, uint32_t id, TypeId type) : _table(&table), _id(id), _type(type) {
  _sparse.resize(table.Capacity(), 0);
}

PoolBase::~PoolBase() = default;

void PoolBase::ThrowDead(Entity e, const char* op) const {
  throw std::logic_error("ecs: Pool<" + std::string(TypeName()) + ">::" + op + " on dead entity " + Describe(e) +
                         " (stale handle?)");
}

void PoolBase::ThrowPresent(Entity e) const {
  throw std::logic_error("ecs: entity " + Describe(e) + " already has " + std::string(TypeName()));
}

void PoolBase::ThrowAbsent(Entity e) const {
  throw std::logic_error("ecs: entity " + Describe(e) + " has no " + std::string(TypeName()));
}

void PoolBase::ThrowChangedByHook(Entity e) const {
  throw std::logic_error("ecs: the reset hook of a new " + std::string(TypeName()) + " slot changed entity " +
                         Describe(e) + " while it was being added to");
}

void PoolBase::Link(Entity e, uint32_t slot) {
  // The table may have grown since this pool was built; taking its current capacity avoids a
  // resize for each new id.
  if (e.index >= _sparse.size()) _sparse.resize(std::max<std::size_t>(e.index + 1, _table->Capacity()), 0);
  // Stored plus one, so that 0 can mean absent: slot 0 is written as 1.
  _sparse[e.index] = slot + 1;
  ++_count;
  ++(*_table)[e.index].components;
  for (Filter* f : _includedBy) {
    if (f->Matches(e.index)) f->StartsMatching(e);
  }
  // Matches would already fail for these filters, since e now has the excluded component; leaving
  // this pool out shows whether e was listed until now.
  for (Filter* f : _excludedBy) {
    if (f->MatchesIgnoring(e.index, this)) f->StopsMatching(e);
  }
}

uint32_t PoolBase::Unlink(Entity e) {
  // Filters first, while the component is still visible to Matches.
  for (Filter* f : _includedBy) {
    if (f->Matches(e.index)) f->StopsMatching(e);
  }
  for (Filter* f : _excludedBy) {
    if (f->MatchesIgnoring(e.index, this)) f->StartsMatching(e);
  }
  // Read before the entry is cleared, as it is the return value.
  const uint32_t slot = SlotOf(e.index);
  _sparse[e.index] = 0;
  --_count;
  // Losing the last component frees the id and bumps its generation, so e is stale from here on.
  if (--(*_table)[e.index].components == 0) _table->Free(e.index);
  return slot;
}

}  // namespace engine::ecs
