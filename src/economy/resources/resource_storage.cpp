/*
 * Keeps a storage's units as records in put order and publishes itself on the entity through
 * ResourceStorage, so other code reaches it without knowing the scene component. Putting appends a
 * record and taking searches from the newest back; amounts are summed from the records on demand,
 * so there is no separate total to keep in step. Binding must come before taking: without a world,
 * a unit is chosen by type alone, with no check that it has landed.
 */
#include "economy/resources/resource_storage.h"

#include "economy/resources/unit_flight.h"
#include "platform/content/field_reader.h"
#include "platform/ecs/world.h"

namespace mh {

namespace {
// A unit that is gone, or still on its way in (departing or flying), cannot be handed on.
bool IsAtRest(engine::ecs::World& world, engine::ecs::Entity unit) {
  return world.IsAlive(unit) && !world.Has<FlyingToDestination>(unit) && !world.Has<StartResourceFlightToStorage>(unit);
}
}  // namespace

void StackResourceStorage::ReadFields(engine::content::FieldReader& reader) {
  reader.Int("maxStorageCapacity", maxStorageCapacity);
  if (maxStorageCapacity < -1)
    reader.Fail("maxStorageCapacity", "must be -1 (unlimited) or >= 0, got " + std::to_string(maxStorageCapacity));
}

void StackResourceStorage::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  Bind(entity, world);
}

void StackResourceStorage::Bind(engine::ecs::Entity entity, engine::ecs::World& world) {
  _world = &world;
  ResourceStorage& storage = world.GetOrAdd<ResourceStorage>(entity);
  // Both fields are set together, because Get() tests Owner before it hands out the raw interface
  // pointer.
  storage.Owner = this;
  storage.StorageComponent = this;
}

void StackResourceStorage::PutResource(ResourceUnit& unit, engine::ecs::Entity resourceEntity) {
  // A unit put twice keeps its first record, so it is neither counted nor handed out twice.
  if (HasResourceGuid(unit.ResourceGUID)) return;
  _resourceStorageOrderStack.push_back({unit.ResourceTypeId, unit.ResourceGUID, unit.ResourceAmount, resourceEntity});
}

engine::ecs::Entity StackResourceStorage::TakeResourceOfType(int typeId) {
  // The index drops inside the test, so three records are visited as 2, 1, 0 and an empty stack
  // ends at once without unsigned wrap-around.
  for (std::size_t i = _resourceStorageOrderStack.size(); i-- > 0;) {
    const ResourceInInventory& record = _resourceStorageOrderStack[i];
    if (record.resourceTypeId != typeId) continue;
    // A unit still flying is passed over but keeps its record, so a later call can take it after
    // it lands.
    if (_world && !IsAtRest(*_world, record.resourceEntity)) continue;
    // Copied out before the erase, which invalidates the reference to the record.
    const engine::ecs::Entity taken = record.resourceEntity;
    _resourceStorageOrderStack.erase(_resourceStorageOrderStack.begin() + static_cast<std::ptrdiff_t>(i));
    return taken;
  }
  return engine::ecs::Entity::Null();
}

int StackResourceStorage::ResourceAmountOfType(int typeId) const {
  int sum = 0;
  for (const ResourceInInventory& record : _resourceStorageOrderStack)
    if (record.resourceTypeId == typeId) sum += record.resourceAmount;
  return sum;
}

bool StackResourceStorage::HasResourceGuid(int guid) const {
  for (const ResourceInInventory& record : _resourceStorageOrderStack)
    if (record.resourceGuid == guid) return true;
  return false;
}

bool StackResourceStorage::HasSpace() const {
  // Capacity counts units, not the resources they are worth: one unit of amount 10 fills one
  // place. A capacity of 0 never has space.
  return maxStorageCapacity == -1 || ResourceCount() < maxStorageCapacity;
}

}  // namespace mh
