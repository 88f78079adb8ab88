// The saved progress holder over the preferences store: defaults, the stored formats, arrays that
// do not match the configuration, damaged values, resets, and a relaunch.
#include "economy/save_load/idle_game_save_loader.h"

#include <gtest/gtest.h>

#include <ostream>
#include <memory>

#include "economy/save_load/save_load_systems.h"
#include "economy/save_load/save_paths.h"
#include "economy/unlocking/unlockables_config.h"
#include "economy/upgrades/upgrades_config.h"
#include "platform/ecs/world.h"
#include "platform/log/log.h"
#include "platform/prefs/memory_store.h"
#include "platform/scene/engine.h"
#include "services/prefs/preference_arrays.h"

namespace mh {
namespace {

using engine::log::ScopedLogCapture;

// Written out here instead of taken from SavePaths, so that a changed prefix or name makes a test
// fail. A game with other keys would not find the progress that players have already stored.
const std::string kCosts = "arcade_idle_mechanic:unlockables_remaining_costs";
const std::string kLevels = "arcade_idle_mechanic:current_upgrade_levels";
const std::string kFirstLaunch = "arcade_idle_mechanic:is_first_launch";
const std::string kOccupied = "arcade_idle_mechanic:occupied_inventory_ids:";
const std::string kInventories = "arcade_idle_mechanic:inventories:";

// The holder under test is reached through static calls, so its state belongs to the process and
// not to the fixture. That is why the fixture clears it on both sides of a test, and why a test
// starts from an unloaded holder over an empty store.
class IdleGameSaveLoaderTest : public ::testing::Test {
 protected:
  IdleGameSaveLoaderTest() {
    IdleGameSaveLoader::Forget();
    auto store = std::make_unique<engine::prefs::MemoryStore>();
    // The raw pointer is taken before the move, because the engine owns the store from the next
    // line on. Tests need the concrete type for Reopen, which shows what was committed.
    memory = store.get();
    engine.SetPrefs(std::move(store));
    // Five unlockables give cost slots 0 to 4. Upgrade ids 0, 2 and 7 give eight level slots, 0 to
    // 7, since the array is indexed by id and not by position in the list.
    SetUnlockables(5);
    SetUpgrades({0, 2, 7});
  }
  ~IdleGameSaveLoaderTest() override { IdleGameSaveLoader::Forget(); }

  // Ids run from 0 without gaps and the price is 100, which is also the highest remaining cost
  // that Load accepts. Must be called before Load, which sizes and corrects the saved array by
  // this configuration.
  void SetUnlockables(int count) {
    unlockables.unlockableParameters.clear();
    for (int i = 0; i < count; ++i) unlockables.unlockableParameters.push_back({i, 100, 3});
  }
  // Three prices mean levels 0 to 3 are valid for every id listed. An id left out still has a slot
  // when a larger id is present, but its level can then only be 0.
  void SetUpgrades(const std::vector<int>& ids) {
    upgrades.upgrades.clear();
    for (int id : ids) upgrades.upgrades.push_back({id, "", "", 1.f, {10, 20, 40}});
  }
  void Load() { IdleGameSaveLoader::Load(unlockables, upgrades); }
  // What the next launch finds: only what was committed, read by a fresh holder.
  void Relaunch() {
    // The copy is taken from the old store while the engine still holds it, and memory is pointed
    // at the copy before ownership moves on. A test that reads memory after a relaunch therefore
    // sees the new store.
    auto next = memory->Reopen();
    memory = next.get();
    engine.SetPrefs(std::move(next));
    // Without this the Load below would do nothing, since a loaded holder does not read the store
    // again, and the test would be checking the old run's values.
    IdleGameSaveLoader::Forget();
    Load();
  }
  engine::prefs::Store& Prefs() { return engine.Prefs(); }

