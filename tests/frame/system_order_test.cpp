// The fixed order of every provider's collection, as one table. Each row says whether its system is
// built: a built row must stand in its place, a row not built yet must be absent. Whoever builds a
// system flips its row; dropping or moving a built system fails here. The same holds for the
// signals the providers remove at the end of the frame and for the removals inside a collection.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "economy/player/player_joystick_movement.h"
#include "economy/resources/resources_config.h"
#include "economy/save_load/save_load_systems.h"
#include "economy/transfer/transfer_systems.h"
#include "npc/carriers/carrier_systems.h"
#include "economy/unlocking/unlockables_config.h"
#include "economy/upgrades/upgrades_config.h"
#include "composition/game_content.h"
#include "frame/lifetime/destroy_tag.h"
#include "frame/runner/ecs_startup.h"
#include "frame/runner/systems_provider.h"
#include "platform/content/asset.h"
#include "platform/core/type_name.h"
#include "platform/scene/engine.h"
#include "services/input/joystick_config.h"
#include "services/input/joystick_panel_drawer.h"
#include "services/input/joystick_system.h"
#include "support/game_scene.h"
#include "support/temp_assets.h"

namespace mh::order_test {

// Both absent kinds must not be found in a collection; they differ in the message CheckEndFrame
// prints when one is found after all. The system tables use Built and NotYet only, and Moved
// stands in the end-of-frame table.
enum class Status {
  Built,   // stands in its place
  NotYet,  // absent until a later change builds it and flips the row
  Moved,   // absent on purpose: the row's work is done elsewhere (said where it is used)
};
constexpr Status kBuilt = Status::Built;
constexpr Status kNotYet = Status::NotYet;

// One line of a collection's table. The system text is compared with System::Name(), so it must
// match that spelling letter by letter, odd spellings included.
struct Row {
  int number;
  const char* system;
  Status status;
  // CheckCollection looks only at whether this list is empty: a built row with entries must have a
  // check in kConstructionChecks, which holds the asset paths to compare. Rows written with three
  // values get the empty default.
  std::vector<const char*> construction = {};  // the configurations the provider passes it
};

// A one-frame removal registered inside a provider's collection, right after row `afterRow`.
struct OwnRemoval {
  // Must equal the name of the SystemCollection, since Expected picks the removals of a collection
  // by comparing this text with it.
  const char* collection;
  const char* signal;
  // Refers to Row::number, not to an index. 0 would place the removal before the first row,
  // because Expected asks for number 0 ahead of its loop.
  int afterRow;
  // Built or NotYet; the first test rejects Moved here.
  Status status;
};

// One end-of-frame removal. The signal is written without the "remove:" prefix, which
// CheckEndFrame puts in front before it compares names.
struct Removal {
  const char* signal;
  Status status;
};

// The order of the rows is the order in which the systems run each frame, so moving a row claims a
// change of behaviour. Numbers run from 1 without gaps, and not-yet rows keep theirs; a new row
// therefore shifts the later numbers, the afterRow values in kOwnRemovals and the row count in the
// first test. TimedDestructorSystem in row 66 is listed again in ObjectsLifetimeService, which the
// last test relies on.
const std::vector<Row> kMHGame = {
    {1, "DebugResourcesGiving", kNotYet},
    {2, "GameInit", kBuilt},
    {3, "PlayerLoadProcessing", kBuilt},
    {4, "PauseToggleProcessing", kNotYet},
    {5, "SafeZoneOpening", kBuilt},
    {6, "SafeZoneIncreasing", kBuilt},
    {7, "SafeZoneEnterExitProcessing", kBuilt},
    {8, "InteractiveZoneInSafeZoneProcessing", kBuilt},
    {9, "FarmsLoadProcessing", kBuilt},
    {10, "FarmSafeZoneTracking", kBuilt},
    {11, "FarmUpgradesProcessing", kBuilt},
    {12, "FarmSpawnCarriers", kBuilt},
    {13, "TurretInteractiveZoneActivationProcessing", kBuilt},
    {14, "TurretsLoadProcessing", kBuilt},
    {15, "TurretLevelUpProcessing", kBuilt},
    {16, "ShootingFindTargetProcessing", kBuilt},
    {17, "RemoveTargeting", kBuilt},
    {18, "ShootTargetUpdateProcessing", kBuilt},
    {19, "ShootStartProcessing", kBuilt},
    {20, "ProjectilesSpawning", kBuilt},
    {21, "ProjectileFlyProcessing", kBuilt},
    {22, "ProjectileHitProcessing", kBuilt},
    {23, "LoadMineables", kBuilt},
    {24, "MiningTimersProcessing", kBuilt},
    {25, "FindClosestMineableResource", kBuilt},
    {26, "CanselMiningTargetProcessing", kBuilt},
    {27, "MiningProcessing", kBuilt},
    {28, "UpdateMineable", kBuilt},
    {29, "MineablesRespawning", kBuilt},
    {30, "CollectResourceFromGround", kBuilt},
    {31, "CarrierFindClosestMineable", kBuilt},
    {32, "GateDamageProcessing", kBuilt},
    {33, "GateHealthUpdating", kBuilt},
    {34, "HealthChangeProcessing", kBuilt},
    {35, "HealthRestoreLockProcessing", kBuilt},
    {36, "HealthTimeRestoring", kBuilt},
    {37, "GateHealthChangedTracking", kBuilt},
    {38, "EnemyDestroyProcessing", kBuilt},
    {39, "WaveTimesProcessing", kBuilt},
    {40, "EnemySpawnProcessing", kBuilt},
    {41, "SubWavesProcessing", kBuilt},
    {42, "WaveUpdateProcessing", kBuilt},
    {43, "WavesCompleteTracking", kBuilt},
    {44, "EnemiesSafeZoneEnterExitProcessing", kBuilt},
    {45, "EnemiesMovingProcessing", kBuilt},
    {46, "TimeMaterialChangeProcessing", kBuilt},
    {47, "GiveRewardsProcessing", kBuilt},
    {48, "PlayerSafeZoneProcessing", kBuilt},
    {49, "PlayerSpeedChangeProcessing", kBuilt},
    {50, "PlayerRespawnProcessing", kBuilt},
    {51, "PlayerDamageUpdating", kBuilt},
    {52, "QuestTargetsUIShownProcessing", kNotYet},
    {53, "LoadLastQuest", kNotYet},
    {54, "CheckQuestCompletion", kNotYet},
    {55, "ShowNextQuest", kNotYet},
    {56, "QuestArrowPositioning", kNotYet},
    {57, "QuestTimersProcessing", kNotYet},
    {58, "PlayerUpgradedTracking", kNotYet},
    {59, "TalvaroAnalyticsEventDispatcher", kNotYet},
    {60, "StateCleanupSystem", kBuilt},
    {61, "OnRestartRoundEnter", kBuilt},
    {62, "OnNextLevelEnter", kBuilt},
    {63, "OnGamePlayStateEnter", kBuilt},
    {64, "OnRoundCompletedEnter", kBuilt},
    {65, "OnRoundFailedEnter", kBuilt},
    {66, "TimedDestructorSystem", kBuilt},
    {67, "PlayerMoveAnimating", kBuilt},
    {68, "CarriersMoveAnimating", kBuilt},
    {69, "CameraSwitchTimersProcessing", kNotYet},
    {70, "QueueCameraSwitching", kNotYet},
    {71, "TemporarilySwitchCamera", kNotYet},
    {72, "ShowParticle", kNotYet},
    {73, "WavePanelUIUpdating", kBuilt},
    {74, "TurretsUIUpdating", kBuilt},
    {75, "GatePointerTracking", kBuilt},
    {76, "FarmUIUpdating", kBuilt},
    {77, "PlayerInventoryUIUpdating", kBuilt},
    {78, "ShowHideUIInRadiusProcessing", kNotYet},
    {79, "UpdateUpgradeButtonViews", kBuilt},
    {80, "GameSaveProcessing", kBuilt},
};

// The configuration lists matter for built rows only, as CheckCollection leaves a not-yet row
// before it reaches the construction check. Flipping a row that has such a list, SpawnClient for
// example, therefore also calls for an entry in kConstructionChecks.
const std::vector<Row> kArcadeIdleMechanic = {
    {1, "PlayerJoystickMovement", kBuilt, {"JoystickConfig"}},
    {2, "LoadAndInitIdleGame", kBuilt, {"UnlockablesConfig", "UpgradesConfig", "ResourcesConfig"}},
    {3, "LoadInventories", kBuilt},
    {4, "RespawnLoadedResourcesInInventories", kBuilt, {"ResourcesConfig"}},
    {5, "FirstStartGiveResources", kBuilt, {"ResourcesConfig"}},
    {6, "ZoneInteraction", kBuilt},
    {7, "StartInteraction", kBuilt},
    {8, "SelfInteractionStarter", kBuilt},
    {9, "CheckInteractionStartConditions", kBuilt},
    {10, "EndInteraction", kBuilt},
    {11, "InteractionTimerProcessing", kBuilt},
    {12, "LockInactiveZones", kBuilt},
    {13, "SpendMoneyForUnlock", kBuilt},
    {14, "SpawnResourcesFromActivatedSource", kBuilt},
    {15, "PutResourcesToActivatedResourceStorage", kBuilt},
    {16, "TakeResourcesFromActivatedStorage", kBuilt},
    {17, "TransferResource", kBuilt, {"ResourcesConfig"}},
    {18, "SpawnResourceAndSendToDestination", kBuilt, {"ResourcesConfig"}},
    {19, "SendResourceToInventory", kBuilt},
    {20, "AnimateFlight", kBuilt, {"ResourcesConfig"}},
    {21, "FinishFlight", kBuilt, {"ResourcesConfig"}},
    {22, "SnapResourceToDestination", kBuilt},
    {23, "CollectResource", kBuilt, {"ResourcesConfig"}},
    {24, "UpdateStorageVisualizationOnResourceLoss", kBuilt},
    {25, "UpdateResourcesViews", kBuilt},
    {26, "SaveResources", kBuilt, {"ResourcesConfig"}},
    {27, "CheckUpgradesStoreOpenInteraction", kBuilt},
    {28, "OpenUpgradesStore", kBuilt},
    {29, "CheckUpgradesStoreClose", kBuilt},
    {30, "CloseUpgradesStore", kBuilt},
    {31, "MakeUpgrades", kBuilt},
    {32, "UpdateSpeedOfUpgradedCarrier", kBuilt},
    {33, "SpawnCooldownProcessing", kNotYet},
    {34, "ClientOrderAvailabilityTracker", kNotYet, {"ClientsConfig"}},
    {35, "ClientOrderScheduler", kNotYet},
    {36, "ClientTryToFindGatherTargetRepeatedly", kNotYet},
    {37, "ClientRetargetWhenOtherStorageBecomeAvailable", kNotYet},
    {38, "ClientRetargetCooldownProcessing", kNotYet},
    {39, "ClientOrderGatherStepScheduler", kNotYet, {"ClientsConfig"}},
    {40, "ClientOrderCheckGatherStepCompletion", kNotYet},
    {41, "ClientOrderRewardStepScheduler", kNotYet, {"ClientsConfig"}},
    {42, "ClientOrderCheckRewardStepCompletion", kNotYet},
    {43, "CheckOrderCompletion", kNotYet, {"ClientsConfig"}},
    {44, "SetClientTargetsPostOrder", kNotYet},
    {45, "CheckIfCashierOnPlace", kNotYet, {"ClientsConfig"}},
    {46, "PayToCashier", kNotYet, {"ClientsConfig"}},
    {47, "UpdateOrderGatheringStepRemainingCounters", kNotYet},
    {48, "DestroyClientsAtExit", kNotYet},
    {49, "CarrierScheduleGarbageDumping", kBuilt},
    {50, "CarrierScheduleResourceGathering", kBuilt, {"ResourcesConfig"}},
    {51, "CarrierScheduleResourceStoring", kBuilt},
    {52, "CarrierForgetLockedTarget", kBuilt},
    {53, "CarrierTryToFindTargetRepeatedly", kBuilt},
    {54, "CarrierTargetedGatheringStorageBecameEmpty", kBuilt},
    {55, "CarrierTargetedStoringStorageBecameFull", kBuilt},
    {56, "CarrierFinishGatherStep", kBuilt},
    {57, "CarrierFinishStoringStep", kBuilt},
    {58, "CarrierFinishGarbageDumpingStep", kBuilt},
    {59, "CarrierSearchForStoringTarget", kBuilt},
    {60, "CarrierSearchForGarbageDumpingTarget", kBuilt},
    {61, "SetMovementTarget", kBuilt},
    {62, "MoveClientToTarget", kNotYet, {"ClientsConfig"}},
    {63, "MoveCarrierToTarget", kBuilt},
    {64, "SpawnClient", kNotYet, {"ClientsConfig"}},
    {65, "SpawnCarriers", kBuilt},
    {66, "SaveIdleGame", kBuilt},
};

// SetMovementTarget, SaveResources and SaveIdleGame stand in the main economy table too. That is
// allowed because names have to be unique only within one collection; the two SaveResources rows
// share one construction check, which is looked up by name alone.
const std::vector<Row> kLateArcadeIdleMechanic = {
    {1, "ToggleJoystickProcessing", kBuilt},
    {2, "SetMovementTarget", kBuilt},
    {3, "SaveResources", kBuilt, {"ResourcesConfig"}},
    {4, "SaveIdleGame", kBuilt},
};

// The smaller providers' collections; a removal inside one is a row of its own here.
const std::map<std::string, std::vector<Row>> kSmallCollections = {
    {"UICore", {{1, "remove:ScreenUpdateTag", kBuilt}, {2, "ScreenSwitchSystem", kBuilt}}},
    // The game scene's spawner streams its levels (the additive-scene spawner is the other mode).
    {"LevelSpawner",
     {{1, "remove:LevelSpawnedSignal", kBuilt},
      {2, "StreamedLevelSpawner", kBuilt},
      {3, "remove:SpawnLevelSignal", kBuilt},
      {4, "SpawnedLevelCleanupSystem", kBuilt}}},
    {"currency", {{1, "WalletUISystem", kBuilt}}},
    {"ObjectsLifetimeService",
     {{1, "LevelSpawnedCleanupPoolObjects", kNotYet},
      {2, "ReturnToObjectPool", kNotYet},
      {3, "TimedReturnToObjectPool", kNotYet},
      {4, "TimedDestruction", kBuilt},
      {5, "TimedDestructorSystem", kBuilt}}},
    {"VibroService", {{1, "VibroEffector", kNotYet}}},
    {"CameraSwitcher", {{1, "CameraSwitcher", kNotYet}}},
    {"CameraUtils", {{1, "CamerasInitSystem", kBuilt}, {2, "CameraSwitchSystem", kBuilt}}},
    {"JoystickSystems",
     {{1, "JoystickSystem", kBuilt, {"JoystickConfig"}}, {2, "JoysitckPanelDrawer", kBuilt, {"JoystickConfig"}}}},
    {"UserInput", {{1, "TapTrackerSystem", kBuilt}}},
    {"Services", {}},
    {"RoutineRunner", {}},
    {"UPhysics", {}},
    {"ViewHub", {}},
};

// Rows 61 and 2 are the SetMovementTarget rows of their tables and 80 is the last row of MHGame,
// so renumbering one of those tables means changing the numbers here as well. Two removals after
// the same row are expected in the order in which they stand in this list.
const std::vector<OwnRemoval> kOwnRemovals = {
    {"MHGame", "QuestUITargetShownSignal", 80, kNotYet},
    {"MHGame", "TogglePauseSignal", 80, kNotYet},
    // Each movement request is applied once: removed right after each SetMovementTarget.
    {"ArcadeIdleMechanicSystems", "SetMovementTargetSignal", 61, kBuilt},
    {"LateArcadeIdleMechanicSystems", "SetMovementTargetSignal", 2, kBuilt},
};

// The signals each provider removes at the end of its top-level collection, in registration order.
const std::map<std::string, std::vector<Removal>> kEndFrameRemovals = {
    {"MHGame",
     {{"StateEnter", kBuilt},
      {"UpdateMineableSignal", kBuilt},
      {"MineEventSignal", kBuilt},
      {"HealthChangedSignal", kBuilt},
      {"ChangeHealthSignal", kBuilt},
      {"WaveUpdatedSignal", kBuilt},
      {"WaveStartedSignal", kBuilt},
      {"EnemySpawnedSignal", kBuilt},
      {"ShootSignal", kBuilt},
      {"ShootEventSignal", kBuilt},
      {"TargetUpdatedSignal", kBuilt},
      {"HitDataSignal", kBuilt},
      {"SaveGameSignal", kBuilt},
      {"GiveRewardsSignal", kBuilt},
      {"PlayerLightUpdatedSignal", kBuilt},
      {"ChangePlayerSpeedSignal", kBuilt},
      {"FarmUpgradedSignal", kBuilt},
      {"UpgradeFarmSignal", kBuilt},
      {"IncreasedSafeZoneSignal", kBuilt},
      {"InSafeZoneUpdatedSignal", kBuilt},
      {"BuildingUpgradedSignal", kBuilt},
      {"ShowNextQuestSignal", kNotYet},
      {"GiveDebugResourcesSignal", kNotYet},
      {"ShowParticleSignal", kBuilt}}},
    {"ArcadeIdleMechanicSystems",
     {{"ToggleJoystickSignal", kBuilt},
      {"TriggerExit", kBuilt},
      {"StartInteractionSignal", kBuilt},
      {"EndInteractionSignal", kBuilt},
      {"ActivateZoneSignal", kBuilt},
      {"ZoneConditionsNotMetSignal", kBuilt},
      {"UnlockedSignal", kBuilt},
      {"CollectResourceSignal", kNotYet},
      {"CollectedResourceSignal", kBuilt},
      {"LostResourceSignal", kBuilt},
      {"InventoryUpdateSignal", kBuilt},
      {"FinishedResourceCollectionSignal", kNotYet},
      {"TransferResourceSignal", kBuilt},
      {"ResourceGatherStepCompletedSignal", kNotYet},
      {"ResourceRewardStepCompletedSignal", kNotYet},
      {"ClientSearchForGatherTargetSignal", kNotYet},
      {"CarrierSearchForGatherTargetSignal", kBuilt},
      {"CarrierSearchForStorageTargetSignal", kBuilt},
      {"CarrierSearchForGarbageDumpingTargetSignal", kBuilt},
      // Removed inside the two economy collections instead (kOwnRemovals): at the end of the frame
      // the late collection would apply every request a second time.
      {"SetMovementTargetSignal", Status::Moved},
      {"MakeUpgradeSignal", kBuilt},
      {"UpgradeCompletedSignal", kBuilt},
      {"OpenedShopSignal", kBuilt},
      {"ClosedShopSignal", kBuilt}}},
    {"LateArcadeIdleMechanicSystems", {}},
    {"UICore", {{"UIUpdate", kBuilt}}},
    {"currency", {{"CurrencyChangedSignal", kBuilt}}},
    {"VibroService", {{"VibroSignal", kNotYet}}},
    {"CameraSwitcher", {{"CameraSwitchSignal", kBuilt}}},
    {"UserInput", {{"PointerDown", kBuilt}, {"PointerClick", kBuilt}, {"PointerUp", kBuilt}}},
    {"UPhysics", {{"Collidied", kBuilt}, {"Triggered", kBuilt}}},
};

// How a system with construction arguments shows them; every built one needs a check.
using ConstructionCheck = std::function<void(const engine::ecs::System&)>;
// The configuration a system was built with must be the provider's asset of that file.
template <class S, class Config>
ConstructionCheck BuiltWith(const Config& (S::*get)() const, std::string path) {
  // The getter and the path are captured by value, because the returned check is stored in a map
  // and runs long after this call has ended.
  return [get, path](const engine::ecs::System& system) {
    const auto* typed = dynamic_cast<const S*>(&system);
    // The cast gives null when the system registered under this name is of another class. The
    // assertion then leaves this lambda, so the getter is not called through a null pointer.
    ASSERT_NE(typed, nullptr) << system.Name();
    EXPECT_EQ((typed->*get)().Path(), path) << system.Name();
  };
}
// Joins several checks into one, for a system that takes more than one configuration. A fatal
// failure in one check returns from that check alone, so the others still report.
ConstructionCheck All(std::vector<ConstructionCheck> checks) {
  return [checks](const engine::ecs::System& system) {
    for (const auto& check : checks) check(system);
  };
}

// These two paths must be defined above kConstructionChecks: globals of one source file are
// initialised from top to bottom, and the map copies the strings while it is being built.
const std::string kResources = "config/resources_config.json";
const std::string kJoystick = "config/joystick_config.json";
// Keyed by system name and shared by the collections. An entry is used only when a built row of
// that name lists configurations; without such a row it checks nothing.
const std::map<std::string, ConstructionCheck> kConstructionChecks = {
    {"LoadAndInitIdleGame",
     All({BuiltWith(&LoadAndInitIdleGame::GetUnlockablesConfig, "config/unlockables_config.json"),
          BuiltWith(&LoadAndInitIdleGame::GetUpgradesConfig, "config/upgrades_config.json"),
          BuiltWith(&LoadAndInitIdleGame::GetResourcesConfig, kResources)})},
    {"RespawnLoadedResourcesInInventories",
     BuiltWith(&RespawnLoadedResourcesInInventories::GetResourcesConfig, kResources)},
    {"FirstStartGiveResources", BuiltWith(&FirstStartGiveResources::GetResourcesConfig, kResources)},
    {"SaveResources", BuiltWith(&SaveResources::GetResourcesConfig, kResources)},
    {"TransferResource", BuiltWith(&TransferResource::Config, kResources)},
    {"SpawnResourceAndSendToDestination", BuiltWith(&SpawnResourceAndSendToDestination::Config, kResources)},
    {"AnimateFlight", BuiltWith(&AnimateFlight::Config, kResources)},
    {"FinishFlight", BuiltWith(&FinishFlight::Config, kResources)},
    {"CollectResource", BuiltWith(&CollectResource::Config, kResources)},
    {"CarrierScheduleResourceGathering",
     BuiltWith(&CarrierScheduleResourceGathering::GetResourcesConfig, kResources)},
    // One path is one shared instance: the joystick, its panel and player movement read one switch.
    {"PlayerJoystickMovement", BuiltWith(&PlayerJoystickMovement::Config, kJoystick)},
    {"JoystickSystem", BuiltWith(&JoystickSystem::Config, kJoystick)},
    {"JoysitckPanelDrawer", BuiltWith(&JoysitckPanelDrawer::Config, kJoystick)},
};

// One expected entry of a collection: a system row or a removal inside the collection.
struct Entry {
  std::string name;  // as the collection lists it ("remove:X" for a removal)
  // What the failure messages and the order comparison show, with the row number in it, for
  // example "row 2 GameInit". The number makes it easy to find the place in the table.
  std::string label;
  Status status;
  // Null for an entry that comes from kOwnRemovals. Otherwise it points into the table given to
  // Expected, so that table must outlive the entries.
  const Row* row = nullptr;
};

// Merges the rows with the removals that belong between them. For LateArcadeIdleMechanicSystems
// this gives five entries: rows 1 and 2, then remove:SetMovementTargetSignal, then rows 3 and 4.
// Not-yet entries are kept as well, so that CheckCollection can recognise one that has turned up.
std::vector<Entry> Expected(const std::string& collection, const std::vector<Row>& table) {
  std::vector<Entry> out;
  auto ownAfter = [&](int number) {
    for (const OwnRemoval& r : kOwnRemovals)
      if (r.collection == collection && r.afterRow == number)
        out.push_back({std::string("remove:") + r.signal,
                       "remove:" + std::string(r.signal) + " (after row " + std::to_string(number) + ")", r.status});
  };
  // Removals ahead of the first row. No entry uses this place at present, but without the call one
  // with afterRow 0 would be dropped silently.
  ownAfter(0);
  for (const Row& row : table) {
    // The loop variable must stay a reference: the entry keeps its address, and a copy would be
    // gone after this pass.
    out.push_back({row.system, "row " + std::to_string(row.number) + " " + row.system, row.status, &row});
    ownAfter(row.number);
  }
  return out;
}

// The collection's systems must be exactly the built entries of its table, in the table's order;
// a not-yet entry that exists is reported, so that its row gets flipped.
void CheckCollection(const engine::ecs::SystemCollection& collection, const std::vector<Row>& table) {
  SCOPED_TRACE(collection.Name());
  // byName stores pointers into this vector, so it must not grow or be reordered afterwards.
  const std::vector<Entry> expected = Expected(collection.Name(), table);
  std::map<std::string, const Entry*> byName;
  for (const Entry& e : expected) {
    // The name is the key by which a running system finds its entry, so a table can hold each name
    // once. A duplicate ends the check of this collection only; the caller goes on with the next
    // one.
    ASSERT_TRUE(byName.emplace(e.name, &e).second) << e.name << " stands twice in the table";
  }

  std::vector<std::string> actual;
  std::set<std::string> present;
  for (const auto& system : collection.Systems()) {
    const std::string name = system->Name();
    present.insert(name);
    auto it = byName.find(name);
    if (it == byName.end()) {
      ADD_FAILURE() << name << " is no row of the table";
      // The stranger is put into the actual list too, so the final comparison shows where in the
      // order it stands.
      actual.push_back("unknown " + name);
      continue;
    }
    const Entry& entry = *it->second;
    actual.push_back(entry.label);
    // The label has already gone into the actual list while the wanted list leaves this entry out,
    // so the final comparison fails along with this message. The configuration check is skipped
    // until the row is marked built.
    if (entry.status != kBuilt) {
      ADD_FAILURE() << entry.label << " exists but its row says it does not: mark it built";
      continue;
    }
    // The pointer is tested first because entries from kOwnRemovals have no row to read.
    if (entry.row && !entry.row->construction.empty()) {
      // A missing check counts as a failure, so a system cannot become built with configurations
      // that nobody compares.
      auto check = kConstructionChecks.find(name);
      if (check == kConstructionChecks.end())
        ADD_FAILURE() << name << " is built with configurations but has no check here";
      else
        check->second(*system);
    }
  }
  std::vector<std::string> wanted;
  for (const Entry& e : expected) {
    if (e.status != kBuilt) continue;
    wanted.push_back(e.label);
    // Names the missing system directly, which is easier to read than the difference between two
    // long lists.
    if (!present.count(e.name)) ADD_FAILURE() << e.label << " is built but missing";
  }
  // Order is checked only here. If GameInit and PlayerLoadProcessing changed places, both would be
  // known, built and present, and only this comparison would fail. The same goes for a system that
  // was added twice: the set of present names holds it once, but the actual list holds it two
  // times.
  EXPECT_EQ(actual, wanted) << "the collection, against the built rows in the table's order";
}

// The removals a provider registers on the end-of-frame collection, against its table.
void CheckEndFrame(const std::string& provider, const engine::ecs::SystemCollection& endFrame) {
  SCOPED_TRACE(provider);
  std::vector<std::string> actual;
  for (const auto& system : endFrame.Systems()) actual.push_back(system->Name());
  std::vector<std::string> wanted;
  // at() throws for a provider without a table; the caller loops over this same map, so its names
  // are found.
  for (const Removal& r : kEndFrameRemovals.at(provider)) {
    const std::string name = std::string("remove:") + r.signal;
    const bool there = std::find(actual.begin(), actual.end(), name) != actual.end();
    if (r.status == kBuilt) {
      wanted.push_back(name);
      if (!there) ADD_FAILURE() << name << " is built but missing";
    } else if (there) {
      // A not-yet signal asks for its row to be flipped, while a moved one must stay out: marking
      // it built would bring back the second removal that the table warns about.
      ADD_FAILURE() << name << (r.status == kNotYet ? " exists but its row says it does not: mark it built"
                                                    : " is removed elsewhere on purpose, not at the end of the frame");
    }
  }
  // Catches what the loop above cannot: a removal that no row mentions, one registered twice, or a
  // wrong order.
  EXPECT_EQ(actual, wanted) << "the end-of-frame removals, against the built rows in the table's order";
}

// Guards the tables themselves, without a game scene. Deleting a row together with its system
// would otherwise go unnoticed by the later comparison, which only knows the rows that are left.
TEST(SystemOrder, TheTableHoldsEveryRowOnceNumberedInOrder) {
  struct Case {
    const char* name;
    const std::vector<Row>* table;
    int rows;
  };
  for (const Case& c : {Case{"MHGame", &kMHGame, 80}, Case{"ArcadeIdleMechanicSystems", &kArcadeIdleMechanic, 66},
                        Case{"LateArcadeIdleMechanicSystems", &kLateArcadeIdleMechanic, 4}}) {
    SCOPED_TRACE(c.name);
    // Fatal, because the next loop reads c.rows elements by index and would run past the end of a
    // shorter table.
    ASSERT_EQ(static_cast<int>(c.table->size()), c.rows);
    // Index 0 holds number 1, so the check is i + 1; a swapped pair, a gap or a repeated number
    // fails at its place.
    for (int i = 0; i < c.rows; ++i) EXPECT_EQ((*c.table)[i].number, i + 1);
  }
  // CheckCollection has no message of its own for a moved entry: it would advise marking it built.
  for (const OwnRemoval& r : kOwnRemovals) EXPECT_NE(r.status, Status::Moved) << r.signal;
}

TEST(SystemOrder, TheGameSceneBuildsEveryBuiltRowInItsPlaceAndNoOther) {
  testsupport::GameScene game;
  // The runner is used right below, so the test stops here if the scene did not produce one.
  ASSERT_TRUE(game.Run()) << "the game scene's runner was not built";
  for (const auto* top : {game.Runner()->UpdateSystems(), game.Runner()->FixedUpdateSystems(),
                          game.Runner()->LateUpdateSystems()})
    EXPECT_TRUE(top->Initialised()) << top->Name() << ": every system found what it needs";
  struct Case {
    const char* name;
    const std::vector<Row>* table;
  };
  std::vector<Case> cases = {{"MHGame", &kMHGame},
                             {"ArcadeIdleMechanicSystems", &kArcadeIdleMechanic},
                             {"LateArcadeIdleMechanicSystems", &kLateArcadeIdleMechanic}};
  // Each small collection is added under its map key. The bindings are references into a constant
  // global map, so the stored name and table pointers stay valid. A collection with an empty table
  // must still exist in the scene and must hold no system.
  for (const auto& [name, table] : kSmallCollections) cases.push_back({name.c_str(), &table});
  for (const Case& c : cases) {
    const engine::ecs::SystemCollection* collection = game.Find(c.name);
    // Reported without ending the test, so one missing collection does not hide the results of the
    // others.
    if (!collection) {
      ADD_FAILURE() << "the game scene has no collection " << c.name;
      continue;
    }
    CheckCollection(*collection, *c.table);
  }
}

TEST(SystemOrder, EveryProviderRemovesItsBuiltSignalsAtTheEndOfTheFrameInOrder) {
  testsupport::GameScene game;
  ASSERT_TRUE(game.Run());
  for (const auto& [collectionName, removals] : kEndFrameRemovals) {
    // Every provider gets a new world and empty collections. Otherwise endFrame would gather the
    // removals of several providers, and its contents could not be compared with the table of one.
    engine::ecs::World world;
    engine::ecs::SystemCollection main(world, "UpdateSystems");
    engine::ecs::SystemCollection endFrame(world, "UpdateSystemsEndFrame");
    ISystemsProvider* provider = game.ProviderOf(collectionName);
    if (!provider) {
      ADD_FAILURE() << "the game scene has no provider of " << collectionName;
      continue;
    }
    // The call does two things: it returns the provider's own collection and registers the
    // provider's removals on endFrame as it goes. It must therefore come before CheckEndFrame.
    auto own = provider->GetSystems(world, endFrame, main);
    EXPECT_EQ(own->Name(), collectionName);
    CheckEndFrame(collectionName, endFrame);
  }
}

// What each provider puts into the injection maps: the economy's configurations reach every
// provider's systems; the game's own reach its systems only; the late economy injects nothing.
TEST(SystemOrder, TheProvidersInjectTheirConfigurationsWhereTheirReadersAre) {
  testsupport::GameScene game;
  ASSERT_TRUE(game.Run());
  struct Case {
    const char* collection;
    // Systems of the other providers can read what is injected into main, whereas intoOwn reaches
    // the provider's own collection only. Moving an entry from one list to the other changes who
    // can see the configuration.
    std::vector<std::string> intoMain;  // key type and asset path, in injection order
    std::vector<std::string> intoOwn;
  };
  const std::vector<Case> cases = {
      {"ArcadeIdleMechanicSystems",
       {"ResourcesConfig " + kResources, "UpgradesConfig config/upgrades_config.json", "JoystickConfig " + kJoystick},
       {}},
      {"MHGame",
       {},
       {"CampsConfig config/camps_config.json", "GameConfig config/game_config.json",
        "EnemiesConfig config/enemies_config.json", "ShootingConfig config/shooting_config.json"}},
      {"LateArcadeIdleMechanicSystems", {}, {}},
  };
  // Turns each injection into text such as "JoystickConfig config/joystick_config.json", so the
  // key type and the asset are compared together. An injected object that is no asset shows "?" as
  // its path and so matches none of the expected lines.
  auto describe = [](const engine::ecs::InjectMap& map) {
    std::vector<std::string> out;
    for (const auto& record : map.Records()) {
      const auto* asset = dynamic_cast<const engine::content::Asset*>(record.asObject);
      out.push_back(std::string(engine::ShortTypeName(record.key.Name())) + " " + (asset ? asset->Path() : "?"));
    }
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.collection);
    ISystemsProvider* provider = game.ProviderOf(c.collection);
    // Fatal for the whole test, since the provider is used a few lines below.
    ASSERT_NE(provider, nullptr);
    engine::ecs::World world;
    engine::ecs::SystemCollection main(world, "UpdateSystems"), endFrame(world, "UpdateSystemsEndFrame");
    auto own = provider->GetSystems(world, endFrame, main);
    // The lists are compared as wholes, so an extra injection or another order fails as well. For
    // MHGame the empty intoMain list demands that its four configurations stay out of main.
    EXPECT_EQ(describe(main.Injections()), c.intoMain);
    EXPECT_EQ(describe(own->Injections()), c.intoOwn);
  }
}

