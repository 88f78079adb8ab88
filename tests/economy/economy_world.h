#pragma once
// A small economy: an engine on a throw-away assets folder with its own resources configuration
// and unit templates, a world, and the economy's real transfer and flight systems in their order,
// with their end-of-frame removals. Holders are scene objects spawned through a ViewElement, as
// levels spawn them.
#include <gtest/gtest.h>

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
#include "frame/frame_content.h"
#include "frame/runner/time_service.h"
#include "frame/views/scene_view.h"
#include "frame/views/view_element.h"
#include "platform/ecs/collection.h"
#include "platform/ecs/world.h"
#include "platform/scene/engine.h"
#include "services/currency/wallet.h"
#include "support/temp_assets.h"

namespace mh::economy_test {

inline constexpr int kIron = 0;
inline constexpr int kGold = 1;
inline constexpr int kMoney = 3;

inline std::string UnitTemplate(const std::string& name, int type) {
  return R"({"objects": [{"id": "unit", "name": ")" + name +
         R"(", "components": [{"type": "ResourceUnitTemplate", "resourceConfig": {"asset": "config/resources.json"},
           "resourceTypeId": )" + std::to_string(type) + R"(, "_components": []}]}]})";
}

struct HolderSetup {
  explicit HolderSetup(std::string holderName) : name(std::move(holderName)) {}
  HolderSetup& At(engine::Vec3 at) { return position = at, *this; }
  HolderSetup& Capacity(int max) { return capacity = max, *this; }
  HolderSetup& Player() { return player = true, *this; }
  HolderSetup& Stack() { return stack = true, *this; }
  HolderSetup& Piles(int count) { return piles = count, *this; }
  HolderSetup& Garbage() { return garbage = true, *this; }

  std::string name;
  engine::Vec3 position;
  int capacity = -1;
  std::vector<int> types = {kIron, kGold, kMoney};
  bool player = false;
  bool stack = false;
  int piles = 0;  // > 0: a pile visualisation with this many piles
  float pileOffset = 0.5f;
  bool garbage = false;
  std::vector<ResourceLimit> limits;
};

struct Holder {
  engine::ecs::Entity entity;
  engine::SceneObject* object = nullptr;
  InventoryComponent* inventory = nullptr;
  StackResourceStorage* stack = nullptr;
  PileResourceStorageVisualizationComponent* piles = nullptr;
};

class EconomyWorld : public ::testing::Test {
 protected:
  explicit EconomyWorld(float flightTime = 0.5f) {
    RegisterGameContent(engine.Registry());
    assets.Write("config/resources.json", R"({"type": "ResourcesConfig",
      "resourceParameters": [
        {"resourceId": 0, "resourceName": "Iron", "resourceAmountInOneUnit": 1,
         "spawnedResourceTemplate": {"asset": "templates/iron.json"}},
        {"resourceId": 1, "resourceName": "Gold", "resourceAmountInOneUnit": 2,
         "spawnedResourceTemplate": {"asset": "templates/gold.json"}},
        {"resourceId": 3, "resourceName": "Money", "resourceAmountInOneUnit": 1, "isMoney": true,
         "spawnedResourceTemplate": {"asset": "templates/money.json"}}],
      "resourceFlightTime": )" + std::to_string(flightTime) + R"(, "resourceFlightParabolaHeight": 2,
      "baseInventoryCapacity": 10})");
    assets.Write("templates/iron.json", UnitTemplate("IronUnit", kIron));
    assets.Write("templates/gold.json", UnitTemplate("GoldUnit", kGold));
    assets.Write("templates/money.json", UnitTemplate("MoneyUnit", kMoney));
    config = &engine.Assets().Load<ResourcesConfig>("config/resources.json");

    systems.Inject<TimeService>(&time);
    systems.Inject<WalletsFacade>(&wallets);
    systems.Add<TransferResource>(*config);
    systems.Add<SpawnResourceAndSendToDestination>(*config);
    systems.Add<SendResourceToInventory>();
    systems.Add<AnimateFlight>(*config);
    systems.Add<FinishFlight>(*config);
    systems.Add<SnapResourceToDestination>();
    systems.Add<CollectResource>(*config);
    systems.Add<UpdateStorageVisualizationOnResourceLoss>();
    systems.Add<UpdateResourcesViews>();
    endFrame.DelHere<CollectedResourceSignal>()
        .DelHere<LostResourceSignal>()
        .DelHere<InventoryUpdateSignal>()
        .DelHere<TransferResourceSignal>();
    systems.Init();
    endFrame.Init();
  }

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
    if (setup.stack) {
      h.stack = &object.AddComponent<StackResourceStorage>();
      element.AddViewComponent(*h.stack);
    }
    if (setup.piles > 0) {
      h.piles = &object.AddComponent<PileResourceStorageVisualizationComponent>();
      for (int i = 0; i < setup.piles; ++i) {
        engine::SceneObject& base = engine.CreateObject(setup.name + "Pile" + std::to_string(i));
        base.GetTransform().SetParent(&object.GetTransform(), false);
        base.GetTransform().localPosition = {static_cast<float>(i), 1.f, -0.5f};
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

  // The economy's systems as one frame runs them, without the end-of-frame removals.
  void RunSystems(float dt = 0.125f) {
    time.DeltaTime = dt;
    systems.Run();
  }
  void EndFrame() {
    endFrame.Run();
    engine.Frame(time.DeltaTime);
  }
  void Frame(float dt = 0.125f) {
    RunSystems(dt);
    EndFrame();
  }

  std::vector<engine::ecs::Entity> Units() {
    auto& filter = world.Filter<ResourceUnit>().End();
    return {filter.Entities().begin(), filter.Entities().end()};
  }
  engine::Vec3 PositionOf(engine::ecs::Entity unit) { return world.Get<SceneView>(unit).SceneTransform->Position(); }

  testsupport::TempAssets assets;
  engine::Engine engine{{assets.Root(), 1}};
  ResourcesConfig* config = nullptr;
  engine::ecs::World world;
  TimeService time;
  WalletsFacade wallets{3};
  engine::ecs::SystemCollection systems{world, "ArcadeIdleMechanicSystems"};
  engine::ecs::SystemCollection endFrame{world, "UpdateSystemsEndFrame"};
};

}  // namespace mh::economy_test
