// The authored levels: they load, and hold the layout the game is built around.
#include <gtest/gtest.h>

#include <map>

#include "composition/game_content.h"
#include "frame/views/view_element.h"
#include "platform/host/engine_content.h"
#include "platform/physics/collider.h"
#include "platform/render/light.h"
#include "platform/scene/engine.h"

namespace mh::level_layout_test {

// Tallies over all objects of the engine; byPrefix groups them by name without the number.
struct Counts {
  std::map<std::string, int> byPrefix;
  int viewElements = 0;
  int lights = 0;
  int colliders = 0;
};

// Instantiates the level and then counts every object the engine holds, not just the new ones. It
// therefore needs an engine with nothing else in it, which the fixture makes anew for each test.
Counts Count(engine::Engine& engine, const std::string& address) {
  auto& templ = engine.Assets().Load<engine::content::Template>(address);
  std::vector<engine::SceneObject*> roots = engine.Instantiate(templ);
  EXPECT_EQ(roots.size(), 1u) << "a level is one root object";
  Counts counts;
  for (engine::SceneObject* object : engine.AllObjects()) {
    std::string name = object->Name();
    // Cuts the name at its first digit: "Waypoint3" counts as "Waypoint". A name without digits is
    // kept whole, since substr takes npos as "to the end".
    std::string prefix = name.substr(0, name.find_first_of("0123456789"));
    ++counts.byPrefix[prefix];
    // The comparison adds 0 or 1 per object, while colliders are summed because one object may
    // carry several.
    counts.viewElements += object->GetComponent<ViewElement>() != nullptr;
    counts.lights += object->GetComponent<engine::render::Light>() != nullptr;
    counts.colliders += static_cast<int>(object->GetComponents<engine::physics::Collider>().size());
  }
  return counts;
}

class LevelLayout : public ::testing::TestWithParam<const char*> {
 protected:
  // Uses the real assets folder instead of a temporary one, as the authored files themselves are
  // under test.
  LevelLayout() : engine({MURKHOLD_ASSETS_DIR, 1}) {
    engine::RegisterEngineContent(engine.Registry());
    RegisterGameContent(engine.Registry());
    engine.ReadBuildSettings();
  }
  engine::Engine engine;
};

TEST_P(LevelLayout, HoldsTheCampItsZonesAndTheDepositsAndThePath) {
  Counts c = Count(engine, GetParam());
  // A prefix that does not occur reads as 0 from the map, so a missing or renamed kind of object
  // fails its line. Names must match exactly: "QuarryGoldDeposit" does not add to "GoldDeposit".
  EXPECT_EQ(c.byPrefix["Gate"], 1);
  EXPECT_EQ(c.byPrefix["SafeZone"], 3);
  EXPECT_EQ(c.byPrefix["TurretSlot"], 4);
  EXPECT_EQ(c.byPrefix["UpgradeStoreZone"], 1);
  EXPECT_EQ(c.byPrefix["Farm"], 1);
  EXPECT_EQ(c.byPrefix["IronDeposit"], 10);
  EXPECT_EQ(c.byPrefix["GoldDeposit"], 6);
  EXPECT_EQ(c.byPrefix["CrystalDeposit"], 4);
  EXPECT_EQ(c.byPrefix["QuarryUnlockZone"], 1);
  EXPECT_EQ(c.byPrefix["QuarryGoldDeposit"], 3);
  EXPECT_EQ(c.byPrefix["IronFarmDeposit"], 3);
  EXPECT_EQ(c.byPrefix["GoldFarmDeposit"], 2);
  EXPECT_EQ(c.byPrefix["Waypoint"], 7);
  EXPECT_EQ(c.byPrefix["Player"], 1);
  // The sum is 41. The 20 are the 10 iron, 6 gold and 4 crystal deposits, and the 5 are the farm's
  // 3 iron and 2 gold. The path adds one element as a whole; its 7 waypoints add none.
  EXPECT_EQ(c.viewElements, 1 + 3 + 4 + 1 + 1 + 1 + 20 + 3 + 5 + 1 + 1)
      << "the buildings, zones, the quarry's zone, deposits, the quarry's and the farm's deposits, the player and the enemies' path";
  EXPECT_GE(c.lights, 5) << "the camp's lamps and each safe zone's light";
  EXPECT_GT(c.colliders, 30);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelLayout, ::testing::Values("levels/level_01.json", "levels/level_02.json"));

}  // namespace mh::level_layout_test