  engine::Engine engine{{MURKHOLD_ASSETS_DIR}};
  // Not owned: it points into the store that engine holds, and has to be replaced whenever
  // SetPrefs is given another one.
  engine::prefs::MemoryStore* memory = nullptr;
  UnlockablesConfig unlockables;
  UpgradesConfig upgrades;
};

TEST_F(IdleGameSaveLoaderTest, KeysAreTheModulePrefixFollowedByTheirNames) {
  EXPECT_EQ(SavePaths::FirstLaunchKey(), kFirstLaunch);
  EXPECT_EQ(SavePaths::UnlockablesRemainingCostsKey(), kCosts);
  EXPECT_EQ(SavePaths::CurrentUpgradeLevelsKey(), kLevels);
  EXPECT_EQ(SavePaths::OccupiedInventoryIdsKey(), kOccupied);
  // The last colon belongs to the key itself, although nothing is appended to it. InventoryIdKey
  // on the next line does append its argument, so "carrier_" ends up behind such a colon.
  EXPECT_EQ(SavePaths::InventoriesKey(), kInventories);
  EXPECT_EQ(SavePaths::InventoryIdKey("carrier_"), "arcade_idle_mechanic:inventory_id:carrier_");
}

TEST_F(IdleGameSaveLoaderTest, AFirstRunStartsFromTheDefaults) {
  ScopedLogCapture log;
  Load();
  EXPECT_TRUE(IdleGameSaveLoader::IsLoaded());
  EXPECT_TRUE(IdleGameSaveLoader::IsFirstLaunch());
  // A slot of -1 means that nothing was paid yet. It has to differ from 0, which is a valid
  // remaining cost.
  EXPECT_EQ(IdleGameSaveLoader::RemainingCosts(), std::vector<int>(5, -1));
  EXPECT_EQ(IdleGameSaveLoader::GetCurrentUpgradeLevels(), std::vector<int>(8, 0)) << "largest id 7, plus one";
  EXPECT_EQ(IdleGameSaveLoader::GetRemainingCost(7), -1) << "beyond the array: nothing saved";
  EXPECT_EQ(IdleGameSaveLoader::GetRemainingCost(-1), -1);
  EXPECT_TRUE(IdleGameSaveLoader::OccupiedIds().items.empty());
  EXPECT_TRUE(IdleGameSaveLoader::Inventories().items.empty());
  EXPECT_TRUE(log.Messages().empty()) << "absent keys are not errors";
}

TEST_F(IdleGameSaveLoaderTest, LoadReadsTheStoreOnlyOnce) {
  Load();
  // Written behind the holder's back after the first Load. If the second Load read the store
  // again, slot 0 would become 1 instead of staying at -1.
  PreferenceArrays::SetIntArray(Prefs(), kCosts, {1, 2, 3, 4, 5});
  Load();
  EXPECT_EQ(IdleGameSaveLoader::GetRemainingCost(0), -1);
}

// The expected texts are literals, so this test pins the stored format itself. A round trip
// through the same reader and writer would still pass after a change that makes existing saves
// unreadable.
TEST_F(IdleGameSaveLoaderTest, SaveWritesEveryKeyInItsFormatAndCommits) {
  SetUnlockables(2);
  SetUpgrades({0});
  Load();
  IdleGameSaveLoader::SetIsFirstLaunch(false);
  EXPECT_TRUE(IdleGameSaveLoader::SetRemainingCost(0, 66));
  EXPECT_TRUE(IdleGameSaveLoader::SetUpgradeLevel(0, 3));
  IdleGameSaveLoader::OccupyInventoryIdByPrefix("c", 2);
  ResourceCounters counters;
  // Resource 1 is set before resource 0 on purpose: the saved lists keep the order of insertion,
  // so the text holds ids [1,0] beside counts [12,3] and is not sorted by id.
  counters.Set(1, 12);
  counters.Set(0, 3);
  IdleGameSaveLoader::SetInventory("turret_inventory_0", counters);
  IdleGameSaveLoader::Save();

  auto saved = memory->Reopen();
  // The fallback -5 is a value the game does not store here, so a missing key cannot be mistaken
  // for the saved 0.
  EXPECT_EQ(saved->GetInt(kFirstLaunch, -5), 0);
  EXPECT_EQ(saved->GetString(kCosts), "AUIAAAD/////") << "66, -1";
  EXPECT_EQ(saved->GetString(kLevels), "AQMAAAA=") << "3";
  EXPECT_EQ(saved->GetString(kOccupied), R"({"items":[{"inventoryIdKey":"arcade_idle_mechanic:inventory_id:c","maxOccupiedId":2}]})");
  EXPECT_EQ(saved->GetString(kInventories),
            R"({"items":[{"inventoryId":"turret_inventory_0","inventoryResourcesIds":[1,0],"resourceCountersInInventory":[12,3]}]})");
}

TEST_F(IdleGameSaveLoaderTest, ARelaunchRestoresEverything) {
  Load();
  IdleGameSaveLoader::SetIsFirstLaunch(false);
  IdleGameSaveLoader::SetRemainingCost(4, 40);
  IdleGameSaveLoader::SetUpgradeLevel(7, 2);
  // Taking id 0 makes 1 the next free id, which is what the relaunched holder has to answer below.
  IdleGameSaveLoader::OccupyInventoryIdByPrefix("p", 0);
  ResourceCounters counters;
  counters.Set(2, 9);
  IdleGameSaveLoader::SetInventory("store", counters);
  IdleGameSaveLoader::Save();

  Relaunch();
  EXPECT_FALSE(IdleGameSaveLoader::IsFirstLaunch());
  EXPECT_EQ(IdleGameSaveLoader::RemainingCosts(), (std::vector<int>{-1, -1, -1, -1, 40}));
  EXPECT_EQ(IdleGameSaveLoader::GetCurrentUpgradeLevels()[7], 2);
  EXPECT_EQ(IdleGameSaveLoader::GetFreeInventoryIdByPrefix("p"), 1);
  EXPECT_EQ(IdleGameSaveLoader::GetInventory("store"), counters);
}

// Saved arrays are outside input: each level is brought into 0..its upgrade's number of prices (0 for
// an id the store does not sell), each cost into -1 (nothing paid)..its price; one line a key says so.
TEST_F(IdleGameSaveLoaderTest, SavedLevelsAndCostsOutsideTheirRangesAreCorrectedWithOneLineAKey) {
  // Slot by slot: -5 rises to 0, the huge value in slot 1 and the 9 in slot 3 become 0 because no
  // upgrade has those ids, and the 2 in slot 2 stays, being under the limit of 3. The last number
  // is the smallest int, written as a subtraction because 2147483648 does not fit an int before
  // the minus is applied.
  PreferenceArrays::SetIntArray(Prefs(), kLevels, {-5, 2147483647, 2, 9, 0, 0, 0, -2147483647 - 1});
  // With a price of 100, -7 rises to -1 and 150 drops to 100, while 50, 100 and -1 are in range
  // and stay. Both ends of the range are covered.
  PreferenceArrays::SetIntArray(Prefs(), kCosts, {-7, 150, 50, 100, -1});
  engine::log::ScopedLogCapture log;
  Load();
  EXPECT_EQ(IdleGameSaveLoader::GetCurrentUpgradeLevels(), (std::vector<int>{0, 0, 2, 0, 0, 0, 0, 0}));
  EXPECT_EQ(IdleGameSaveLoader::RemainingCosts(), (std::vector<int>{-1, 100, 50, 100, -1}));
  // Four levels were corrected, yet one line is expected, so a badly damaged array cannot flood
  // the log. The quotes around the key tie the line to this key.
  EXPECT_EQ(log.Count(std::string("\"") + kLevels + "\" was out of range"), 1);
  EXPECT_EQ(log.Count(std::string("\"") + kCosts + "\" was out of range"), 1);

  // Values in range say nothing.
  IdleGameSaveLoader::Save();
  // Opened after the corrected arrays were saved, so it covers just the relaunch. A repeated line
  // here would mean that the correction had not reached the store.
  engine::log::ScopedLogCapture quiet;
  Relaunch();
  EXPECT_EQ(quiet.Count("out of range"), 0);
}

TEST_F(IdleGameSaveLoaderTest, ChangesWithoutASaveAreNotKept) {
  Load();
  // The change is accepted by the holder in memory, but with no Save before the relaunch the store
  // never sees it and slot 1 is back at -1.
  IdleGameSaveLoader::SetRemainingCost(1, 5);
  Relaunch();
  EXPECT_EQ(IdleGameSaveLoader::GetRemainingCost(1), -1);
}

// One stored array is used for both keys, with separate expected results because the padding
// differs: a missing cost becomes -1 (nothing paid) and a missing level becomes 0.
struct ArrayCase {
  const char* name;
  std::vector<int> stored;
  int configured;  // unlockables, and the largest upgrade id + 1
  std::vector<int> costs;
  std::vector<int> levels;
};
// Test names show the case, not its bytes (stable from build to build).
void PrintTo(const ArrayCase& c, std::ostream* out) { *out << c.name; }

class StoredArrayLength : public IdleGameSaveLoaderTest, public ::testing::WithParamInterface<ArrayCase> {};

TEST_P(StoredArrayLength, IsBroughtToTheConfiguredLength) {
  const ArrayCase& c = GetParam();
  PreferenceArrays::SetIntArray(Prefs(), kCosts, c.stored);
  PreferenceArrays::SetIntArray(Prefs(), kLevels, c.stored);
  // Replaces the five unlockables from the fixture's constructor. It has to come before Load,
  // which takes the target length from the configuration.
  SetUnlockables(c.configured);
  std::vector<int> ids;
  // Ids 0 to configured - 1 make the largest id plus one equal to the number of unlockables, so
  // costs and levels get the same length. For 4, the ids are 0 to 3.
  for (int id = 0; id < c.configured; ++id) ids.push_back(id);
  SetUpgrades(ids);
  Load();
  EXPECT_EQ(IdleGameSaveLoader::RemainingCosts(), c.costs);
  EXPECT_EQ(IdleGameSaveLoader::GetCurrentUpgradeLevels(), c.levels);
  // Every configured id can now be saved, and the save keeps the configured length.
  EXPECT_TRUE(IdleGameSaveLoader::SetRemainingCost(c.configured - 1, 7));
  EXPECT_TRUE(IdleGameSaveLoader::SetUpgradeLevel(c.configured - 1, 1));
  IdleGameSaveLoader::Save();
  // Read from the store and not from the holder, to show that Save wrote the new length. For the
  // "Longer" case this means the three extra values are gone for good.
  EXPECT_EQ(PreferenceArrays::GetIntArray(Prefs(), kCosts).size(), static_cast<std::size_t>(c.configured));
  EXPECT_EQ(PreferenceArrays::GetIntArray(Prefs(), kLevels).size(), static_cast<std::size_t>(c.configured));
}

// The values that are kept lie between 0 and 3, within both the price of 100 and the highest level
// of 3. Nothing is corrected for its range, so any difference between stored and expected comes
// from the length alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredArrayLength,
    ::testing::Values(ArrayCase{"Shorter", {3, 0}, 4, {3, 0, -1, -1}, {3, 0, 0, 0}},
                      ArrayCase{"Empty", {}, 2, {-1, -1}, {0, 0}},
                      ArrayCase{"Equal", {1, 2, 3}, 3, {1, 2, 3}, {1, 2, 3}},
                      ArrayCase{"Longer", {1, 2, 3, 4, 5}, 2, {1, 2}, {1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

// The arrays do not grow on a write: costs accept ids 0 to 4 and levels 0 to 7. The ids 5 and 8
// are the first ones past the end, and the negative ids check the lower bound.
TEST_F(IdleGameSaveLoaderTest, WritesOutsideTheArraysAreRefusedAndLogged) {
  Load();
  ScopedLogCapture log;
  EXPECT_FALSE(IdleGameSaveLoader::SetRemainingCost(5, 1));
  EXPECT_FALSE(IdleGameSaveLoader::SetRemainingCost(-1, 1));
  EXPECT_FALSE(IdleGameSaveLoader::SetUpgradeLevel(8, 1));
  EXPECT_FALSE(IdleGameSaveLoader::SetUpgradeLevel(-3, 1));
  EXPECT_EQ(log.Count("has no saved cost"), 2);
  EXPECT_EQ(log.Count("has no saved level"), 2);
  EXPECT_EQ(IdleGameSaveLoader::RemainingCosts(), std::vector<int>(5, -1));
  EXPECT_EQ(IdleGameSaveLoader::GetCurrentUpgradeLevels(), std::vector<int>(8, 0));
}

TEST_F(IdleGameSaveLoaderTest, CostsAreIndexedByIdEvenWhenIdsHaveGaps) {
  // Two entries, but the largest id is 6, so the array needs seven slots. An array sized by the
  // number of entries would refuse the write to slot 6 below.
  unlockables.unlockableParameters = {{0, 100, 2}, {6, 50, 1}};
  Load();
  EXPECT_EQ(IdleGameSaveLoader::RemainingCosts().size(), 7u);
  EXPECT_TRUE(IdleGameSaveLoader::SetRemainingCost(6, 20));
  EXPECT_EQ(IdleGameSaveLoader::GetRemainingCost(6), 20);
}

// The damaged value is held as a Value and not as a text, so that a case can also store the wrong
// type under a key, such as an integer where an array is expected.
struct CorruptValue {
  const char* name;
  std::string key;
  engine::prefs::Value value;
  const char* logged;  // a fragment of the one error line
};
void PrintTo(const CorruptValue& c, std::ostream* out) { *out << c.name; }

class CorruptStoredValue : public IdleGameSaveLoaderTest, public ::testing::WithParamInterface<CorruptValue> {};

TEST_P(CorruptStoredValue, FallsBackToTheDefaultsWithOneError) {
  // Good values under every other key, so only the damaged one falls back.
  PreferenceArrays::SetIntArray(Prefs(), kCosts, {1, 2, 3, 4, 5});
  // Levels 1 and 2 are within the three prices of ids 2 and 7, and the other slots are 0, so this
  // array loads without a correction that would add log lines.
  PreferenceArrays::SetIntArray(Prefs(), kLevels, {0, 0, 1, 0, 0, 0, 0, 2});
  Prefs().SetInt(kFirstLaunch, 0);
  Prefs().SetString(kOccupied, R"({"items":[{"inventoryIdKey":"arcade_idle_mechanic:inventory_id:p","maxOccupiedId":3}]})");
  Prefs().SetString(kInventories, R"({"items":[{"inventoryId":"s","inventoryResourcesIds":[0],"resourceCountersInInventory":[4]}]})");
  const CorruptValue& c = GetParam();
  // Comes after the good values, so it replaces one of them. Put takes the Value with its type,
  // which lets a case store a float or an integer under a key that should hold text.
  Prefs().Put(c.key, c.value);

  ScopedLogCapture log;
  ASSERT_NO_THROW(Load());
  std::size_t errors = 0;
  // Adds 1 for a message at error level and 0 otherwise. Together with the check below, the one
  // error has to be the one that the case names.
  for (const auto& m : log.Messages()) errors += m.level == engine::log::Level::Error;
  EXPECT_EQ(errors, 1u);
  EXPECT_TRUE(log.Contains(c.logged, engine::log::Level::Error));

  const bool costs = c.key == kCosts, levels = c.key == kLevels, occupied = c.key == kOccupied,
             inventories = c.key == kInventories;
  // The same checks run for every case: the damaged key shows its default and the others show the
  // values stored above. One bad key must not cost the player the rest of the progress.
  EXPECT_EQ(IdleGameSaveLoader::RemainingCosts(), costs ? std::vector<int>(5, -1) : (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(IdleGameSaveLoader::GetCurrentUpgradeLevels()[7], levels ? 0 : 2);
  // The stored highest id for "p" is 3, so the next free one is 4. When that list is the damaged
  // one, counting starts again at 0.
  EXPECT_EQ(IdleGameSaveLoader::GetFreeInventoryIdByPrefix("p"), occupied ? 0 : 4);
  EXPECT_EQ(IdleGameSaveLoader::GetInventory("s").Get(0), inventories ? 0 : 4);
  // The fallback for a damaged flag is the opposite of the one for a missing flag, which does
  // count as a first launch.
  EXPECT_FALSE(IdleGameSaveLoader::IsFirstLaunch()) << "a damaged flag never pays the first-launch gift twice";

  // The next save repairs the damaged key.
  IdleGameSaveLoader::Save();
  // The same store is read again, without a relaunch. The load is silent only if Save replaced the
  // damaged value with one that is valid for its key.
  IdleGameSaveLoader::Forget();
  ScopedLogCapture again;
  Load();
  EXPECT_TRUE(again.Messages().empty());
}

// in_place_index<2> selects the text alternative of Value. The cases go through the stages a value
// passes: the wrong stored type, text that does not decode, a decoded array of another type, and
// JSON that is cut short or has an object where the list belongs.
INSTANTIATE_TEST_SUITE_P(
    Cases, CorruptStoredValue,
    ::testing::Values(
        CorruptValue{"CostsNotBase64", kCosts, engine::prefs::Value(std::in_place_index<2>, "%%%not base64%%%"),
                     "Corrupt preference file for"},
        CorruptValue{"CostsWrongLength", kCosts, engine::prefs::Value(std::in_place_index<2>, "AQEAAA=="),
                     "Corrupt preference file for"},
        CorruptValue{"CostsWrongArrayType", kCosts, engine::prefs::Value(std::in_place_index<2>, "AAAAAAA="),
                     "is not a Int32 array"},
        CorruptValue{"CostsAnInteger", kCosts, engine::prefs::Value(5), "is not an array text"},
        CorruptValue{"LevelsAFloat", kLevels, engine::prefs::Value(2.5f), "is not an array text"},
        CorruptValue{"LevelsNotBase64", kLevels, engine::prefs::Value(std::in_place_index<2>, "****"),
                     "Corrupt preference file for"},
        CorruptValue{"FirstLaunchAText", kFirstLaunch, engine::prefs::Value(std::in_place_index<2>, "yes"),
                     "is not an integer"},
        CorruptValue{"OccupiedIdsCutShort", kOccupied,
                     engine::prefs::Value(std::in_place_index<2>, R"({"items":[{"inventoryIdKey":)"),
                     "cannot be read"},
        CorruptValue{"OccupiedIdsAnInteger", kOccupied, engine::prefs::Value(3), "is not a text"},
        CorruptValue{"InventoriesNotJson", kInventories, engine::prefs::Value(std::in_place_index<2>, "garbage"),
                     "cannot be read"},
        CorruptValue{"InventoriesWrongShape", kInventories,
                     engine::prefs::Value(std::in_place_index<2>, R"({"items":{"inventoryId":"s"}})"),
                     "cannot be read"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IdleGameSaveLoaderTest, GeneratedIdCountersCountUpPerPrefix) {
  Load();
  // Asking for a free id does not take it. The counter moves only with OccupyInventoryIdByPrefix,
  // so a caller has to do both, in this order, to get distinct ids.
  EXPECT_EQ(IdleGameSaveLoader::GetFreeInventoryIdByPrefix("a"), 0);
  IdleGameSaveLoader::OccupyInventoryIdByPrefix("a", 0);
  EXPECT_EQ(IdleGameSaveLoader::GetFreeInventoryIdByPrefix("a"), 1);
  IdleGameSaveLoader::OccupyInventoryIdByPrefix("a", 1);
  EXPECT_EQ(IdleGameSaveLoader::GetFreeInventoryIdByPrefix("b"), 0);
  // The second id for "a" raised the existing entry from 0 to 1, and asking about "b" added no
  // entry, so a single one remains.
  ASSERT_EQ(IdleGameSaveLoader::OccupiedIds().items.size(), 1u);
  EXPECT_EQ(IdleGameSaveLoader::OccupiedIds().items[0], MaxOccupiedId("arcade_idle_mechanic:inventory_id:a", 1));
}

// For the first "x", 2 pairs with 5, 0 pairs with -4, which is raised to 0, and 1 has no count and
// is dropped. The second "x" with 99 is ignored. In "y" the id 1 appears twice and the later
// count, 8, wins over 3.
TEST_F(IdleGameSaveLoaderTest, SavedInventoriesReadPairwise) {
  Prefs().SetString(kInventories,
                    R"({"items":[{"inventoryId":"x","inventoryResourcesIds":[2,0,1],"resourceCountersInInventory":[5,-4]},)"
                    R"({"inventoryId":"x","inventoryResourcesIds":[0],"resourceCountersInInventory":[99]},)"
                    R"({"inventoryId":"y","inventoryResourcesIds":[1,1],"resourceCountersInInventory":[3,8]}]})");
  Load();
  ResourceCounters x;
  x.Set(2, 5);
  x.Set(0, 0);
  EXPECT_EQ(IdleGameSaveLoader::GetInventory("x"), x) << "the first entry with the id, pairs present in both lists";
  EXPECT_EQ(IdleGameSaveLoader::GetInventory("y").Get(1), 8);
  EXPECT_TRUE(IdleGameSaveLoader::GetInventory("z").Empty());

  ResourceCounters changed;
  changed.Set(1, 1);
  IdleGameSaveLoader::SetInventory("x", changed);
  EXPECT_EQ(IdleGameSaveLoader::GetInventory("x"), changed);
  EXPECT_EQ(IdleGameSaveLoader::Inventories().items.size(), 3u) << "the first entry is rewritten, none appended";
}

TEST_F(IdleGameSaveLoaderTest, ResetInventoriesForgetsThemInTheStoreAndReloads) {
  Load();
  IdleGameSaveLoader::OccupyInventoryIdByPrefix("a", 4);
  ResourceCounters counters;
  counters.Set(0, 3);
  IdleGameSaveLoader::SetInventory("i", counters);
  IdleGameSaveLoader::SetRemainingCost(2, 10);
  IdleGameSaveLoader::Save();

  IdleGameSaveLoader::ResetInventories();
  // The reset leaves the holder unloaded, so whoever needs it next has to call Load, which then
  // reads the store again.
  EXPECT_FALSE(IdleGameSaveLoader::IsLoaded());
  EXPECT_TRUE(IdleGameSaveLoader::Inventories().items.empty());
  EXPECT_TRUE(IdleGameSaveLoader::OccupiedIds().items.empty());
  auto saved = memory->Reopen();  // committed by the reset itself
  // The keys are removed, not written as empty lists, so the next load treats them as on a first
  // run.
  EXPECT_FALSE(saved->HasKey(kInventories));
  EXPECT_FALSE(saved->HasKey(kOccupied));
  EXPECT_EQ(PreferenceArrays::GetIntArray(*saved, kCosts), (std::vector<int>{-1, -1, 10, -1, -1}))
      << "unlock progress is kept";
}

// The round's end resets upgrades and inventories and asks for a save; the holder is reloaded by
// the next LoadAndInitIdleGame, which may run before any SaveIdleGame wrote the reset.
TEST_F(IdleGameSaveLoaderTest, TheRoundResetSurvivesAReloadBeforeItsSave) {
  Load();
  IdleGameSaveLoader::SetUpgradeLevel(0, 2);
  IdleGameSaveLoader::SetUpgradeLevel(7, 3);
  IdleGameSaveLoader::SetRemainingCost(1, 30);
  IdleGameSaveLoader::SetIsFirstLaunch(false);
  IdleGameSaveLoader::Save();

  engine::ecs::World world;
  ResetIdleGameForNextRound(world);
  EXPECT_EQ(world.EntityCount(), 1u) << "a save request";
  // Levels 2 and 3 were saved before the reset. Had the reset changed only the holder's memory,
  // this Load would bring them back from the store.
  Load();  // no SaveIdleGame ran in between
  EXPECT_EQ(IdleGameSaveLoader::GetCurrentUpgradeLevels(), std::vector<int>(8, 0));
  EXPECT_EQ(IdleGameSaveLoader::GetRemainingCost(1), 30);
  EXPECT_FALSE(IdleGameSaveLoader::IsFirstLaunch());

  // And the reset is already committed: a quit right now keeps it.
  Relaunch();
  EXPECT_EQ(IdleGameSaveLoader::GetCurrentUpgradeLevels(), std::vector<int>(8, 0));
  EXPECT_EQ(IdleGameSaveLoader::GetRemainingCost(1), 30);
}

TEST_F(IdleGameSaveLoaderTest, TheResetsHoldInEitherOrder) {
  Load();
  IdleGameSaveLoader::SetUpgradeLevel(2, 1);
  IdleGameSaveLoader::SetRemainingCost(0, 12);  // not saved yet: the reset must not lose it
  IdleGameSaveLoader::ResetUpgrades();
  // This reset unloads the holder, and the Load below starts from the store. The new levels and
  // the unsaved 12 therefore have to be stored by the time it is done.
  IdleGameSaveLoader::ResetInventories();
  Load();
  EXPECT_EQ(IdleGameSaveLoader::GetCurrentUpgradeLevels(), std::vector<int>(8, 0));
  EXPECT_EQ(IdleGameSaveLoader::GetRemainingCost(0), 12);
}

}  // namespace
}  // namespace mh
