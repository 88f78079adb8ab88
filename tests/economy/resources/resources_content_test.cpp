// Content of the resource economy: the configuration's checks, the game's own configuration, and
// what the scene components put on their entities.
#include <gtest/gtest.h>

#include "economy/resources/counter_views.h"
#include "economy/resources/inventory.h"
#include "economy/resources/resource_storage.h"
#include "economy/resources/resources_config.h"
#include "economy/resources/role_components.h"
#include "economy/zones/zone_components.h"
#include "composition/game_content.h"
#include "frame/views/view_element.h"
#include "platform/content/content_error.h"
#include "platform/ecs/world.h"
#include "platform/log/log.h"
#include "platform/scene/engine.h"
#include "frame/states/level_components.h"
#include "support/temp_assets.h"

namespace mh::resources_content_test {

using engine::ecs::Entity;

// Loads resource configurations and scene templates from JSON and checks what comes out: parsed
// values, an error that names the file and field, or components on an entity. This first test
// reads the game's own assets, where kinds 0, 1 and 2 each need a unit template and a mineable
// entry, and exactly one type is money. The other tests write small files into a temporary asset
// folder, which has to happen before the load that reads them. Content types are registered before
// any load, and a ViewElement then carries the scene components over to an entity.
TEST(GameResourcesConfig, DefinesTheThreeKindsAndMoneyWithMatchingUnitTemplates) {
  engine::Engine engine({MURKHOLD_ASSETS_DIR, 1});
  RegisterGameContent(engine.Registry());
  const auto& config = engine.Assets().Load<ResourcesConfig>("config/resources_config.json");
  for (int kind : {0, 1, 2}) {
    const ResourceParameters* p = config.GetResourceParameters(kind);
    ASSERT_NE(p, nullptr) << kind;
    EXPECT_FALSE(p->isMoney);
    EXPECT_TRUE(p->spawnedResourceTemplate) << kind;
    EXPECT_NE(config.GetMineableParameters(kind), nullptr) << kind;
  }
  int money = 0;
  for (const ResourceParameters& p : config.resourceParameters) money += p.isMoney ? 1 : 0;
  EXPECT_EQ(money, 1);
  EXPECT_GT(config.resourceFlightTime, 0.f);
}

class ResourcesContent : public ::testing::Test {
 protected:
  // Registers the content types first, since the JSON names components by type. The unit template
  // written here points back to config/r.json, and some tests let that configuration point to the
  // template, so the two files refer to each other.
  ResourcesContent() {
    RegisterGameContent(engine.Registry());
    assets.Write("templates/iron.json", R"({"objects": [{"id": "u", "components": [
      {"type": "ResourceUnitTemplate", "resourceConfig": {"asset": "config/r.json"}, "resourceTypeId": 0}]}]})");
  }
  // Takes the resource list as raw JSON and splices it in unchecked, which lets a test pass broken
  // entries. The file is only written here; nothing is loaded yet. The base capacity of 12 is what
  // the shelf test later expects.
  void WriteConfig(const std::string& resources) {
    assets.Write("config/r.json", R"({"type": "ResourcesConfig", "resourceFlightTime": 0.4, "baseInventoryCapacity": 12,
      "resourceParameters": )" + resources + "}");
  }
  // Turns the outcome of a load into text: the error's message, or an empty string when the
  // configuration loads. Only ContentError is caught, so another kind of exception fails the test.
  std::string LoadError() {
    try {
      (void)engine.Assets().Load<ResourcesConfig>("config/r.json");
    } catch (const engine::content::ContentError& e) {
      return e.what();
    }
    return "";
  }
  // Spawns the template's first object on a fresh entity.
  Entity Spawn(const std::string& path) {
    auto& templ = engine.Assets().Load<engine::content::Template>(path);
    engine::SceneObject& object = *engine.Instantiate(templ).front();
    const Entity e = world.NewEntity();
    // The first object must carry the ViewElement, as the result is used without a null check.
    // What reaches the entity is governed by that element's component list.
    object.GetComponent<ViewElement>()->Spawn(e, world);
    return e;
  }

  // The order of these members matters: the engine's initializer reads the asset folder's root, so
  // the folder must be constructed before it, and it is also destroyed after it.
  testsupport::TempAssets assets;
  engine::Engine engine{{assets.Root(), 1}};
  engine::ecs::World world;
};

