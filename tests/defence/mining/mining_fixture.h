#pragma once
// Mining through the game's frame (see economy/economy_world.h): one deposit with stage visuals and
// a navigation obstacle, and miners whose swing hits at once. The deposits' drops are spawned by
// the economy in the next frame, as in the game; Frame() also notes the drop requests of its frame.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "defence/health/health.h"
#include "defence/mining/mining_components.h"
#include "defence/mining/mining_scene_components.h"
#include "defence/mining/mining_systems.h"
#include "economy/economy_world.h"
#include "economy/resources/interactor_tags.h"
#include "economy/resources/inventory.h"
#include "economy/resources/resource_storage.h"
#include "economy/resources/resource_unit.h"
#include "economy/resources/resources_config.h"
#include "economy/transfer/transfer_components.h"
#include "economy/visualisation/pile_storage_visualization.h"
#include "frame/states/game_states.h"
#include "frame/views/scene_view.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "frame/states/level_components.h"

namespace mh::mining_test {

using engine::ecs::Entity;

constexpr int kIron = 0;
constexpr int kGold = 1;
constexpr int kMoney = 3;

// A swing whose animation reaches its hit at once.
class InstantSwing : public engine::Component, public IMiningAnimations {
 public:
  void Mining() override {
    ++swings;
    if (world) world->GetOrAdd<MineEventSignal>(entity);
  }
  int swings = 0;
  engine::ecs::World* world = nullptr;
  Entity entity = Entity::Null();
};

// Stage limits 90, 60, 30, 0: units drop at 60 (2), 30 (2) and 0 (3).
inline constexpr const char* kMiningResources = R"({"type": "ResourcesConfig",
  "resourceParameters": [
    {"resourceId": 0, "resourceName": "Iron", "resourceAmountInOneUnit": 1,
     "spawnedResourceTemplate": {"asset": "templates/iron.json"}},
    {"resourceId": 1, "resourceName": "Gold", "resourceAmountInOneUnit": 1,
     "spawnedResourceTemplate": {"asset": "templates/gold.json"}},
    {"resourceId": 3, "resourceName": "Money", "resourceAmountInOneUnit": 1, "isMoney": true,
     "spawnedResourceTemplate": {"asset": "templates/money.json"}}],
  "mineableParameters": [{"mineableId": 0, "health": 90, "respawnCooldown": 1.0, "spawnedResourceId": 0,
    "destructionStages": [{"HealthLimit": 90, "amountOfResourceUnits": 2}, {"HealthLimit": 60, "amountOfResourceUnits": 2},
                          {"HealthLimit": 30, "amountOfResourceUnits": 3}, {"HealthLimit": 0, "amountOfResourceUnits": 0}]}],
  "employeeAggroRange": 3, "employeeAggroConeSizeInDegrees": 90,
  "playerBaseMiningAttack": 10, "playerMiningCooldown": 0.5, "playerCollectResourcesCooldown": 0.25,
  "resourceCollectionFromGroundRadius": 2, "resourceFlightTime": 0.25, "resourceFlightParabolaHeight": 1})";

class MiningWorld : public economy_test::GameFrameWorld {
 public:
  MiningWorld() : GameFrameWorld(kMiningResources) {}

  void Frame() {
    GameFrameWorld::Frame();
    // Made by this frame's hits; the economy spawns them at the start of the next frame.
    for (Entity e : world.Filter<SpawnResource>().End()) drops.push_back(world.Get<SpawnResource>(e));
  }

  engine::SceneObject& Object(const char* name, engine::Vec3 at, engine::SceneObject* parent = nullptr) {
    engine::SceneObject& object = engine.CreateObject(name);
    if (parent) object.GetTransform().SetParent(&parent->GetTransform(), false);
    object.GetTransform().SetLocalPosition(at);
    return object;
  }
  void View(Entity e, engine::SceneObject& object) {
    SceneView& view = world.Add<SceneView>(e);
    view.SceneObject = &object;
    view.SceneTransform = &object.GetTransform();
  }

