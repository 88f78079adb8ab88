#pragma once
// The physical side of a storage: which visible units lie in it (the stack) and where they are
// shown (the visualisation, piles of cells).
// - The stack records units in the order they were put. It may hold units still flying towards
//   it; TakeResourceOfType never hands such a unit on, so a unit is never taken twice.
// - ResourceStorage and ResourceStorageVisualization name the entity's implementations; their
//   Get() is null once the scene component is gone.
#include <vector>

#include "economy/resources/resource_unit.h"
#include "frame/views/view_element.h"
#include "platform/core/object.h"
#include "platform/ecs/entity.h"
#include "platform/scene/scene_fwd.h"

namespace mh {

class IResourceStorage {
 public:
  virtual ~IResourceStorage() = default;
  virtual void PutResource(ResourceUnit& unit, engine::ecs::Entity resourceEntity) = 0;
  // The most recent unit of the type that is not flying, removed from the stack; null when none.
  virtual engine::ecs::Entity TakeResourceOfType(int typeId) = 0;
  [[nodiscard]] virtual int ResourceAmountOfType(int typeId) const = 0;
  [[nodiscard]] virtual bool HasResourceGuid(int guid) const = 0;
  [[nodiscard]] virtual bool HasSpace() const = 0;
  [[nodiscard]] virtual int ResourceCount() const = 0;
};

struct ResourceStorage {
  engine::Ref<engine::Component> Owner;  // the scene component behind StorageComponent
  IResourceStorage* StorageComponent = nullptr;

  [[nodiscard]] IResourceStorage* Get() const { return Owner ? StorageComponent : nullptr; }
};

class IResourceStorageVisualization {
 public:
  virtual ~IResourceStorageVisualization() = default;
  virtual void AllocateStorageCell(ResourceUnit& unit) = 0;
  virtual void DeallocateStorageCell(int guid) = 0;
  // The transform of the unit's cell, or null when it has none.
  [[nodiscard]] virtual engine::Transform* GetResourceStorageTransform(int guid) const = 0;
  virtual void UpdateStorage() = 0;
};

struct ResourceStorageVisualization {
  engine::Ref<engine::Component> Owner;
  IResourceStorageVisualization* StorageVisualization = nullptr;

  [[nodiscard]] IResourceStorageVisualization* Get() const { return Owner ? StorageVisualization : nullptr; }
};

struct ResourceInInventory {
  int resourceTypeId = 0;
  int resourceGuid = 0;
  int resourceAmount = 0;
  engine::ecs::Entity resourceEntity = engine::ecs::Entity::Null();
};

// A stack of units in the order they were put.
class StackResourceStorage : public ViewComponent, public IResourceStorage {
 public:
  int maxStorageCapacity = -1;  // -1: unlimited

  void ReadFields(engine::content::FieldReader& reader) override;
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;
  // Binds the storage to an entity without a spawn (made by code, tests).
  void Bind(engine::ecs::Entity entity, engine::ecs::World& world);

  void PutResource(ResourceUnit& unit, engine::ecs::Entity resourceEntity) override;
  engine::ecs::Entity TakeResourceOfType(int typeId) override;
  [[nodiscard]] int ResourceAmountOfType(int typeId) const override;
  [[nodiscard]] bool HasResourceGuid(int guid) const override;
  [[nodiscard]] bool HasSpace() const override;
  [[nodiscard]] int ResourceCount() const override { return static_cast<int>(_resourceStorageOrderStack.size()); }

  [[nodiscard]] const std::vector<ResourceInInventory>& Stack() const { return _resourceStorageOrderStack; }

 private:
  std::vector<ResourceInInventory> _resourceStorageOrderStack;
  engine::ecs::World* _world = nullptr;
};

}  // namespace mh