TEST_F(ResourcesContent, BadConfigurationsFailAtLoadNamingTheField) {
  struct Case {
    const char* resources;
    const char* fragment;
  };
  // In order: an id listed twice, a unit template of type 0 placed under type 1, a unit amount of
  // zero, and a negative id.
  const Case cases[] = {
      {R"([{"resourceId": 0}, {"resourceId": 0}])", "already listed"},
      {R"([{"resourceId": 1, "spawnedResourceTemplate": {"asset": "templates/iron.json"}}])", "of type 1, got type 0"},
      {R"([{"resourceId": 0, "resourceAmountInOneUnit": 0}])", "resourceAmountInOneUnit"},
      {R"([{"resourceId": -2}])", "resourceId"},
  };
  for (const Case& c : cases) {
    WriteConfig(c.resources);
    // Every round rewrites the same path, so loaded assets are dropped first; otherwise a
    // configuration kept from an earlier load could answer for the new file.
    engine.Assets().Clear();
    const std::string error = LoadError();
    EXPECT_NE(error.find(c.fragment), std::string::npos) << c.resources << " -> " << error;
    EXPECT_NE(error.find("config/r.json"), std::string::npos) << error;
  }
  // The same template under its matching type 0 must load, which shows that the second case fails
  // over the type and not over the template or the circular reference.
  WriteConfig(R"([{"resourceId": 0, "spawnedResourceTemplate": {"asset": "templates/iron.json"}}])");
  engine.Assets().Clear();
  EXPECT_EQ(LoadError(), "");
}

// Every dropped unit is a scene object: a stage that drops a million would stall the game, so the
// number is bounded where it is written.
TEST_F(ResourcesContent, AStageDroppingMoreUnitsThanTheGameCanShowFailsAtLoad) {
  // 500 is the largest number accepted and 501 the first refused, so these two pin the bound from
  // both sides.
  for (int units : {500, 501, 1000000}) {
    SCOPED_TRACE(units);
    assets.Write("config/r.json", R"({"type": "ResourcesConfig", "resourceFlightTime": 0.4, "baseInventoryCapacity": 12,
      "resourceParameters": [{"resourceId": 0}], "mineableParameters": [{"mineableId": 0, "health": 100,
      "respawnCooldown": 1, "spawnedResourceId": 0,
      "destructionStages": [{"HealthLimit": 100, "amountOfResourceUnits": )" +
                                     std::to_string(units) + "}]}]}");
    engine.Assets().Clear();
    const std::string error = LoadError();
    if (units <= 500) {
      EXPECT_EQ(error, "");
    } else {
      // The message gives the file and then the path to the value, with indices counted from zero,
      // so a content author can find the entry among many.
      EXPECT_NE(error.find("config/r.json: /mineableParameters/0/destructionStages/0/amountOfResourceUnits"),
                std::string::npos)
          << error;
    }
  }
}

TEST_F(ResourcesContent, AnInventoryPutsItsComponentAndItsLoadRequestOnTheEntity) {
  WriteConfig("[]");
  assets.Write("templates/shelf.json", R"({"objects": [{"id": "shelf", "components": [
    {"type": "InventoryComponent", "fixedInventoryId": "shelf_1", "resourceTypeIdsOfWhatInventoryCanStore": [1, 0],
     "_useResourcesConfigCapacityData": true, "resourcesConfig": {"asset": "config/r.json"},
     "resourceStorageLimitsByTypes": [{"resourceTypeId": 1, "maxAmount": 4}]},
    {"type": "StackResourceStorage", "maxStorageCapacity": 6},
    {"type": "ResourceStorageForPlayerComponent"}, {"type": "PlayerCanPutTagComponent"},
    {"type": "ViewElement", "_components": [{"ref": "shelf/InventoryComponent"}, {"ref": "shelf/StackResourceStorage"},
      {"ref": "shelf/ResourceStorageForPlayerComponent"}, {"ref": "shelf/PlayerCanPutTagComponent"}]}]}]})");
  const Entity e = Spawn("templates/shelf.json");
  ASSERT_TRUE(world.Has<ResourceInventory>(e));
  // The entity's component holds a pointer to the scene component, so the inventory is the scene
  // object's own.
  InventoryComponent& inventory = *world.Get<ResourceInventory>(e).InventoryComponent;
  EXPECT_EQ(inventory.InventoryId(), "shelf_1");
  // The shelf states no capacity itself; with _useResourcesConfigCapacityData set it takes the
  // configuration's baseInventoryCapacity of 12.
  EXPECT_EQ(inventory.GetMaxCapacityWithUpgrades(), 12);
  EXPECT_EQ(inventory.GetTypeLimit(1), 4);
  // An inventory that is active and not a carrier asks for its saved content through this tag;
  // compare the carrier test below.
  EXPECT_TRUE(world.Has<LoadInventoryTag>(e));
  EXPECT_TRUE(world.Has<ResourceStorageForPlayerTag>(e));
  EXPECT_TRUE(world.Has<PlayerCanPutTag>(e));
  // The storage is a separate component with its own capacity of 6, unrelated to the inventory's
  // 12, and it has space because no unit was put in.
  ASSERT_TRUE(world.Has<ResourceStorage>(e));
  EXPECT_TRUE(world.Get<ResourceStorage>(e).Get()->HasSpace());
}

