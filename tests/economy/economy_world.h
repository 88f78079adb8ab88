#pragma once
// The game's frame over a small world. An engine on a throw-away assets folder holds test content
// (a resources configuration of the fixture's own and unit templates) beside the repository's
// provider files, an application container with the wallets, and the game scene's runner built
// from the real providers as the game scene lists them: the economy's, the game's, the wallets'
// and the late economy's, the per-frame collection ending with its end-of-frame collection.
// Frame() is one engine frame, so collection order and the end-of-frame removals are the game's.
// A probe stands last before the end-of-frame removals: Frame(probe) reads this frame's signals.
// Holders are scene objects spawned through a ViewElement, as levels spawn them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/resources/interactor_tags.h"
#include "economy/resources/inventory.h"
#include "economy/resources/resource_storage.h"
#include "economy/resources/resource_unit.h"
#include "economy/resources/resources_config.h"
#include "economy/resources/role_components.h"
#include "economy/transfer/transfer_components.h"
#include "economy/transfer/transfer_systems.h"
#include "economy/visualisation/pile_storage_visualization.h"
#include "frame/containers/mono_container.h"
#include "composition/game_content.h"
#include "frame/runner/ecs_startup.h"
#include "frame/runner/systems_provider.h"
#include "frame/states/game_states.h"
#include "frame/views/scene_view.h"
#include "frame/views/view_element.h"
#include "platform/content/asset_database.h"
#include "platform/ecs/collection.h"
#include "platform/ecs/world.h"
#include "platform/host/engine_content.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "services/currency/currency_installer.h"
#include "services/currency/wallet.h"
#include "support/shell.h"
#include "support/temp_assets.h"

namespace mh::economy_test {

inline constexpr int kIron = 0;
inline constexpr int kGold = 1;
inline constexpr int kMoney = 3;
inline constexpr int kStone = 4;  // configured without a unit template

inline std::string UnitTemplate(const std::string& name, int type) {
  return R"({"objects": [{"id": "unit", "name": ")" + name +
         R"(", "components": [{"type": "ResourceUnitTemplate", "resourceConfig": {"asset": "config/resources_config.json"},
           "resourceTypeId": )" +
         std::to_string(type) + R"(, "_components": []}]}]})";
}

// Resource parameters of iron, gold (two to a unit) and money, with their unit templates, and of
// stone, which has none.
inline constexpr const char* kResourceParameters = R"("resourceParameters": [
    {"resourceId": 0, "resourceName": "Iron", "resourceAmountInOneUnit": 1,
     "spawnedResourceTemplate": {"asset": "templates/iron.json"}},
    {"resourceId": 1, "resourceName": "Gold", "resourceAmountInOneUnit": 2,
     "spawnedResourceTemplate": {"asset": "templates/gold.json"}},
    {"resourceId": 3, "resourceName": "Money", "resourceAmountInOneUnit": 1, "isMoney": true,
     "spawnedResourceTemplate": {"asset": "templates/money.json"}},
    {"resourceId": 4, "resourceName": "Stone", "resourceAmountInOneUnit": 1}])";

// A provider of the probe: its one system calls what the test handed to Frame().
class ProbeProvider : public engine::Component, public ISystemsProvider {
 public:
  std::function<void()> probe;

  std::unique_ptr<engine::ecs::SystemCollection> GetSystems(engine::ecs::World& world, engine::ecs::SystemCollection&,
                                                            engine::ecs::SystemCollection&) override {
    auto systems = std::make_unique<engine::ecs::SystemCollection>(world, "Probe");
    systems->Add<Call>(this);
    return systems;
  }

 private:
  class Call final : public engine::ecs::System {
   public:
    explicit Call(ProbeProvider* owner) : _owner(owner) {}
    void Run() override {
      if (_owner->probe) _owner->probe();
    }

   private:
    ProbeProvider* _owner;
  };
};

class GameFrameWorld : public ::testing::Test {
 protected:
  // `resourcesConfig` is the JSON of config/resources_config.json, `unlockables` the list of
  // unlockable parameters of config/unlockables_config.json, `upgrades` the list of upgrades of
  // config/upgrades_config.json.
  explicit GameFrameWorld(const std::string& resourcesConfig, const std::string& unlockables = "[]",
                          const std::string& upgrades = "[]")
      : world(Start(resourcesConfig, unlockables, upgrades)) {
    // The economy loads and the game enters its first state.
    Frame();
    StateFactory::CreateState<GamePlayState>(world);  // as the start screen's tap does
    Frame();
  }

