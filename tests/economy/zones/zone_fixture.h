#pragma once
// The zones in the game's frame. An engine on a throw-away assets folder holds test content (two
// resources, no unlockables, one upgrade) beside the repository's provider and joystick files, an
// application container, and the game scene's runner built from the per-frame providers as the
// game scene lists them around the zones: the economy's, then where the game's rules stand a
// stand-in with the real state clean-up and a probe, then the late economy's; the per-frame
// collection ends with its end-of-frame collection, whose removals are the providers' own.
// Frame() is one engine frame of 0.125 s, so collection order and signal removal are the game's;
// the probe reads the frame's activations and refusals as the consumers after the economy do.
// The runner's first frame (the economy loads, frame time 0) has run when a test starts.
// Helpers make zones and interactors with scene objects, colliders and inventories.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "economy/physics/trigger_exit.h"
#include "economy/resources/interactor_tags.h"
#include "economy/resources/inventory.h"
#include "economy/resources/resources_config.h"
#include "economy/save_load/idle_game_save_loader.h"
#include "economy/zones/zone_components.h"
#include "frame/containers/mono_container.h"
#include "composition/game_content.h"
#include "frame/runner/ecs_startup.h"
#include "frame/runner/systems_provider.h"
#include "frame/states/game_states.h"
#include "composition/state_systems.h"
#include "frame/views/scene_view.h"
#include "platform/ecs/collection.h"
#include "platform/host/engine_content.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/prefs/store.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "support/shell.h"
#include "support/temp_assets.h"

namespace mh::zones_test {

using engine::ecs::Entity;

constexpr int kIron = 0;
constexpr int kGold = 1;

// Where the game's rules stand in the per-frame list: the round's state clean-up (the old state
// goes in the frame of a change, after the economy has run with both) with the removal of
// StateEnter at the end of the frame, and a probe of what the economy raised this frame.
class GameRulesStandIn : public engine::Component, public ISystemsProvider {
 public:
  std::function<void(engine::ecs::World&)> probe;

  std::unique_ptr<engine::ecs::SystemCollection> GetSystems(engine::ecs::World& world,
                                                            engine::ecs::SystemCollection& endFrame,
                                                            engine::ecs::SystemCollection&) override {
    auto systems = std::make_unique<engine::ecs::SystemCollection>(world, "GameRules");
    systems->Add<StateCleanupSystem>();
    systems->Add<Probe>(this);
    endFrame.DelHere<StateEnter>();
    return systems;
  }

 private:
  class Probe final : public engine::ecs::System {
   public:
    explicit Probe(GameRulesStandIn* owner) : _owner(owner) {}
    void Inject(engine::ecs::Injector& in) override { _world = &in.World(); }
    void Run() override {
      if (_owner->probe) _owner->probe(*_world);
    }

   private:
    GameRulesStandIn* _owner;
    engine::ecs::World* _world = nullptr;
  };
};

class ZoneWorld : public ::testing::Test {
 public:
  // `stored` writes to the preferences store before the economy loads it in the first frame.
  explicit ZoneWorld(const std::function<void(engine::prefs::Store&)>& stored = {}) : world(Start()) {
    if (stored) stored(engine.Prefs());
    engine.Frame(kFrameTime);
  }
  ~ZoneWorld() override { IdleGameSaveLoader::Forget(); }

  // As the start screen's tap does, between frames.
  void EnterPlay() { StateFactory::CreateState<GamePlayState>(world); }

  // One engine frame; `activated` and `blocked` then hold what the economy raised in it.
  void Frame() {
    activated.clear();
    blocked.clear();
    engine.Frame(kFrameTime);
  }

