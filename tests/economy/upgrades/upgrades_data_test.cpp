// Upgrade values and levels: what an upgrade is worth at its level, its prices and maximum, and the
// levels it accepts; and the committed configuration and the load errors of a bad one.
#include "economy/upgrades/upgrades_data.h"

#include <gtest/gtest.h>

#include <ostream>

#include "economy/save_load/idle_game_save_loader.h"
#include "economy/progress/save_idle_game_tag.h"
#include "economy/unlocking/unlockables_config.h"
#include "economy/upgrades/content_rejection.h"
#include "economy/upgrades/upgrade_completed_signal.h"
#include "economy/upgrades/upgrades_config.h"
#include "economy/paying/upgrades_content.h"
#include "platform/ecs/world.h"
#include "platform/log/log.h"
#include "platform/prefs/memory_store.h"
#include "platform/scene/engine.h"

namespace mh {
namespace {

// Checks the static upgrade tables and levels, then the loading of their configuration from JSON.
// The levels live in IdleGameSaveLoader and the values in UpgradesData, both outside the fixture,
// so each test starts by forgetting the old state, loading levels for a small configuration and
// initialising the tables from it. Tests then set levels and read back the value, the held save
// and the entities created in the world. The last tests load the committed file and feed broken
// ones to the same content registration.
class UpgradesDataTest : public ::testing::Test {
 protected:
  UpgradesDataTest() {
    // Levels held by the loader would otherwise carry over from one test to the next; the
    // destructor clears them again for whatever runs afterwards.
    IdleGameSaveLoader::Forget();
    // The in-memory store has to be in place before Load, so that no saved levels from outside the
    // test are read.
    engine.SetPrefs(std::make_unique<engine::prefs::MemoryStore>());
    // The ids leave gaps on purpose. The highest is 9, so 5 lies inside the arrays without being
    // configured and 10 lies just outside, while 3 is configured but has no prices.
    config.upgrades = {{0, "Capacity", "", 2.9f, {10, 20, 40}}, {9, "Mining", "", 0.05f, {5}}, {3, "", "", 1.f, {}}};
    IdleGameSaveLoader::Load(UnlockablesConfig{}, config);
    UpgradesData::Init(config);
  }
  ~UpgradesDataTest() override { IdleGameSaveLoader::Forget(); }

  // Both fields have to match for a signal to count; the comparison adds 0 or 1.
  int Completed(int id, int level) {
    int count = 0;
    for (engine::ecs::Entity e : world.Filter<UpgradeCompletedSignal>().End()) {
      const auto& s = world.Get<UpgradeCompletedSignal>(e);
      count += s.UpgradeId == id && s.NewLevel == level;
    }
    return count;
  }

