#pragma once
// A world with the zone systems in their order (and their end-of-frame removals), a play state,
// and helpers that make zones and interactors with scene objects, colliders and inventories.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "economy/physics/trigger_exit.h"
#include "economy/resources/interactor_tags.h"
#include "economy/resources/inventory.h"
#include "economy/resources/resources_config.h"
#include "economy/zones/zone_components.h"
#include "economy/zones/zone_systems.h"
#include "frame/runner/time_service.h"
#include "frame/states/game_states.h"
#include "frame/views/scene_view.h"
#include "platform/ecs/collection.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "support/temp_assets.h"

namespace mh::zones_test {

using engine::ecs::Entity;

constexpr int kIron = 0;
constexpr int kGold = 1;

class ZoneWorld : public ::testing::Test {
 public:
  ZoneWorld() {
    assets.WriteScenes(0);
    engine.ReadBuildSettings();
    config.resourceParameters = {{kIron, "Iron", 1, false, {}, ""}, {kGold, "Gold", 1, false, {}, ""}};
    systems.Inject(&time);
    systems.Add<ZoneInteraction>();
    systems.Add<StartInteraction>();
    systems.Add<SelfInteractionStarter>();
    systems.Add<CheckInteractionStartConditions>();
    systems.Add<EndInteraction>();
    systems.Add<InteractionTimerProcessing>();
    systems.Add<LockInactiveZones>();
    time.DeltaTime = 0.125f;
  }

  void Init() {
    if (!systems.Initialised()) systems.Init();
  }
  void EnterPlay() { StateFactory::CreateState<GamePlayState>(world); }

  // One frame: the systems, then what the consumers would see (the signals), then the removals.
  void Frame() {
    Init();
    systems.Run();
    activated.clear();
    blocked.clear();
    for (Entity zone : world.Filter<ActivateZoneSignal>().End())
      for (Entity e : world.Get<ActivateZoneSignal>(zone).ActivatedBy) activated.push_back(e);
    for (Entity zone : world.Filter<ZoneConditionsNotMetSignal>().End())
      for (Entity e : world.Get<ZoneConditionsNotMetSignal>(zone).BlockInteractors) blocked.push_back(e);
    for (Entity e : world.Filter<StartInteractionSignal>().End()) world.Del<StartInteractionSignal>(e);
    for (Entity e : world.Filter<EndInteractionSignal>().End()) world.Del<EndInteractionSignal>(e);
    for (Entity e : world.Filter<ActivateZoneSignal>().End()) world.Del<ActivateZoneSignal>(e);
    for (Entity e : world.Filter<ZoneConditionsNotMetSignal>().End()) world.Del<ZoneConditionsNotMetSignal>(e);
  }

  engine::SceneObject& Object(const char* name, engine::Vec3 at) {
    engine::SceneObject& object = engine.CreateObject(name);
    object.GetTransform().localPosition = at;
    return object;
  }
  void View(Entity e, engine::SceneObject& object) {
    SceneView& view = world.Add<SceneView>(e);
    view.SceneObject = &object;
    view.SceneTransform = &object.GetTransform();
  }

  // A zone with the given countdowns (player, carrier, client, auto-spawn).
  Entity Zone(engine::Vec3 at, float sphereRadius, InteractionTimers lengths = {}) {
    Entity e = world.NewEntity();
    engine::SceneObject& object = Object("zone", at);
    engine::physics::Collider* collider = nullptr;
    if (sphereRadius > 0) {
      auto& sphere = object.AddComponent<engine::physics::SphereCollider>();
      sphere.radius = sphereRadius;
      sphere.isTrigger = true;
      collider = &sphere;
    } else {
      auto& box = object.AddComponent<engine::physics::BoxCollider>();
      box.size = {3, 1, 3};
      box.isTrigger = true;
      collider = &box;
    }
    View(e, object);
    world.Add<ColliderComponent>(e).OwnCollider = collider;
    world.Add<InteractiveZone>(e);
    world.Add<CurrentlyInteractingList>(e);
    world.Add<InteractionTimers>(e) = lengths;
    zoneObjects[e] = &object;
    return e;
  }
  static InteractionTimers Lengths(float player, float carrier = 1, float client = 1, float autoSpawn = 1) {
    InteractionTimers t;
    t.PlayerTimeUntilActivationWithoutUpgrades = player;
    t.CarrierTimeUntilActivationWithoutUpgrades = carrier;
    t.ClientTimeUntilActivationWithoutUpgrades = client;
    t.AutoResourceSpawnTimeWithoutUpgrades = autoSpawn;
    return t;
  }

  // An interactor of a kind (its tag type) with a small sphere collider.
  template <class KindTag>
  Entity Interactor(engine::Vec3 at) {
    Entity e = world.NewEntity();
    engine::SceneObject& object = Object("interactor", at);
    auto& sphere = object.AddComponent<engine::physics::SphereCollider>();
    sphere.radius = 0.4f;
    View(e, object);
    world.Add<ColliderComponent>(e).OwnCollider = &sphere;
    world.Add<ZoneInteractorTag>(e);
    world.Add<KindTag>(e);
    interactorObjects[e] = &object;
    return e;
  }
  void MoveTo(Entity e, engine::Vec3 at) { interactorObjects.at(e)->GetTransform().localPosition = at; }

  // An inventory on the entity, bound without a scene spawn.
  InventoryComponent& Inventory(Entity e, std::vector<int> storable, int capacity = -1) {
    auto& inventory = Object("inventory", {}).AddComponent<InventoryComponent>();
    inventory.resourcesConfig = &config;
    inventory.resourceTypeIdsOfWhatInventoryCanStore = std::move(storable);
    inventory.maxInventoryCapacityWithoutUpgrades = capacity;
    inventory.Bind(e, world);
    return inventory;
  }

  [[nodiscard]] const std::vector<Entity>& Listed(Entity zone) {
    return world.Get<CurrentlyInteractingList>(zone).Interactors;
  }
  [[nodiscard]] int Count(const std::vector<Entity>& list, Entity e) {
    return static_cast<int>(std::count(list.begin(), list.end(), e));
  }

  testsupport::TempAssets assets;
  engine::Engine engine{{assets.Root(), 1}};
  engine::ecs::World world;
  TimeService time;
  ResourcesConfig config;
  engine::ecs::SystemCollection systems{world, "ArcadeIdleMechanicSystems"};
  std::map<Entity, engine::SceneObject*, bool (*)(Entity, Entity)> zoneObjects{
      [](Entity a, Entity b) { return a.index < b.index; }};
  std::map<Entity, engine::SceneObject*, bool (*)(Entity, Entity)> interactorObjects{
      [](Entity a, Entity b) { return a.index < b.index; }};
  std::vector<Entity> activated;
  std::vector<Entity> blocked;
};

}  // namespace mh::zones_test