  engine::SceneObject& Object(const char* name, engine::Vec3 at) {
    engine::SceneObject& object = engine.CreateObject(name);
    object.GetTransform().SetLocalPosition(at);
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

  // An interactor of a kind (its tag type; ZoneInteractorTag alone for none) with a small sphere
  // collider.
  template <class KindTag>
  Entity Interactor(engine::Vec3 at) {
    Entity e = world.NewEntity();
    engine::SceneObject& object = Object("interactor", at);
    auto& sphere = object.AddComponent<engine::physics::SphereCollider>();
    sphere.radius = 0.4f;
    View(e, object);
    world.Add<ColliderComponent>(e).OwnCollider = &sphere;
    world.Add<ZoneInteractorTag>(e);
    world.GetOrAdd<KindTag>(e);
    interactorObjects[e] = &object;
    return e;
  }
  void MoveTo(Entity e, engine::Vec3 at) { interactorObjects.at(e)->GetTransform().SetLocalPosition(at); }

  // An inventory on the entity, bound without a scene spawn.
  InventoryComponent& Inventory(Entity e, std::vector<int> storable, int capacity = -1) {
    auto& inventory = Object("inventory", {}).AddComponent<InventoryComponent>();
    inventory.resourcesConfig = config;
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

  static constexpr float kFrameTime = 0.125f;

  testsupport::TempAssets assets;
  engine::Engine engine{{assets.Root(), 1}};
  ResourcesConfig* config = nullptr;  // set while the world is made, so declared before it
  engine::ecs::World& world;
  std::map<Entity, engine::SceneObject*, bool (*)(Entity, Entity)> zoneObjects{
      [](Entity a, Entity b) { return a.index < b.index; }};
  std::map<Entity, engine::SceneObject*, bool (*)(Entity, Entity)> interactorObjects{
      [](Entity a, Entity b) { return a.index < b.index; }};
  std::vector<Entity> activated;
  std::vector<Entity> blocked;

 private:
  void CopyFromRepository(const std::string& path) {
    assets.Write(path, testsupport::ReadFile(std::filesystem::path(MURKHOLD_ASSETS_DIR) / path));
  }

  engine::ecs::World& Start() {
    engine::RegisterEngineContent(engine.Registry());
    RegisterGameContent(engine.Registry());
    assets.WriteScenes(1);
    engine.ReadBuildSettings();
    assets.Write("config/resources_config.json", R"({"type": "ResourcesConfig", "resourceParameters": [
      {"resourceId": 0, "resourceName": "Iron", "resourceAmountInOneUnit": 1},
      {"resourceId": 1, "resourceName": "Gold", "resourceAmountInOneUnit": 1}],
      "resourceFlightTime": 0.5, "isResourceSaveLoadEnabled": false})");
    assets.Write("config/unlockables_config.json", R"({"type": "UnlockablesConfig", "unlockableParameters": []})");
    assets.Write("config/upgrades_config.json", R"({"type": "UpgradesConfig", "upgrades": [
      {"upgradeId": 6, "description": "clients", "valueIncreasePerLevel": 25, "pricesByLevel": [5, 5]}]})");
    for (const char* path : {"config/providers/arcade_idle_mechanic.json",
                             "config/providers/late_arcade_idle_mechanic.json", "config/joystick_config.json"})
      CopyFromRepository(path);
    config = &engine.Assets().Load<ResourcesConfig>("config/resources_config.json");

    engine.CreateObject("AppContainer").AddComponent<AppContainer>().Init();
    engine::SceneObject& runnerObject = engine.CreateObject("EcsStartup");
    runnerObject.SetActive(false);
    auto& rules = runnerObject.AddComponent<GameRulesStandIn>();
    rules.probe = [this](engine::ecs::World& w) {
      for (Entity zone : w.Filter<ActivateZoneSignal>().End())
        for (Entity e : w.Get<ActivateZoneSignal>(zone).ActivatedBy) activated.push_back(e);
      for (Entity zone : w.Filter<ZoneConditionsNotMetSignal>().End())
        for (Entity e : w.Get<ZoneConditionsNotMetSignal>(zone).BlockInteractors) blocked.push_back(e);
    };
    auto& runner = runnerObject.AddComponent<EcsStartup>();
    runner.SystemProviders() = {&engine.Assets().Load("config/providers/arcade_idle_mechanic.json"), &rules,
                                &engine.Assets().Load("config/providers/late_arcade_idle_mechanic.json")};
    runnerObject.SetActive(true);  // the runner builds and initialises its collections
    if (!runner.World()) throw std::runtime_error("the runner built no world");
    return *runner.World();
  }
};

}  // namespace mh::zones_test
