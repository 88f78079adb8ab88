// The progress record: its stored text, what a stored text gives back, and the bounds on what it may
// hold. Stored text is outside input: a bad one starts the game from the defaults.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "defence/config/camps_config.h"
#include "defence/progress/game_save_processing.h"
#include "defence/progress/player_progress.h"
#include "frame/containers/mono_container.h"
#include "platform/ecs/collection.h"
#include "platform/ecs/world.h"
#include "platform/prefs/memory_store.h"
#include "platform/scene/engine.h"
#include "support/temp_assets.h"

namespace mh {
namespace {

// Checks how the text under one preference key becomes PlayerData and how it is written back.
// Constructing PlayerProgress reads the key, fits the record to CampsConfig and leaves it in the
// static PlayerProgress::PlayerData, which all instances share, so the text must be stored before
// the construction and the record read after it. The last test runs GameSaveProcessing in a small
// world to count the writes that save signals cause.
constexpr const char* kKey = PlayerProgress::PLAYER_DATA_KEY;

class PlayerProgressTest : public ::testing::Test {
 protected:
  PlayerProgressTest() {
    // The engine takes ownership of the store; the raw pointer kept here only observes it and is
    // valid while the engine holds that store.
    auto store = std::make_unique<engine::prefs::MemoryStore>();
    prefs = store.get();
    engine.SetPrefs(std::move(store));
    // Three safe zones (the second with two levels), four turret slots with three levels, one farm
    // slot with two levels.
    config.SafeZonesParameters = {{0, {12, 16, 20}, true}, {1, {10, 14}, false}, {2, {8, 9, 10}, false}};
    // This is a count, not the highest id: 4 gives four entries with ids 0 to 3, which is why a
    // stored LastOpenedTurretId of 4 comes back as 3. MaxFarmId works the same way.
    config.MaxTurretId = 4;
    config.Turrets.Parameters.resize(3);
    config.MaxFarmId = 1;
    config.FarmLevelsParameters.resize(2);
  }

  // Returns a copy of the static record, so the result stays valid after the local progress is
  // gone and a later load cannot change it.
  PlayerData Loaded(const std::string& stored) {
    prefs->SetString(kKey, stored);
    PlayerProgress progress(config);
    return PlayerProgress::PlayerData;
  }

  // Must stay above engine, whose initialiser reads assets.Root(): members are built in this order
  // and destroyed in reverse.
  testsupport::TempAssets assets;
  engine::Engine engine{{assets.Root(), 1}};
  engine::prefs::MemoryStore* prefs = nullptr;
  CampsConfig config;
};

TEST_F(PlayerProgressTest, AFirstLaunchStoresTheDefaultsWithTheConfiguredLengths) {
  PlayerProgress progress(config);
  EXPECT_EQ(prefs->GetString(kKey),
            R"({"LastUpgradeId":-1,"LastOpenedTurretId":-1,"CurrentWave":0,"SafeZonesLevels":{"Levels":[-1,-1,-1]},)"
            R"("TurretsLevels":{"Levels":[-1,-1,-1,-1]},"FarmsLevels":{"Levels":[-1]}})");
  EXPECT_EQ(prefs->Reopen()->GetString(kKey), prefs->GetString(kKey)) << "committed at once";
}

// One row of the table below. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits and underscores.
struct StoredCase {
  const char* name;
  const char* stored;
  PlayerData expected;
};
// GoogleTest finds this by argument lookup and prints the case's name instead of the struct's raw
// bytes.
void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.name; }

PlayerData Data(int upgrade, int turret, int wave, std::vector<int> zones, std::vector<int> turrets,
                std::vector<int> farms) {
  PlayerData d;
  d.LastUpgradeId = upgrade;
  d.LastOpenedTurretId = turret;
  d.CurrentWave = wave;
  d.SafeZonesLevels.Levels = std::move(zones);
  d.TurretsLevels.Levels = std::move(turrets);
  d.FarmsLevels.Levels = std::move(farms);
  return d;
}

// The list lengths repeat the fixture's configuration (three zones, four turret slots, one farm
// slot) and must change with it.
const PlayerData kDefaults = Data(-1, -1, 0, {-1, -1, -1}, {-1, -1, -1, -1}, {-1});

class StoredRecord : public PlayerProgressTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredRecord, ReadsBackAsExpected) { EXPECT_EQ(ToJson(Loaded(GetParam().stored)), ToJson(GetParam().expected)); }

