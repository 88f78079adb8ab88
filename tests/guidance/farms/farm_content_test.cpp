// The default levels' farms store every kind their carriers can mine, so a carrier never has to
// dump a load its farm could take; and the carrier carries less, and walks slower, than the player.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace {

// A file that cannot be opened gives the parser no input, and it then throws, so a wrong path
// fails the test instead of passing as empty data.
nlohmann::json Read(const std::string& path) {
  std::ifstream in(std::string(MURKHOLD_ASSETS_DIR) + "/" + path);
  return nlohmann::json::parse(in);
}

// Gives the first component of that type, or null when there is none or the object has no
// component list. The pointer leads into the object passed in, so that JSON must outlive it.
const nlohmann::json* Component(const nlohmann::json& object, const std::string& type) {
  const auto components = object.find("components");
  if (components == object.end()) return nullptr;
  for (const nlohmann::json& component : *components)
    if (component["type"] == type) return &component;
  return nullptr;
}

class FarmContent : public ::testing::TestWithParam<const char*> {};

TEST_P(FarmContent, TheFarmStoresEveryMinedKindAndServesItsCarriersAndThePlayer) {
  // A set, because several mineables may yield the same resource id.
  std::set<int> mined;
  const nlohmann::json resources = Read("config/resources_config.json");
  for (const nlohmann::json& mineable : resources["mineableParameters"])
    mined.insert(mineable["spawnedResourceId"].get<int>());
  // With no mined kinds the storage loop below would check nothing and still pass.
  ASSERT_FALSE(mined.empty());
  int farms = 0;
  const nlohmann::json level = Read(GetParam());
  for (const nlohmann::json& object : level["objects"]) {
    if (!Component(object, "FarmComponent")) continue;
    ++farms;
    const nlohmann::json* inventory = Component(object, "InventoryComponent");
    ASSERT_NE(inventory, nullptr) << object["id"];
    const auto stored = (*inventory)["resourceTypeIdsOfWhatInventoryCanStore"].get<std::vector<int>>();
    for (int kind : mined)
      EXPECT_NE(std::find(stored.begin(), stored.end(), kind), stored.end()) << object["id"] << " cannot store " << kind;
    EXPECT_TRUE(Component(object, "EmployeeCanPutTagComponent")) << "its carriers unload there";
    EXPECT_TRUE(Component(object, "ResourceStorageForPlayerComponent")) << "the player takes from its pad";
    EXPECT_TRUE(Component(object, "FarmVisualComponent"));
    EXPECT_TRUE(Component(object, "BuildingIdComponent"));
  }
  // Also proves that the checks in the loop ran: a level without a farm would otherwise pass
  // unnoticed.
  EXPECT_EQ(farms, 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, FarmContent, ::testing::Values("levels/level_01.json", "levels/level_02.json"));

TEST(CarrierContent, CarriesLessAndWalksSlowerThanThePlayer) {
  const nlohmann::json carrier = Read("templates/carrier.json").at("objects").at(0);
  const nlohmann::json player = Read("templates/player.json").at("objects").at(0);
  // This is the template's base value; the player's counterpart comes from the shared resources
  // config.
  const int capacity = (*Component(carrier, "InventoryComponent"))["maxInventoryCapacityWithoutUpgrades"].get<int>();
  EXPECT_GE(capacity, 1) << "storing picks one of the carried kinds";
  EXPECT_LT(capacity, Read("config/resources_config.json")["baseInventoryCapacity"].get<int>());
  // The template only names its navigation config, so the speeds are read from the asset that the
  // walker's component points to.
  const auto speed = [](const nlohmann::json& walker) {
    return Read((*Component(walker, "NavigationComponent"))["navigationConfig"]["asset"].get<std::string>());
  };
  // Both ends of the speed range are compared, since a lower maximum alone would still allow a
  // faster start.
  EXPECT_LT(speed(carrier)["minMovementSpeedWithoutUpgrades"].get<float>(),
            speed(player)["minMovementSpeedWithoutUpgrades"].get<float>());
  EXPECT_LT(speed(carrier)["maxMovementSpeedWithoutUpgrades"].get<float>(),
            speed(player)["maxMovementSpeedWithoutUpgrades"].get<float>());
}

}  // namespace
