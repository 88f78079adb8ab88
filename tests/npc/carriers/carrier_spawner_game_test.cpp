// A carrier spawner in the game's frame: it places carriers up to the bought maximum, each with an
// inventory id of its own, so that its cargo is found again.
#include <gtest/gtest.h>

#include "economy/save_load/idle_game_save_loader.h"
#include "economy/upgrades/upgrade_completed_signal.h"
#include "economy/upgrades/upgrades_data.h"
#include "npc/carriers/carrier_scene_components.h"
#include "npc/carriers/carrier_world.h"
#include "platform/content/asset_database.h"

namespace mh::carriers_test {
namespace {

// Two levels of 1.45 carriers each: 2.9, which allows 2.
constexpr const char* kCarrierUpgrade =
    R"([{"upgradeId": 2, "description": "Carriers", "valueIncreasePerLevel": 1.45, "pricesByLevel": [5, 5]}])";

// Adds to CarrierWorld the two steps these tests repeat: placing a spawner named "yard" and buying
// carrier levels. The upgrade table goes in through the base constructor, so the economy knows
// carrier prices and values before a spawner exists.
class SpawnerWorld : public CarrierWorld {
 protected:
  SpawnerWorld() : CarrierWorld(kCarrierUpgrade) {}

  // The id and template are filled in, and the spawner is listed on its ViewElement, before
  // element.Spawn ties the object to a new entity. Keep that order, since Spawn is the last step
  // and nothing sets the fields afterwards.
  CarrierSpawnerComponent& Spawner(const std::string& templatePath) {
    engine::SceneObject& object = engine.CreateObject("yard");
    object.GetTransform().SetPosition({4, 0, 4});
    auto& element = object.AddComponent<ViewElement>();
    auto& spawner = object.AddComponent<CarrierSpawnerComponent>();
    spawner.spawnerId = "yard";
    spawner.carrierTemplate = &engine.Assets().Load<engine::content::Template>(templatePath);
    element.AddViewComponent(spawner);
    element.Spawn(world.NewEntity(), world);
    return spawner;
  }
  // The level is the total reached, not an amount to add: Buy(1) and then Buy(2) ends at level 2.
  // It is saved before the signal is raised, so whoever reads it during the frame finds the new
  // value.
  void Buy(int level) {
    ASSERT_TRUE(IdleGameSaveLoader::SetUpgradeLevel(UpgradesData::AddCarrierUpgradeId, level));
    world.Add<UpgradeCompletedSignal>(world.NewEntity()) = {UpgradesData::AddCarrierUpgradeId, level};
    Frame();
  }
  // Lists only entities with both the tag and an inventory, in the filter's order. The tests
  // compare whole vectors, so they also rely on yard0 coming before yard1.
  std::vector<std::string> CarrierIds() {
    std::vector<std::string> ids;
    for (Entity e : world.Filter<CarrierTag, ResourceInventory>().End())
      ids.push_back(world.Get<ResourceInventory>(e).InventoryComponent->InventoryId());
    return ids;
  }
};

TEST_F(SpawnerWorld, ItSpawnsUpToTheTruncatedMaximumEachWithItsOwnIdAndItsSavedCargo) {
  config->isResourceSaveLoadEnabled = true;  // the fixture's economy saves nothing by default
  // The key ends in the spawner's id and the carrier's index, "yard" and 1, so this cargo belongs
  // to the second carrier. It is saved before the spawner exists, and yard0 gets no record, which
  // is why it must come up with 0 iron.
  IdleGameSaveLoader::SetInventory("arcade_idle_mechanic:inventory_id:yard1", [] {
    ResourceCounters saved;
    saved.Set(kIron, 2);
    return saved;
  }());
  CarrierSpawnerComponent& spawner = Spawner("templates/carrier.json");
  Frame();
  EXPECT_TRUE(CarrierIds().empty()) << "nothing bought, no carrier";
  // One level is worth 1.45 carriers, cut down to 1.
  Buy(1);
  EXPECT_EQ(CarrierIds(), std::vector<std::string>{"arcade_idle_mechanic:inventory_id:yard0"});
  Buy(2);
  EXPECT_EQ(CarrierSpawnerComponent::MaxCarrierCount(), 2) << "2.9 carriers are 2";
  EXPECT_EQ(CarrierIds(), (std::vector<std::string>{"arcade_idle_mechanic:inventory_id:yard0",
                                                    "arcade_idle_mechanic:inventory_id:yard1"}));
  EXPECT_EQ(spawner.NumberOfSpawnedCarriers(), 2);
  for (Entity e : world.Filter<CarrierTag, ResourceInventory>().End()) {
    const InventoryComponent& inventory = *world.Get<ResourceInventory>(e).InventoryComponent;
    EXPECT_EQ(inventory.ResourceAmountOfType(kIron), inventory.InventoryId().back() == '1' ? 2 : 0)
        << inventory.InventoryId() << ": its saved cargo is restored";
  }
}

TEST_F(SpawnerWorld, ATemplateWithoutAViewElementStillCountsAndStopsAtTheMaximum) {
  // With an empty component list the spawned object gets no carrier entity, so the spawner can't
  // find its number by counting entities.
  assets.Write("templates/plain.json", R"({"objects": [{"id": "plain", "name": "Plain", "components": []}]})");
  CarrierSpawnerComponent& spawner = Spawner("templates/plain.json");
  // Jumps from nothing to level 2 in one purchase, so a single signal has to bring both carriers.
  Buy(2);
  EXPECT_EQ(spawner.NumberOfSpawnedCarriers(), 2);
  EXPECT_TRUE(CarrierIds().empty());
  EXPECT_FALSE(spawner.CanSpawn());
}

}  // namespace
}  // namespace mh::carriers_test