// In the clamping case each level is cut to its own table: zone 0 has three sizes, so 3 becomes 2,
// while zone 1 has two, so 99 becomes 1. Anything below -1 becomes -1, and a negative wave becomes
// 0. The fifth turret entry has no slot, yet it is kept and clamped from 9 to 2. One field of the
// wrong type discards the whole record, including its valid fields.
INSTANTIATE_TEST_SUITE_P(
    PlayerProgress, StoredRecord,
    ::testing::Values(
        StoredCase{"AWholeRecord",
                   R"({"LastUpgradeId":7,"LastOpenedTurretId":2,"CurrentWave":3,"SafeZonesLevels":{"Levels":[0,1,-1]},)"
                   R"("TurretsLevels":{"Levels":[2,0,-1,-1]},"FarmsLevels":{"Levels":[1]}})",
                   Data(7, 2, 3, {0, 1, -1}, {2, 0, -1, -1}, {1})},
        StoredCase{"ShortListsArePaddedAndLongOnesKept",
                   R"({"SafeZonesLevels":{"Levels":[0]},"TurretsLevels":{"Levels":[0,0,0,0,0,0]}})",
                   Data(-1, -1, 0, {0, -1, -1}, {0, 0, 0, 0, 0, 0}, {-1})},
        StoredCase{"MissingKeysKeepTheirDefaults", R"({"CurrentWave":2})",
                   Data(-1, -1, 2, {-1, -1, -1}, {-1, -1, -1, -1}, {-1})},
        StoredCase{"LevelsBeyondTheConfigurationAreClamped",
                   R"({"LastOpenedTurretId":4,"CurrentWave":-5,"SafeZonesLevels":{"Levels":[3,99,-7]},)"
                   R"("TurretsLevels":{"Levels":[3,-2,1,2147483647,9]},"FarmsLevels":{"Levels":[2]}})",
                   Data(-1, 3, 0, {2, 1, -1}, {2, -1, 1, 2, 9}, {1})},
        StoredCase{"TextThatIsNotJson", R"({"SafeZonesLevels":{"Levels":[0,)", kDefaults},
        StoredCase{"AFieldOfTheWrongType", R"({"CurrentWave":"three","SafeZonesLevels":{"Levels":[0,0,0]}})",
                   kDefaults},
        StoredCase{"ALevelListThatIsNoList", R"({"SafeZonesLevels":{"Levels":5}})", kDefaults},
        StoredCase{"ANumberBeyondAnInt", R"({"CurrentWave":4294967296})", kDefaults},
        StoredCase{"NotAnObject", R"([1,2,3])", kDefaults}),
    [](const ::testing::TestParamInfo<StoredCase>& info) { return std::string(info.param.name); });

TEST_F(PlayerProgressTest, AStoredValueThatIsNoTextGivesTheDefaults) {
  prefs->SetInt(kKey, 5);
  PlayerProgress progress(config);
  EXPECT_EQ(PlayerProgress::PlayerData, kDefaults);
  EXPECT_EQ(prefs->GetString(kKey), ToJson(kDefaults)) << "the defaults replace it";
}

TEST_F(PlayerProgressTest, ResetForgetsEveryLevelButKeepsTheLengths) {
  // Called only to store the text. Its zone list has four entries where the configuration has
  // three, so the reset below must keep four.
  Loaded(R"({"LastUpgradeId":7,"LastOpenedTurretId":2,"CurrentWave":3,"SafeZonesLevels":{"Levels":[0,1,-1,2]}})");
  PlayerProgress progress(config);
  // Changed in memory only, so the reset has to clear unsaved progress as well.
  PlayerProgress::PlayerData.CurrentWave = 4;
  progress.Reset();
  EXPECT_EQ(PlayerProgress::PlayerData, Data(-1, -1, 0, {-1, -1, -1, -1}, {-1, -1, -1, -1}, {-1}));
}

// Init(2, -1) makes ids 0 and 1. Writes to 2 and -1 are dropped and reads of them give -1, the
// same answer as for a level not yet reached.
TEST(SavableLevelsList, IdsOutsideTheListAreNeverUsedAsIndexes) {
  SavableLevelsList list;
  list.Init(2, -1);
  list.SetLevel(1, 3);
  list.SetLevel(2, 5);
  list.SetLevel(-1, 5);
  EXPECT_EQ(list.Levels, (std::vector<int>{-1, 3}));
  EXPECT_EQ(list.GetLevel(1), 3);
  EXPECT_EQ(list.GetLevel(2), -1);
  EXPECT_EQ(list.GetLevel(-1), -1);
}

TEST_F(PlayerProgressTest, SeveralRequestsInOneFrameWriteOnce) {
  auto& app = engine.CreateObject("AppContainer").AddComponent<AppContainer>();
  app.Init();
  auto progress = std::make_shared<PlayerProgress>(config);
  app.Bind(progress);
  engine::ecs::World world;
  engine::ecs::SystemCollection systems(world, "test");
  systems.Add<GameSaveProcessing>();
  systems.Init();
  // Counted after the setup, because constructing PlayerProgress on an empty store writes the
  // defaults itself.
  const int before = prefs->WrittenBatches();
  systems.Run();
  EXPECT_EQ(prefs->WrittenBatches(), before) << "no request, no write";
  for (int i = 0; i < 3; ++i) world.Add<SaveGameSignal>(world.NewEntity());
  // Set after the signals are added but before the systems run: the single write must hold the
  // record as it stands at that moment.
  PlayerProgress::PlayerData.CurrentWave = 2;
  systems.Run();
  EXPECT_EQ(prefs->WrittenBatches(), before + 1);
  EXPECT_NE(prefs->Reopen()->GetString(kKey).find(R"("CurrentWave":2)"), std::string::npos);
}

}  // namespace
}  // namespace mh