  // An iron deposit with `stageCount` stage visuals (a child object each, stage 0 shown).
  Entity Deposit(engine::Vec3 at, int stageCount = 4) {
    Entity e = world.NewEntity();
    engine::SceneObject& object = Object("deposit", at);
    object.AddComponent<engine::physics::SphereCollider>().radius = 0.8f;
    auto& obstacle = object.AddComponent<engine::navigation::NavMeshObstacle>();
    auto& visual = object.AddComponent<MineableVisualComponent>();
    visual._navMeshObstacle = &obstacle;
    visual._resourcesConfig = config;
    for (int i = 0; i < stageCount; ++i) {
      engine::SceneObject& part = Object("stage", {}, &object);
      part.SetActive(i == 0);
      visual._stages.push_back({{&part}});
    }
    View(e, object);
    world.Add<Mineable>(e).Type = ResourcesType::Iron;
    world.Add<Health>(e) = Health(90, nullptr, false, false);
    visual.EntityInit(e, world, true);
    depositVisual = &visual;
    depositObstacle = &obstacle;
    return e;
  }

  // A miner facing +z, with an inventory and, for the player, a stack with one pile of cells.
  Entity Miner(engine::Vec3 at, bool player = true, int capacity = -1) {
    Entity e = world.NewEntity();
    engine::SceneObject& object = Object("miner", at);
    View(e, object);
    world.Add<ZoneInteractorTag>(e);
    if (player)
      world.Add<PlayerInteractorTag>(e);
    else
      world.Add<EmployeeZoneInteractorTag>(e);
    world.Add<MiningData>(e) = {config->playerBaseMiningAttack, config->playerMiningCooldown};
    auto& swing = object.AddComponent<InstantSwing>();
    swing.world = &world;
    swing.entity = e;
    MiningAnimations& animations = world.Add<MiningAnimations>(e);
    animations.Owner = &swing;
    animations.Component = &swing;
    auto& inventory = object.AddComponent<InventoryComponent>();
    inventory.resourcesConfig = config;
    inventory.resourceTypeIdsOfWhatInventoryCanStore = {kIron, kGold, kMoney};
    inventory.maxInventoryCapacityWithoutUpgrades = capacity;
    inventory.Bind(e, world);
    if (player) {
      object.AddComponent<StackResourceStorage>().Bind(e, world);
      auto& piles = object.AddComponent<PileResourceStorageVisualizationComponent>();
      piles.piles = {&Object("pile", {0, 1, -0.5f}, &object)};
      piles.itemsOnPileYOffset = 0.3f;
      piles.Bind(e, world);
    }
    swings[e] = &swing;
    return e;
  }

  // A unit lying on the ground, as the spawner leaves a drop.
  Entity GroundUnit(engine::Vec3 at, int type = kIron) {
    Entity e = world.NewEntity();
    engine::SceneObject& object = Object("unit", at);
    View(e, object);
    ResourceUnit& unit = world.Add<ResourceUnit>(e);
    unit.ResourceTypeId = type;
    unit.ResourceAmount = 1;
    unit.ResourceGUID = ++nextGuid;
    unit.SceneTransform = &object.GetTransform();
    world.Add<OnGroundResourceTag>(e);
    return e;
  }

  // A unit dropped on the ground as a deposit or a reward drops it: spawned by the economy in the
  // next frame.
  void Drop(engine::Vec3 at, int type) {
    SpawnResource& request = world.Add<SpawnResource>(world.NewEntity());
    request.ResourceTypeId = type;
    request.SpawnPosition = &Object("drop", at).GetTransform();
    request.GroundResource = true;
  }

  void Face(Entity miner, float yawDegrees) {
    world.Get<SceneView>(miner).SceneTransform->SetLocalRotation(engine::Quat::AngleAxis(yawDegrees, {0, 1, 0}));
  }
  [[nodiscard]] float HealthOf(Entity deposit) { return world.Get<Health>(deposit).CurrentHealth(); }
  [[nodiscard]] InventoryComponent& InventoryOf(Entity e) { return *world.Get<ResourceInventory>(e).InventoryComponent; }
  [[nodiscard]] int DropsOfStages() const { return static_cast<int>(drops.size()); }

  MineableVisualComponent* depositVisual = nullptr;
  engine::navigation::NavMeshObstacle* depositObstacle = nullptr;
  std::map<Entity, InstantSwing*, bool (*)(Entity, Entity)> swings{[](Entity a, Entity b) { return a.index < b.index; }};
  std::vector<SpawnResource> drops;
  int nextGuid = 1000;
};

}  // namespace mh::mining_test