// The providers read the fields they are given and no others: a leftover field is bad content.
TEST(SystemOrder, AProviderFieldThatIsNoLongerItsFailsAtLoad) {
  struct Case {
    const char* type;
    const char* field;
  };
  // The pairs name fields that the given provider must refuse. _resourcesConfig is tried on two
  // providers, because each type has its own set of accepted fields.
  for (const Case& c : {Case{"MurkholdProvider", "_resourcesConfig"}, Case{"MurkholdProvider", "_wavesConfig"},
                        Case{"LateArcadeIdleMechanicProvider", "joystickConfig"},
                        Case{"ArcadeIdleMechanicProvider", "_resourcesConfig"}}) {
    SCOPED_TRACE(std::string(c.type) + "." + c.field);
    testsupport::TempAssets assets;
    engine::Engine engine{{assets.Root(), 1}};
    // The provider types have to be registered before loading; with an unknown type the load could
    // fail for that reason and say nothing about the field.
    RegisterGameContent(engine.Registry());
    // Writes, for instance, {"type": "MurkholdProvider", "_wavesConfig": null}. The value is null,
    // so no second asset is involved and the field's name is what the load has to reject.
    assets.Write("provider.json", std::string(R"({"type": ")") + c.type + R"(", ")" + c.field + R"(": null})");
    try {
      engine.Assets().Load("provider.json");
      // Reached only if the load accepted the field. The failure is recorded without throwing, so
      // the catch below does not mistake it for the expected error.
      ADD_FAILURE() << "loaded";
    } catch (const std::exception& error) {
      const std::string what = error.what();
      // An exception alone is not enough. The message must name both the file and the field, which
      // also rules out an unrelated load error.
      EXPECT_NE(what.find("provider.json"), std::string::npos) << what;
      EXPECT_NE(what.find(c.field), std::string::npos) << what;
    }
  }
}

// TimedDestructorSystem stands in row 66 of MHGame and in row 5 of ObjectsLifetimeService, so a
// DestroyTag runs down twice as fast as its number suggests. Removing either entry would double
// the time such objects live.
TEST(SystemOrder, ASystemListedTwiceRunsTwicePerFrame) {
  testsupport::GameScene game;
  ASSERT_TRUE(game.Run());
  game.Frames(2);  // the time service now holds a whole frame
  engine::ecs::World& world = *game.Runner()->World();
  engine::ecs::Entity e = world.NewEntity();
  // In sixtieths of a second the tag starts at 3.5 and loses 2 per frame: 1.5 after the first
  // frame, then 0.5 and -0.5 within the second, where the entity goes. With one destructor it
  // would still have 1.5 left after two frames and be alive. The extra half keeps rounding errors
  // away from the zero crossing.
  world.Add<DestroyTag>(e).DestroyTime = 3.5f / 60.f;
  game.Frames(1);  // two destructors: two frames of time counted
  ASSERT_TRUE(world.IsAlive(e));
  // The exact remainder shows that two steps were taken; being alive would also be true after a
  // single one. The tolerance is far smaller than one step of about 0.0167.
  EXPECT_NEAR(world.Get<DestroyTag>(e).DestroyTime, 1.5f / 60.f, 1e-5f);
  game.Frames(1);
  EXPECT_FALSE(world.IsAlive(e));
}

}  // namespace mh::order_test