// The view element lists two inventories: the carrier's own and one on an inactive child. The
// entity must end up with the carrier's, even though the child's comes later in the list.
TEST_F(ResourcesContent, AnInactiveOrCarrierInventoryDoesLessOnSpawn) {
  WriteConfig("[]");
  assets.Write("templates/carrier.json", R"({"objects": [
    {"id": "carrier", "components": [
      {"type": "InventoryComponent", "isCarrier": true, "fixedInventoryId": "ignored", "resourcesConfig": {"asset": "config/r.json"}},
      {"type": "ViewElement", "_components": [{"ref": "carrier/InventoryComponent"}, {"ref": "off/InventoryComponent"}]}]},
    {"id": "off", "parent": "carrier", "active": false, "components": [
      {"type": "InventoryComponent", "fixedInventoryId": "off", "resourcesConfig": {"asset": "config/r.json"}}]}]})");
  const Entity e = Spawn("templates/carrier.json");
  ASSERT_TRUE(world.Has<ResourceInventory>(e));
  const InventoryComponent& inventory = *world.Get<ResourceInventory>(e).InventoryComponent;
  // The field keeps the text from the JSON, but a carrier does not adopt it as its id. Had the
  // inactive child's inventory won, the field would read "off".
  EXPECT_TRUE(inventory.fixedInventoryId == "ignored" && inventory.InventoryId().empty());
  EXPECT_FALSE(world.Has<LoadInventoryTag>(e));  // carriers are never loaded on spawn
}

TEST_F(ResourcesContent, ASourceOfATypeTheConfigurationLacksMakesNothingAndSaysSo) {
  WriteConfig(R"([{"resourceId": 0, "spawnedResourceTemplate": {"asset": "templates/iron.json"}}])");
  assets.Write("templates/sources.json", R"({"objects": [
    {"id": "good", "components": [
      {"type": "ResourceSourceComponent", "spawnedResourceTypeId": 0, "spawnPosition": {"ref": "good"},
       "resourcesConfig": {"asset": "config/r.json"}, "autoSpawnEnabled": true, "directCollectionIsEnabled": true},
      {"type": "ViewElement", "_components": [{"ref": "good/ResourceSourceComponent"}]}]},
    {"id": "bad", "components": [
      {"type": "ResourceSourceComponent", "spawnedResourceTypeId": 9, "resourcesConfig": {"asset": "config/r.json"}},
      {"type": "ViewElement", "_components": [{"ref": "bad/ResourceSourceComponent"}]}]}]})");
  auto& templ = engine.Assets().Load<engine::content::Template>("templates/sources.json");
  // Objects come back in the order of the file, so index 0 is the good source and index 1 the bad
  // one.
  std::vector<engine::SceneObject*> objects = engine.Instantiate(templ);
  const Entity good = world.NewEntity();
  objects[0]->GetComponent<ViewElement>()->Spawn(good, world);
  ASSERT_TRUE(world.Has<ResourceSource>(good));
  EXPECT_EQ(world.Get<ResourceSource>(good).SpawnedResourceTypeId, 0);
  // The scene component names just the type id; the template is found through the configuration's
  // entry for type 0.
  EXPECT_TRUE(world.Get<ResourceSource>(good).SpawnedResourceTemplate);
  EXPECT_TRUE(world.Has<SelfInteractorTag>(good));
  EXPECT_TRUE(world.Has<DirectCollectionSourceTag>(good));

  // The capture starts after the good source has spawned, so the count below belongs to the bad
  // one.
  engine::log::ScopedLogCapture log;
  const Entity bad = world.NewEntity();
  objects[1]->GetComponent<ViewElement>()->Spawn(bad, world);
  // An unknown type leaves the entity without a source and logs the problem once, and the spawn
  // does not throw.
  EXPECT_FALSE(world.Has<ResourceSource>(bad));
  EXPECT_EQ(log.Count("resource type 9"), 1);
}

TEST_F(ResourcesContent, CounterViewsMakeTheirOwnLevelEntities) {
  WriteConfig("[]");
  assets.Write("templates/counter.json", R"({"objects": [{"id": "c", "components": [
    {"type": "InventoryResourceCounterComponent", "resourceTypeIdToShow": 2},
    {"type": "OrderResourceCounterComponent", "counterPanel": {"ref": "panel"}},
    {"type": "ViewElement", "_components": [{"ref": "c/InventoryResourceCounterComponent"},
      {"ref": "c/OrderResourceCounterComponent"}]}]},
    {"id": "panel", "parent": "c"}]})");
  auto& templ = engine.Assets().Load<engine::content::Template>("templates/counter.json");
  engine::SceneObject& root = *engine.Instantiate(templ).front();
  // The entity passed in is not kept, because the counters are looked up by filter on entities
  // that they make themselves.
  root.GetComponent<ViewElement>()->Spawn(world.NewEntity(), world);
  // The filters also require LevelEntityTag, so a counter entity without that tag would not be
  // counted and the test would fail.
  auto& counters = world.Filter<InventoryResourceCounter, LevelEntityTag>().End();
  auto& orders = world.Filter<OrderResourceCounter, LevelEntityTag>().End();
  ASSERT_EQ(counters.Count(), 1u);
  ASSERT_EQ(orders.Count(), 1u);
  EXPECT_EQ(world.Get<InventoryResourceCounter>(counters.First()).Counter->resourceTypeIdToShow, 2);
  // The order counter starts hidden.
  EXPECT_FALSE(root.GetTransform().Children().front()->Object().ActiveSelf());
}

}  // namespace mh::resources_content_test
