#pragma once
// The inventory of a resource holder (the player, carriers, clients, storages, sources, turrets).
// - The counters are the truth: every rule reads them and they are what is saved. They change
//   only through AddResource (and whole, through ReplaceCounters, when saved contents are loaded).
// - Counters are kept in the order each type was first touched, so saved lists and debug texts
//   come out in a stable order.
// - The total always equals the sum of the counters: a removal larger than a counter removes only
//   what is held, and the loss signal reports what was really removed.
// - A type id the configuration does not define has no space anywhere: HasSpaceFor says no and
//   logs one error for that type in the run (the rules ask every frame).
// - Signals (CollectedResourceSignal, LostResourceSignal, InventoryUpdateSignal) are raised on
//   the inventory's own entity and live until the end of the frame.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "economy/resources/resources_config.h"
#include "frame/views/view_element.h"
#include "platform/core/object.h"
#include "platform/ecs/entity.h"

namespace mh {

// Amount held per type, in the order the types were first touched.
class ResourceCounters {
 public:
  using Entry = std::pair<int, int>;  // type id, amount

  [[nodiscard]] const int* Find(int type) const;
  [[nodiscard]] int Get(int type) const;  // 0 when absent
  // Sets the counter, appending it when the type is new.
  void Set(int type, int amount);
  [[nodiscard]] bool Contains(int type) const { return Find(type) != nullptr; }
  [[nodiscard]] int Sum() const;
  [[nodiscard]] bool Empty() const { return _entries.empty(); }
  [[nodiscard]] std::size_t Size() const { return _entries.size(); }
  void Clear() { _entries.clear(); }

  [[nodiscard]] std::vector<Entry>::const_iterator begin() const { return _entries.begin(); }
  [[nodiscard]] std::vector<Entry>::const_iterator end() const { return _entries.end(); }
  friend bool operator==(const ResourceCounters&, const ResourceCounters&) = default;

 private:
  std::vector<Entry> _entries;
};

struct ResourceLimit {
  int resourceTypeId = 0;
  int maxAmount = 0;
};

class InventoryComponent;

// The entity's inventory; always reached through this component.
struct ResourceInventory {
  engine::Ref<mh::InventoryComponent> InventoryComponent;
};

// The inventory of a live entity, or null (no ResourceInventory, or its scene component is gone).
[[nodiscard]] InventoryComponent* InventoryOf(engine::ecs::World& world, engine::ecs::Entity e);

// Signals, one per inventory entity and frame; entries in the order of the changes.
struct CollectedResourceSignal {
  std::vector<int> ResourceTypeIds;
  std::vector<int> ResourceAmounts;
};
struct LostResourceSignal {
  std::vector<int> ResourceTypeIds;
  std::vector<int> ResourceAmounts;  // negative: what was really removed
  std::vector<std::string> LoserInventoryIds;
};
struct InventoryUpdateSignal {};

// Requests on an inventory's entity: load its saved contents; re-create the visible units of the
// contents just loaded.
struct LoadInventoryTag {};
struct RespawnLoadedResourcesTag {};

class InventoryComponent : public ViewComponent {
 public:
  bool useFixedId = true;
  bool loadOnSpawn = true;
  bool isCarrier = false;
  std::string fixedInventoryId;
  std::string idGenerationPrefix;
  std::vector<int> resourceTypeIdsOfWhatInventoryCanStore;  // priority order
  bool _useResourcesConfigCapacityData = false;
  int maxInventoryCapacityWithoutUpgrades = -1;  // -1: unlimited
  std::vector<ResourceLimit> resourceStorageLimitsByTypes;
  engine::Ref<ResourcesConfig> resourcesConfig;
  bool shouldSaveInventory = false;

  void ReadFields(engine::content::FieldReader& reader) override;
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;

  // Who makes the ids of inventories that do not use a fixed one (the save module installs it).
  using IdGenerator = std::function<std::string(InventoryComponent&)>;
  static void SetIdGenerator(IdGenerator generator);

  [[nodiscard]] const std::string& InventoryId() const { return _inventoryId; }
  void SetInventoryId(std::string id) { _inventoryId = std::move(id); }
  [[nodiscard]] engine::ecs::Entity Entity() const { return _entity; }
  [[nodiscard]] engine::ecs::World* World() const { return _world; }
  // Binds the inventory to an entity without the scene steps (carriers made by code, tests).
  void Bind(engine::ecs::Entity entity, engine::ecs::World& world);

  // Capacity.
  [[nodiscard]] int GetMaxCapacityWithUpgrades() const;
  [[nodiscard]] bool HasFreeSpace(int amount) const;
  [[nodiscard]] bool HasSkillToGather(int type) const;
  [[nodiscard]] int GetTypeLimit(int type) const;
  [[nodiscard]] bool FitsTypeLimit(int type, int amount) const;
  [[nodiscard]] bool HasSpaceFor(int type, int amount) const;
  [[nodiscard]] std::vector<int> GetMaxCapacitiesByTypes() const;
  [[nodiscard]] std::vector<int> GetResourcesMaxCapacity() const;

  // Contents.
  [[nodiscard]] bool Has(int type, int amount) const;
  [[nodiscard]] int ResourceAmountOfType(int type) const { return _resourceCountersInInventory.Get(type); }
  [[nodiscard]] int ResourcesAmount() const { return _currentResourceCount; }
  [[nodiscard]] bool IsEmpty() const { return _currentResourceCount == 0; }
  [[nodiscard]] const ResourceCounters& GetResources() const { return _resourceCountersInInventory; }
  [[nodiscard]] const ResourceCounters& GetInventory() const { return _resourceCountersInInventory; }

  // The one way to change the counters; amount may be negative. Raises the signals.
  void AddResource(int type, int amount);
  // Loaded contents: the counters become `counters` (negative amounts read as 0), the total
  // their sum. Raises no signal: the loader decides.
  void ReplaceCounters(const ResourceCounters& counters);

 private:
  ResourceCounters _resourceCountersInInventory;
  int _currentResourceCount = 0;
  engine::ecs::Entity _entity = engine::ecs::Entity::Null();
  engine::ecs::World* _world = nullptr;
  std::string _inventoryId;
};

}  // namespace mh
