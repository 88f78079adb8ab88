/*
 * Turns carrier templates into live carriers and lets a spawner fill up to the bought maximum.
 * SpawnCarrierEntity is the path shared by spawners and farms: it places the copy, binds its view
 * to a new entity, then restores its cargo.
 */
#include "npc/carriers/carrier_scene_components.h"

#include "economy/resources/inventory.h"
#include "economy/save_load/inventory_save_load.h"
#include "economy/save_load/save_paths.h"
#include "economy/upgrades/upgrades_data.h"
#include "frame/states/level_components.h"
#include "npc/carriers/carrier_components.h"
#include "platform/content/field_reader.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace mh {

// Each root of the copy is placed, but the first view element found is the one that gets the
// entity. The entity is made only after that element is known, so a failure leaves no bare entity
// behind.
engine::ecs::Entity SpawnCarrierEntity(engine::ecs::World& world, const engine::content::Template& carrierTemplate,
                                       engine::Vec3 at, const engine::Quat& rotation, const std::string& inventoryId) {
  ViewElement* element = nullptr;
  for (engine::SceneObject* root : engine::Engine::Instance().Instantiate(carrierTemplate)) {
    root->GetTransform().SetPosition(at);
    root->GetTransform().SetRotation(rotation);
    // The walker made its agent where the copy was made: it is the authority, so it moves too.
    if (auto* agent = root->GetComponentInChildren<engine::navigation::NavMeshAgent>(); agent && agent->Agent()) {
      agent->Agent()->Warp(at);
      agent->SyncTransform();
      // Set once more after the sync, so the carrier faces as asked whatever the sync wrote.
      root->GetTransform().SetRotation(rotation);
    }
    if (!element) element = root->GetComponentInChildren<ViewElement>();
  }
  if (!element) return engine::ecs::Entity::Null();
  const engine::ecs::Entity carrier = world.NewEntity();
  element->Spawn(carrier, world);
  world.GetOrAdd<LevelEntityTag>(carrier);
  if (InventoryComponent* inventory = InventoryOf(world, carrier)) {
    // The id has to be set before loading, because it selects the saved cargo.
    inventory->SetInventoryId(inventoryId);
    InventorySaveLoad::LoadResources(*inventory);
  }
  return carrier;
}

// The carrier systems' filters and the farms' count of a standing team select by this tag.
void CarrierComponent::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  world.GetOrAdd<CarrierTag>(entity);
}

void CarrierSpawnerComponent::ReadFields(engine::content::FieldReader& reader) {
  reader.Reference("carrierTemplate", carrierTemplate);
  reader.String("spawnerId", spawnerId);
}

void CarrierSpawnerComponent::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  // Kept because SpawnCarrier is called without a world.
  _world = &world;
  world.GetOrAdd<CarrierSpawner>(entity).Spawner = this;
}

int CarrierSpawnerComponent::MaxCarrierCount() {
  // The negated test below also turns NaN into 0.
  const float value = UpgradesData::GetUpgradeValue(UpgradesData::AddCarrierUpgradeId);
  // Truncated, and kept in a range a count can hold.
  if (!(value > 0)) return 0;
  // Capped before the cast, since converting a float beyond int's range is undefined.
  return value >= 1e6f ? 1000000 : static_cast<int>(value);
}

void CarrierSpawnerComponent::SpawnCarriers() {
  while (_numberOfSpawnedCarriers < MaxCarrierCount()) SpawnCarrier();
}

std::string CarrierSpawnerComponent::GenerateCarrierInventoryId() const {
  return SavePaths::InventoryIdKey(spawnerId) + std::to_string(_numberOfSpawnedCarriers);
}

// Draws points in a square until one falls in the unit circle, which spreads carriers evenly
// around the spawner: (0.9, 0.9) sums to 1.62 and is redrawn, (0.6, 0.6) gives 0.72 and is kept.
void CarrierSpawnerComponent::SpawnCarrier() {
  engine::Engine& engine = engine::Engine::Instance();
  engine::Random& random = engine.GetRandom();
  float x = 0, y = 0;
  do {
    x = random.Range(-1.f, 1.f);
    y = random.Range(-1.f, 1.f);
  } while (x * x + y * y > 1.f);
  const engine::Transform& at = GetTransform();
  if (const engine::content::Template* templ = carrierTemplate.Get(); templ && _world)
    SpawnCarrierEntity(*_world, *templ, at.Position() + engine::Vec3{x, 0, y}, at.Rotation(),
                       GenerateCarrierInventoryId());
  // Counted even when nothing was made; otherwise the loop in SpawnCarriers would not end without
  // a template or world.
  ++_numberOfSpawnedCarriers;
}

}  // namespace mh