  // One engine frame of `dt` seconds. The systems read the frame time the runner stored at the
  // end of the previous frame: with equal frames, this one's.
  void Frame(float dt = kFrameTime) { Frame({}, dt); }
  // The same, calling `probe` after every collection and before the end-of-frame removals.
  void Frame(std::function<void()> probe, float dt = kFrameTime) {
    _probe->probe = std::move(probe);
    engine.Frame(dt);
    _probe->probe = nullptr;
  }

  std::vector<engine::ecs::Entity> Units() {
    auto& filter = world.Filter<ResourceUnit>().End();
    return {filter.Entities().begin(), filter.Entities().end()};
  }
  engine::Vec3 PositionOf(engine::ecs::Entity e) { return world.Get<SceneView>(e).SceneTransform->Position(); }

  static constexpr float kFrameTime = 0.125f;

  testsupport::TempAssets assets;
  engine::Engine engine{{assets.Root(), 1}};
  // Set while the world is made, so declared before it.
  ResourcesConfig* config = nullptr;
  WalletsFacade* walletsFacade = nullptr;

 private:
  ProbeProvider* _probe = nullptr;

 protected:
  engine::ecs::World& world;

 private:
  void CopyFromRepository(const std::string& path) {
    assets.Write(path, testsupport::ReadFile(std::filesystem::path(MURKHOLD_ASSETS_DIR) / path));
  }

  engine::ecs::World& Start(const std::string& resourcesConfig, const std::string& unlockables,
                            const std::string& upgrades) {
    engine::RegisterEngineContent(engine.Registry());
    RegisterGameContent(engine.Registry());
    assets.Write("config/resources_config.json", resourcesConfig);
    assets.Write("templates/iron.json", UnitTemplate("IronUnit", kIron));
    assets.Write("templates/gold.json", UnitTemplate("GoldUnit", kGold));
    assets.Write("templates/money.json", UnitTemplate("MoneyUnit", kMoney));
    assets.Write("config/unlockables_config.json",
                 R"({"type": "UnlockablesConfig", "unlockStepDurationInSeconds": 0.25, "unlockableParameters": )" +
                     unlockables + "}");
    assets.Write("config/upgrades_config.json", R"({"type": "UpgradesConfig", "upgrades": )" + upgrades + "}");
    for (const char* path : {"config/providers/arcade_idle_mechanic.json", "config/providers/murkhold.json",
                             "config/providers/currency.json", "config/providers/late_arcade_idle_mechanic.json",
                             "config/game_config.json", "config/camps_config.json", "config/joystick_config.json",
                             "config/currency_installer.json", "config/enemies_config.json",
                             "config/shooting_config.json", "templates/enemies/simple.json", "templates/enemies/fast.json",
                             "templates/enemies/heavy.json", "templates/enemies/boss.json", "templates/projectile.json",
                             "materials/stone.json", "materials/enemy_eyes.json", "materials/lamp_glow.json",
                             // the farms' carrier, which the camp's configuration names
                             "templates/carrier.json", "config/navigation/carrier_navigation.json",
                             "animation/carrier_controller.json", "animation/player_mine_swing.json",
                             "materials/player.json"})
      CopyFromRepository(path);
    config = &engine.Assets().Load<ResourcesConfig>("config/resources_config.json");

    auto& app = engine.CreateObject("AppContainer").AddComponent<AppContainer>();
    app.AddSOInstaller(engine.Assets().Load<CurrencyInstaller>("config/currency_installer.json"));
    app.Init();
    walletsFacade = &app.Component<WalletsFacade>();

    engine::SceneObject& runnerObject = engine.CreateObject("EcsStartup");
    _probe = &runnerObject.AddComponent<ProbeProvider>();
    runnerObject.SetActive(false);
    auto& runner = runnerObject.AddComponent<EcsStartup>();
    auto& providers = runner.SystemProviders();
    for (const char* path : {"config/providers/arcade_idle_mechanic.json", "config/providers/murkhold.json",
                             "config/providers/currency.json", "config/providers/late_arcade_idle_mechanic.json"})
      providers.emplace_back(&engine.Assets().Load(path));
    providers.emplace_back(_probe);
    runnerObject.SetActive(true);  // enabled: the runner builds and initialises its collections
    if (!runner.World()) throw std::runtime_error("the runner built no world");
    return *runner.World();
  }
};

