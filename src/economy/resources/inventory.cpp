/*
 * Keeps the resource amounts of one inventory and answers what still fits in it. Counters per type
 * and a running total change together, in AddResource for single changes and in ReplaceCounters
 * for a whole new set, so the total stays the sum of the counters. EntityInit or Bind ties the
 * component to an entity; until then it counts but raises no signals and gets no player bonus.
 * AddResource checks no limits, so a caller that must respect them asks HasSpaceFor first.
 */
#include "economy/resources/inventory.h"

#include <algorithm>

#include "economy/resources/interactor_tags.h"
#include "economy/upgrades/upgrades_data.h"
#include "platform/content/field_reader.h"
#include "platform/ecs/world.h"
#include "platform/log/log.h"
#include "platform/scene/scene_object.h"

namespace mh {

namespace {
// A function-local static exists from its first use, whatever order other files' globals start in.
// It is empty until SetIdGenerator is called, and shared by all inventories.
InventoryComponent::IdGenerator& Generator() {
  static InventoryComponent::IdGenerator generator;
  return generator;
}
}  // namespace

// --- ResourceCounters

const int* ResourceCounters::Find(int type) const {
  // The pointer leads into _entries, so it must not be kept across Set, which may append and move
  // them.
  for (const Entry& e : _entries)
    if (e.first == type) return &e.second;
  return nullptr;
}

int ResourceCounters::Get(int type) const {
  const int* found = Find(type);
  return found ? *found : 0;
}

// One entry per type is what keeps Sum right. An entry set to 0 stays in the list, so Has(type, 0)
// is true for it but false for a type never set.
void ResourceCounters::Set(int type, int amount) {
  for (Entry& e : _entries)
    if (e.first == type) {
      e.second = amount;
      return;
    }
  _entries.emplace_back(type, amount);
}

int ResourceCounters::Sum() const {
  int sum = 0;
  for (const Entry& e : _entries) sum += e.second;
  return sum;
}

// Null means a dead entity, one without an inventory, or a reference that leads nowhere; callers
// have to check.
InventoryComponent* InventoryOf(engine::ecs::World& world, engine::ecs::Entity e) {
  if (!world.IsAlive(e) || !world.Has<ResourceInventory>(e)) return nullptr;
  return world.Get<ResourceInventory>(e).InventoryComponent.Get();
}

// --- InventoryComponent

void InventoryComponent::SetIdGenerator(IdGenerator generator) { Generator() = std::move(generator); }

void InventoryComponent::ReadFields(engine::content::FieldReader& reader) {
  reader.Bool("useFixedId", useFixedId);
  reader.Bool("loadOnSpawn", loadOnSpawn);
  reader.Bool("isCarrier", isCarrier);
  reader.String("fixedInventoryId", fixedInventoryId);
  reader.String("idGenerationPrefix", idGenerationPrefix);
  reader.IntList("resourceTypeIdsOfWhatInventoryCanStore", resourceTypeIdsOfWhatInventoryCanStore);
  reader.Bool("_useResourcesConfigCapacityData", _useResourcesConfigCapacityData);
  reader.Int("maxInventoryCapacityWithoutUpgrades", maxInventoryCapacityWithoutUpgrades);
  if (maxInventoryCapacityWithoutUpgrades < -1)
    reader.Fail("maxInventoryCapacityWithoutUpgrades",
                "must be -1 (unlimited) or >= 0, got " + std::to_string(maxInventoryCapacityWithoutUpgrades));
  resourceStorageLimitsByTypes.clear();
  reader.RecordList("resourceStorageLimitsByTypes", [this](std::size_t, engine::content::FieldReader& r) {
    ResourceLimit limit;
    r.Int("resourceTypeId", limit.resourceTypeId);
    r.Int("maxAmount", limit.maxAmount);
    if (limit.maxAmount < -1) r.Fail("maxAmount", "must be -1 (unlimited) or >= 0, got " + std::to_string(limit.maxAmount));
    resourceStorageLimitsByTypes.push_back(limit);
  });
  reader.Reference("resourcesConfig", resourcesConfig);
  if (!resourcesConfig) reader.Fail("resourcesConfig", "must name the resources configuration");
  reader.Bool("shouldSaveInventory", shouldSaveInventory);
}

// Links only: unlike EntityInit it sets no id, takes no configured capacity and asks for no load.
void InventoryComponent::Bind(engine::ecs::Entity entity, engine::ecs::World& world) {
  _entity = entity;
  _world = &world;
  world.GetOrAdd<ResourceInventory>(entity).InventoryComponent = this;
}

void InventoryComponent::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  // Nothing is set up for an inactive object: no link, no id and no load request.
  if (!Owner().ActiveSelf()) return;
  if (_useResourcesConfigCapacityData && resourcesConfig)
    maxInventoryCapacityWithoutUpgrades = resourcesConfig->baseInventoryCapacity;
  _entity = entity;
  _world = &world;
  // A fixed id wins over the generator. Carriers skip both and are not loaded below either, and
  // with no generator set the id stays as it was.
  if (!isCarrier) {
    if (useFixedId)
      _inventoryId = fixedInventoryId;
    else if (Generator())
      _inventoryId = Generator()(*this);
  }
  world.GetOrAdd<ResourceInventory>(entity).InventoryComponent = this;
  if (!isCarrier && loadOnSpawn) world.GetOrAdd<LoadInventoryTag>(entity);
}

