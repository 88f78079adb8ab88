#pragma once
// A world with the mining systems in their order, followed by the economy's flight systems (which
// run first in the game's frame; here the next frame's run follows instead), one deposit with
// stage visuals and a navigation obstacle, and miners whose swing hits at once.
#include <gtest/gtest.h>

#include <vector>

#include "defence/health/health.h"
#include "defence/mining/mining_components.h"
#include "defence/mining/mining_scene_components.h"
#include "defence/mining/mining_systems.h"
#include "economy/resources/interactor_tags.h"
#include "economy/resources/inventory.h"
#include "economy/resources/resource_storage.h"
#include "economy/resources/resource_unit.h"
#include "economy/resources/resources_config.h"
#include "economy/transfer/transfer_components.h"
#include "economy/transfer/transfer_systems.h"
#include "economy/visualisation/pile_storage_visualization.h"
#include "frame/runner/time_service.h"
#include "frame/states/game_states.h"
#include "frame/views/scene_view.h"
#include "platform/ecs/collection.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "screens/levels/level_components.h"
#include "support/temp_assets.h"

namespace mh::mining_test {

using engine::ecs::Entity;

constexpr int kIron = 0;
constexpr int kGold = 1;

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

class MiningWorld : public ::testing::Test {
 public:
  MiningWorld() {
    assets.WriteScenes(0);
    engine.ReadBuildSettings();
    config.resourceParameters = {{kIron, "Iron", 1, false, {}, ""}, {kGold, "Gold", 1, false, {}, ""}};
    // Stage limits 90, 60, 30, 0: units drop at 60 (2), 30 (2) and 0 (3).
    config.mineableParameters = {{0, 90, 1.0f, {{90, 2}, {60, 2}, {30, 3}, {0, 0}}, kIron}};
    config.employeeAggroRange = 3;
    config.employeeAggroConeSizeInDegrees = 90;
    config.playerBaseMiningAttack = 10;
    config.playerMiningCooldown = 0.5f;
    config.playerCollectResourcesCooldown = 0.25f;
    config.resourceCollectionFromGroundRadius = 2;
    config.resourceFlightTime = 0.25f;
    config.resourceFlightParabolaHeight = 1;
    systems.Inject(&time);
    systems.Inject(&config);
    systems.Add<LoadMineables>();
    systems.Add<MiningTimersProcessing>();
    systems.Add<FindClosestMineableResource>();
    systems.Add<CanselMiningTargetProcessing>();
    systems.Add<MiningProcessing>();
    systems.Add<UpdateMineable>();
    systems.Add<MineablesRespawning>();
    systems.Add<CollectResourceFromGround>();
    systems.Add<SendResourceToInventory>();
    systems.Add<AnimateFlight>(config);
    systems.Add<FinishFlight>(config);
    systems.Add<SnapResourceToDestination>();
    systems.Add<CollectResource>(config);
    systems.DelHere<UpdateMineableSignal>().DelHere<MineEventSignal>().DelHere<LevelSpawnedSignal>();
    time.DeltaTime = 0.125f;
    StateFactory::CreateState<GamePlayState>(world);
  }

  void Frame() {
    if (!systems.Initialised()) systems.Init();
    systems.Run();
    // What the next frame's spawner would do with the drops: count them and let them go.
    for (Entity e : world.Filter<SpawnResource>().End()) {
      drops.push_back(world.Get<SpawnResource>(e));
      world.DelEntity(e);
    }
  }

  engine::SceneObject& Object(const char* name, engine::Vec3 at, engine::SceneObject* parent = nullptr) {
    engine::SceneObject& object = engine.CreateObject(name);
    if (parent) object.GetTransform().SetParent(&parent->GetTransform(), false);
    object.GetTransform().localPosition = at;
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
    visual._resourcesConfig = &config;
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
    world.Add<MiningData>(e) = {config.playerBaseMiningAttack, config.playerMiningCooldown};
    auto& swing = object.AddComponent<InstantSwing>();
    swing.world = &world;
    swing.entity = e;
    MiningAnimations& animations = world.Add<MiningAnimations>(e);
    animations.Owner = &swing;
    animations.Component = &swing;
    auto& inventory = object.AddComponent<InventoryComponent>();
    inventory.resourcesConfig = &config;
    inventory.resourceTypeIdsOfWhatInventoryCanStore = {kIron, kGold};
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

  void Face(Entity miner, float yawDegrees) {
    world.Get<SceneView>(miner).SceneTransform->localRotation = engine::Quat::AngleAxis(yawDegrees, {0, 1, 0});
  }
  [[nodiscard]] float HealthOf(Entity deposit) { return world.Get<Health>(deposit).CurrentHealth(); }
  [[nodiscard]] InventoryComponent& InventoryOf(Entity e) { return *world.Get<ResourceInventory>(e).InventoryComponent; }
  [[nodiscard]] int DropsOfStages() const { return static_cast<int>(drops.size()); }

  testsupport::TempAssets assets;
  engine::Engine engine{{assets.Root(), 1}};
  engine::ecs::World world;
  TimeService time;
  ResourcesConfig config;
  engine::ecs::SystemCollection systems{world, "MHGame"};
  MineableVisualComponent* depositVisual = nullptr;
  engine::navigation::NavMeshObstacle* depositObstacle = nullptr;
  std::map<Entity, InstantSwing*, bool (*)(Entity, Entity)> swings{[](Entity a, Entity b) { return a.index < b.index; }};
  std::vector<SpawnResource> drops;
  int nextGuid = 1000;
};

}  // namespace mh::mining_test