  engine::Engine engine{{MURKHOLD_ASSETS_DIR}};
  UpgradesConfig config;
  engine::ecs::World world;
};

// Each price buys one level, so three prices mean a maximum of 3. An answer of 0 means there is
// nothing to buy, while -1 marks an id outside the arrays.
TEST_F(UpgradesDataTest, MaximumLevelsArePriceListLengths) {
  EXPECT_EQ(UpgradesData::GetMaxLevel(0), 3);
  EXPECT_EQ(UpgradesData::GetMaxLevel(9), 1);
  EXPECT_EQ(UpgradesData::GetMaxLevel(3), 0);
  EXPECT_EQ(UpgradesData::GetMaxLevel(5), 0) << "inside the array, not configured";
  EXPECT_EQ(UpgradesData::GetMaxLevel(10), -1);
  EXPECT_EQ(UpgradesData::GetMaxLevel(-1), -1);
}

// The index is the level already reached, so level 0 gives the price of level 1. Callers have to
// treat -1 as no price and not as an amount.
TEST_F(UpgradesDataTest, PricesByLevel) {
  EXPECT_EQ(UpgradesData::GetPriceForLevel(0, 0), 10);
  EXPECT_EQ(UpgradesData::GetPriceForLevel(0, 2), 40);
  EXPECT_EQ(UpgradesData::GetPriceForLevel(0, 3), -1) << "at the maximum there is no next price";
  EXPECT_EQ(UpgradesData::GetPriceForLevel(0, -1), -1);
  EXPECT_EQ(UpgradesData::GetPriceForLevel(4, 0), -1);
}

// The increase of 2.9 has to come back with its fraction, so a value cut to a whole number would
// fail here.
TEST_F(UpgradesDataTest, AValueIsTheIncreaseTimesTheLevel) {
  EXPECT_EQ(UpgradesData::GetUpgradeValue(0), 0.f) << "not bought";
  ASSERT_TRUE(UpgradesData::SetCurrentLevel(0, 1, world));
  EXPECT_FLOAT_EQ(UpgradesData::GetUpgradeValue(0), 2.9f);
  ASSERT_TRUE(UpgradesData::SetCurrentLevel(9, 1, world));
  EXPECT_FLOAT_EQ(UpgradesData::GetUpgradeValue(UpgradeType::PlayerMiningAttackUpgradeId), 0.05f);
  EXPECT_FLOAT_EQ(UpgradesData::GetIncreasePerLevelValue(9), 0.05f);
  EXPECT_EQ(UpgradesData::GetUpgradeValue(42), 0.f);
  EXPECT_EQ(UpgradesData::GetCurrentLevel(42), 0);
  // One level each of upgrades 0 and 9 makes 2; the queries for the unknown id 42 added nothing.
  EXPECT_EQ(UpgradesData::GetUpgradesAmount(), 2);
}

TEST_F(UpgradesDataTest, TheValueOfAnUnconfiguredIdIsZeroWithOneLoggedError) {
  // The capture starts before the first query, because each error is logged only once and would
  // otherwise be missed.
  engine::log::ScopedLogCapture log;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(UpgradesData::GetUpgradeValue(42), 0.f);
    EXPECT_EQ(UpgradesData::GetUpgradeValue(5), 0.f) << "inside the saved levels, not configured";
  }
  EXPECT_EQ(log.Count("upgrade 42 has no configuration"), 1) << "once, however often it is asked";
  EXPECT_EQ(log.Count("upgrade 5 has no configuration"), 1);
  EXPECT_TRUE(log.Contains("upgrade 42", engine::log::Level::Error));
  EXPECT_EQ(UpgradesData::GetUpgradeValue(0), 0.f);
  EXPECT_EQ(log.Messages().size(), 2u) << "a configured upgrade at level 0 is no error";
}

// One call takes the level from 0 to 2, as the argument is an absolute level. It has to reach the
// held save as well as the level table, and leave one save request and one completed signal in the
// world.
TEST_F(UpgradesDataTest, ANewLevelIsStoredSavedAndAnnounced) {
  ASSERT_TRUE(UpgradesData::SetCurrentLevel(0, 2, world));
  EXPECT_EQ(UpgradesData::GetCurrentLevel(0), 2);
  EXPECT_EQ(IdleGameSaveLoader::GetCurrentUpgradeLevels()[0], 2);
  EXPECT_EQ(world.Filter<SaveIdleGameTag>().End().Count(), 1u);
  EXPECT_EQ(Completed(0, 2), 1);
}

struct Refused {
  int id;
  int level;
};
// Test names show the case, not its bytes (stable from build to build).
void PrintTo(const Refused& c, std::ostream* out) { *out << "upgrade " << c.id << ", level " << c.level; }

class UpgradesDataRefuses : public UpgradesDataTest, public ::testing::WithParamInterface<Refused> {};

// Save requests and signals are entities, and the fixture creates none itself, so an empty world
// shows that the refusal happened before anything was written or announced.
TEST_P(UpgradesDataRefuses, LevelsOutsideTheArraysOrAboveTheMaximum) {
  EXPECT_FALSE(UpgradesData::SetCurrentLevel(GetParam().id, GetParam().level, world));
  EXPECT_EQ(world.EntityCount(), 0u) << "no save request, no signal";
  EXPECT_EQ(UpgradesData::GetUpgradesAmount(), 0);
}

// Upgrade 0 stops at 3 and upgrade 9 at 1, and upgrade 3 has no prices, so even level 1 is too
// high. Ids 10 and -1 fall on either side of the arrays, and a level of -1 is refused for a valid
// id.
INSTANTIATE_TEST_SUITE_P(Cases, UpgradesDataRefuses,
                         ::testing::Values(Refused{0, 4}, Refused{9, 2}, Refused{3, 1}, Refused{10, 1},
                                           Refused{-1, 1}, Refused{0, -1}));

TEST_F(UpgradesDataTest, TheValuesOutliveTheConfigurationAsset) {
  {
    // The configuration is destroyed at the end of this block, so the reads below pass only if
    // Init copied what it needs; a kept pointer would dangle.
    UpgradesConfig shortLived;
    shortLived.upgrades = {{1, "", "", 3.f, {1, 1}}};
    UpgradesData::Init(shortLived);
  }
  EXPECT_EQ(UpgradesData::GetMaxLevel(1), 2);
  EXPECT_EQ(UpgradesData::GetIncreasePerLevelValue(1), 3.f);
}

TEST(UpgradesConfigContent, TheCommittedConfigurationSellsTheGamesUpgrades) {
  engine::Engine engine{{MURKHOLD_ASSETS_DIR}};
  // The content type has to be registered before Load can turn the JSON into an UpgradesConfig.
  RegisterUpgradesContent(engine.Registry());
  const auto& config = engine.Assets().Load<UpgradesConfig>("config/upgrades_config.json");
  for (int id : {0, 7, 8, 9, 10, 11, 12}) {
    const UpgradesParameters* upgrade = config.Find(id);
    // Find returns null for an id that is not listed, so the test stops here before the pointer is
    // used.
    ASSERT_NE(upgrade, nullptr) << id;
    // An upgrade without prices would have a maximum level of 0 and could not be bought; one with
    // no increase would take money for nothing.
    EXPECT_FALSE(upgrade->pricesByLevel.empty()) << id;
    EXPECT_GT(upgrade->valueIncreasePerLevel, 0.f) << id;
    EXPECT_FALSE(upgrade->description.empty()) << id;
  }
}

// Holds a broken list, the path of the field to be blamed, with entries counted from 0, and the
// text expected in the error.
struct BadUpgrades {
  const char* upgrades;
  const char* path;
  const char* message;
};
void PrintTo(const BadUpgrades& c, std::ostream* out) { *out << ::testing::PrintToString(std::string(c.upgrades)); }

class UpgradesConfigRejects : public ::testing::TestWithParam<BadUpgrades> {};

// The fragment is wrapped into a complete asset with its type, so the fault in the list is the one
// thing left to reject.
TEST_P(UpgradesConfigRejects, NamingTheFileAndTheField) {
  testsupport_economy::ExpectContentRejected<UpgradesConfig>(
      &RegisterUpgradesContent, std::string(R"({"type": "UpgradesConfig", "upgrades": )") + GetParam().upgrades + "}",
      GetParam().path, GetParam().message);
}

// A duplicate is blamed on the second entry, hence index 1, and a bad price on its own place in
// the price list. Ids index arrays, so the upper limit of 1023 also bounds how large those can
// grow. The unknown key is rejected instead of being skipped.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpgradesConfigRejects,
    ::testing::Values(BadUpgrades{R"([{"upgradeId": -1}])", "/upgrades/0/upgradeId", ">= 0"},
                      BadUpgrades{R"([{"upgradeId": 1000000000}])", "/upgrades/0/upgradeId", "at most 1023"},
                      BadUpgrades{R"([{"upgradeId": 1}, {"upgradeId": 1}])", "/upgrades/1/upgradeId", "listed twice"},
                      BadUpgrades{R"([{"upgradeId": 1, "pricesByLevel": [5, -5]}])", "/upgrades/0/pricesByLevel/1",
                                  ">= 0"},
                      BadUpgrades{R"([{"upgradeId": 1, "prices": [5]}])", "/upgrades/0/prices", ""}));

}  // namespace
}  // namespace mh