int InventoryComponent::GetMaxCapacityWithUpgrades() const {
  // Must come before the bonus: -1 plus a bonus of 5 would turn unlimited into 4.
  if (maxInventoryCapacityWithoutUpgrades == -1) return -1;
  int max = maxInventoryCapacityWithoutUpgrades;
  // Evaluated on every call, so a bought capacity upgrade counts at once.
  if (_world && _world->Has<PlayerInteractorTag>(_entity)) {
    // Clamped before the casts: a float beyond the int range has no int value, and the sum may not wrap.
    const float bought = std::clamp(UpgradesData::GetUpgradeValue(UpgradesData::PlayerCapacityUpgradeId), -1e9f, 1e9f);
    // The cast drops the fraction: base 10 with 5.9 bought gives 15. A negative bonus cannot take
    // the result below 0.
    const long long upgraded = static_cast<long long>(max) + static_cast<long long>(bought);
    max = static_cast<int>(std::clamp<long long>(upgraded, 0, INT32_MAX));
  }
  return max;
}

bool InventoryComponent::HasFreeSpace(int amount) const {
  const int max = GetMaxCapacityWithUpgrades();
  return max == -1 || max >= _currentResourceCount + amount;
}

bool InventoryComponent::HasSkillToGather(int type) const {
  return std::find(resourceTypeIdsOfWhatInventoryCanStore.begin(), resourceTypeIdsOfWhatInventoryCanStore.end(),
                   type) != resourceTypeIdsOfWhatInventoryCanStore.end();
}

int InventoryComponent::GetTypeLimit(int type) const {
  for (const ResourceLimit& limit : resourceStorageLimitsByTypes)
    if (limit.resourceTypeId == type) return limit.maxAmount;
  return -1;
}

bool InventoryComponent::FitsTypeLimit(int type, int amount) const {
  for (const ResourceLimit& limit : resourceStorageLimitsByTypes)
    if (limit.resourceTypeId == type) return limit.maxAmount >= amount + ResourceAmountOfType(type);
  return true;
}

bool InventoryComponent::HasSpaceFor(int type, int amount) const {
  const ResourceParameters* parameters = resourcesConfig ? resourcesConfig->GetResourceParameters(type) : nullptr;
  if (!parameters) {
    if (!resourcesConfig || resourcesConfig->FirstReportOfUnknown(type))
      engine::log::Error("Inventory " + _inventoryId + ": resource type " + std::to_string(type) +
                         " is not in the resources configuration; it has no space here (reported once)");
    return false;
  }
  // Money gets past a full inventory of the player, say 10 of 10, but must still be a storable
  // type within its type limit.
  const bool moneyToPlayer = parameters->isMoney && _world && _world->Has<PlayerInteractorTag>(_entity);
  return (HasFreeSpace(amount) || moneyToPlayer) && HasSkillToGather(type) && FitsTypeLimit(type, amount);
}

// Results follow the order of the storable types, so callers match them by index. With both limits
// finite the smaller counts: 20 in all and 5 for the type give 5.
std::vector<int> InventoryComponent::GetMaxCapacitiesByTypes() const {
  const int max = GetMaxCapacityWithUpgrades();
  std::vector<int> out;
  out.reserve(resourceTypeIdsOfWhatInventoryCanStore.size());
  for (int type : resourceTypeIdsOfWhatInventoryCanStore) {
    const int limit = GetTypeLimit(type);
    out.push_back(max == -1 || limit == -1 ? -1 : std::min(max, limit));
  }
  return out;
}

std::vector<int> InventoryComponent::GetResourcesMaxCapacity() const {
  std::vector<int> out;
  out.reserve(resourceTypeIdsOfWhatInventoryCanStore.size());
  for (int type : resourceTypeIdsOfWhatInventoryCanStore) out.push_back(GetTypeLimit(type));
  return out;
}

bool InventoryComponent::Has(int type, int amount) const {
  const int* counter = _resourceCountersInInventory.Find(type);
  return counter && *counter >= amount;
}

void InventoryComponent::AddResource(int type, int amount) {
  const int before = _resourceCountersInInventory.Get(type);
  // Holding 3 and adding -5 leaves 0, so applied is -3 and the total drops by 3, not 5.
  const int after = std::max(0, before + amount);
  _resourceCountersInInventory.Set(type, after);
  // What really changed: a removal stops at an empty counter, and the total follows the counter
  // so that it stays the sum of all counters (the counters are what gets saved).
  const int applied = after - before;
  _currentResourceCount += applied;
  if (amount == 0 || !_world || !_world->IsAlive(_entity)) return;
  if (amount > 0) {
    // Several gains in one frame share the signal; its lists grow in step, so the same index in
    // both describes one gain.
    auto& signal = _world->GetOrAdd<CollectedResourceSignal>(_entity);
    signal.ResourceTypeIds.push_back(type);
    signal.ResourceAmounts.push_back(applied);
  } else {
    auto& signal = _world->GetOrAdd<LostResourceSignal>(_entity);
    signal.ResourceTypeIds.push_back(type);
    signal.ResourceAmounts.push_back(applied);
    signal.LoserInventoryIds.push_back(_inventoryId);
  }
  _world->GetOrAdd<InventoryUpdateSignal>(_entity);
}

// Raises no signals and takes negative amounts as 0. The argument must not be this inventory's own
// counters, which are cleared before it is read.
void InventoryComponent::ReplaceCounters(const ResourceCounters& counters) {
  _resourceCountersInInventory.Clear();
  for (const auto& [type, amount] : counters) _resourceCountersInInventory.Set(type, std::max(0, amount));
  _currentResourceCount = _resourceCountersInInventory.Sum();
}

}  // namespace mh