struct HolderSetup {
  explicit HolderSetup(std::string holderName) : name(std::move(holderName)) {}
  HolderSetup& At(engine::Vec3 at) { return position = at, *this; }
  HolderSetup& Capacity(int max) { return capacity = max, *this; }
  HolderSetup& Player() { return player = true, *this; }
  HolderSetup& Stack() { return stack = true, *this; }
  HolderSetup& Piles(int count) { return piles = count, *this; }
  HolderSetup& Garbage() { return garbage = true, *this; }
  HolderSetup& Infinite() { return infinite = true, *this; }
  HolderSetup& Types(std::vector<int> stored) { return types = std::move(stored), *this; }

  std::string name;
  engine::Vec3 position;
  int capacity = -1;
  std::vector<int> types = {kIron, kGold, kMoney};
  bool player = false;
  bool stack = false;
  int piles = 0;  // > 0: a pile visualisation with this many piles
  float pileOffset = 0.5f;
  bool garbage = false;
  bool infinite = false;
  std::vector<ResourceLimit> limits;
};

struct Holder {
  engine::ecs::Entity entity;
  engine::SceneObject* object = nullptr;
  InventoryComponent* inventory = nullptr;
  StackResourceStorage* stack = nullptr;
  PileResourceStorageVisualizationComponent* piles = nullptr;
};

inline std::string EconomyResources(float flightTime) {
  return std::string(R"({"type": "ResourcesConfig", )") + kResourceParameters + R"(, "resourceFlightTime": )" +
         std::to_string(flightTime) + R"(, "resourceFlightParabolaHeight": 2, "baseInventoryCapacity": 10})";
}

class EconomyWorld : public GameFrameWorld {
 protected:
  explicit EconomyWorld(float flightTime = 0.5f, const std::string& unlockables = "[]",
                        const std::string& upgrades = "[]")
      : GameFrameWorld(EconomyResources(flightTime), unlockables, upgrades), wallets(*walletsFacade) {}

  Holder MakeHolder(const HolderSetup& setup) {
    Holder h;
    engine::SceneObject& object = engine.CreateObject(setup.name);
    object.GetTransform().SetPosition(setup.position);
    auto& element = object.AddComponent<ViewElement>();
    auto& inventory = object.AddComponent<InventoryComponent>();
    inventory.fixedInventoryId = setup.name;
    inventory.loadOnSpawn = false;
    inventory.maxInventoryCapacityWithoutUpgrades = setup.capacity;
    inventory.resourceTypeIdsOfWhatInventoryCanStore = setup.types;
    inventory.resourceStorageLimitsByTypes = setup.limits;
    inventory.resourcesConfig = config;
    element.AddViewComponent(inventory);
    if (setup.player) element.AddViewComponent(object.AddComponent<PlayerInteractorComponent>());
    if (setup.garbage) element.AddViewComponent(object.AddComponent<GarbageCollectorComponent>());
    if (setup.infinite) element.AddViewComponent(object.AddComponent<InfiniteResourcesComponent>());
    if (setup.stack) {
      h.stack = &object.AddComponent<StackResourceStorage>();
      element.AddViewComponent(*h.stack);
    }
    if (setup.piles > 0) {
      h.piles = &object.AddComponent<PileResourceStorageVisualizationComponent>();
      for (int i = 0; i < setup.piles; ++i) {
        engine::SceneObject& base = engine.CreateObject(setup.name + "Pile" + std::to_string(i));
        base.GetTransform().SetParent(&object.GetTransform(), false);
        base.GetTransform().SetLocalPosition({static_cast<float>(i), 1.f, -0.5f});
        h.piles->piles.emplace_back(&base);
      }
      h.piles->itemsOnPileYOffset = setup.pileOffset;
      element.AddViewComponent(*h.piles);
    }
    h.entity = world.NewEntity();
    element.Spawn(h.entity, world);
    h.object = &object;
    h.inventory = &inventory;
    return h;
  }

  // A transfer request, as the put and take systems raise it before the transfer runs.
  void Transfer(const Holder& from, const Holder& to, int type) {
    TransferResourceSignal& signal = world.Add<TransferResourceSignal>(world.NewEntity());
    signal.Transfers.emplace_back(from.entity, to.entity, type);
  }

  // A loaded unit placed straight into the holder's stack (its counter is set by the caller).
  void SpawnLoaded(const Holder& into, int type) {
    SpawnResource& request = world.Add<SpawnResource>(world.NewEntity());
    request.ResourceTypeId = type;
    request.SpawnPosition = &into.object->GetTransform();
    request.TargetEntity = into.entity;
    request.LoadedResource = true;
  }

  WalletsFacade& wallets;
};

}  // namespace mh::economy_test
