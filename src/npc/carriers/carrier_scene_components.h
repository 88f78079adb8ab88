#pragma once
// The carriers' scene components: the carrier's tag, and the spawner that places carriers up to
// the bought maximum (upgrade "AddCarrierUpgradeId"), each with an inventory id of its own (the
// spawner's key followed by its number in spawn order) so that its cargo is restored at start.
#include <string>

#include "frame/views/view_element.h"
#include "platform/content/asset_database.h"
#include "platform/ecs/world.h"
#include "platform/math/vec.h"

namespace mh {

class CarrierComponent final : public ViewComponent {
 public:
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;
};

class CarrierSpawnerComponent final : public ViewComponent {
 public:
  engine::Ref<engine::content::Template> carrierTemplate;
  std::string spawnerId;

  void ReadFields(engine::content::FieldReader& reader) override;
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;

  // The upgrade's value truncated: 2.9 allows 2 carriers.
  [[nodiscard]] static int MaxCarrierCount();
  [[nodiscard]] bool CanSpawn() const { return _numberOfSpawnedCarriers < MaxCarrierCount(); }
  [[nodiscard]] int NumberOfSpawnedCarriers() const { return _numberOfSpawnedCarriers; }
  void SpawnCarriers();
  void SpawnCarrier();
  [[nodiscard]] std::string GenerateCarrierInventoryId() const;

 private:
  engine::ecs::World* _world = nullptr;
  int _numberOfSpawnedCarriers = 0;
};

// Makes a carrier of `carrierTemplate` standing at `at` (its walker placed there too), spawns its
// view element on a new level entity, gives its inventory the id `inventoryId` and loads what was
// saved under it. Null when the template has no view element (the copy is then left as made).
engine::ecs::Entity SpawnCarrierEntity(engine::ecs::World& world, const engine::content::Template& carrierTemplate,
                                       engine::Vec3 at, const engine::Quat& rotation, const std::string& inventoryId);

}  // namespace mh
