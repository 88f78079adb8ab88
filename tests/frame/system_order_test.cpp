// The fixed order of the three big collections. Each row is a system of the game; a row is
// checked once its system exists, so this table holds every later system to its place.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "economy/player/player_joystick_movement.h"
#include "economy/providers/arcade_idle_mechanic_provider.h"
#include "economy/resources/resources_config.h"
#include "economy/save_load/save_load_systems.h"
#include "economy/transfer/transfer_systems.h"
#include "economy/unlocking/unlockables_config.h"
#include "economy/upgrades/upgrades_config.h"
#include "frame/containers/mono_container.h"
#include "frame/lifetime/destroy_tag.h"
#include "frame/order/murkhold_provider.h"
#include "frame/runner/ecs_startup.h"
#include "frame/runner/systems_provider.h"
#include "platform/scene/engine.h"
#include "services/input/joystick_config.h"
#include "support/game_scene.h"

namespace mh::order_test {

struct Row {
  int number;
  const char* system;
  std::vector<const char*> construction;  // the configurations the provider passes it
};

const std::vector<Row> kMHGame = {
    {1, "DebugResourcesGiving", {}},
    {2, "GameInit", {}},
    {3, "PlayerLoadProcessing", {}},
    {4, "PauseToggleProcessing", {}},
    {5, "SafeZoneOpening", {}},
    {6, "SafeZoneIncreasing", {}},
    {7, "SafeZoneEnterExitProcessing", {}},
    {8, "InteractiveZoneInSafeZoneProcessing", {}},
    {9, "FarmsLoadProcessing", {}},
    {10, "FarmSafeZoneTracking", {}},
    {11, "FarmUpgradesProcessing", {}},
    {12, "FarmSpawnCarriers", {}},
    {13, "TurretInteractiveZoneActivationProcessing", {}},
    {14, "TurretsLoadProcessing", {}},
    {15, "TurretLevelUpProcessing", {}},
    {16, "ShootingFindTargetProcessing", {}},
    {17, "RemoveTargeting", {}},
    {18, "ShootTargetUpdateProcessing", {}},
    {19, "ShootStartProcessing", {}},
    {20, "ProjectilesSpawning", {}},
    {21, "ProjectileFlyProcessing", {}},
    {22, "ProjectileHitProcessing", {}},
    {23, "LoadMineables", {}},
    {24, "MiningTimersProcessing", {}},
    {25, "FindClosestMineableResource", {}},
    {26, "CanselMiningTargetProcessing", {}},
    {27, "MiningProcessing", {}},
    {28, "UpdateMineable", {}},
    {29, "MineablesRespawning", {}},
    {30, "CollectResourceFromGround", {}},
    {31, "CarrierFindClosestMineable", {}},
    {32, "GateDamageProcessing", {}},
    {33, "GateHealthUpdating", {}},
    {34, "HealthChangeProcessing", {}},
    {35, "HealthRestoreLockProcessing", {}},
    {36, "HealthTimeRestoring", {}},
    {37, "GateHealthChangedTracking", {}},
    {38, "EnemyDestroyProcessing", {}},
    {39, "WaveTimesProcessing", {}},
    {40, "EnemySpawnProcessing", {}},
    {41, "SubWavesProcessing", {}},
    {42, "WaveUpdateProcessing", {}},
    {43, "WavesCompleteTracking", {}},
    {44, "EnemiesSafeZoneEnterExitProcessing", {}},
    {45, "EnemiesMovingProcessing", {}},
    {46, "TimeMaterialChangeProcessing", {}},
    {47, "GiveRewardsProcessing", {}},
    {48, "PlayerSafeZoneProcessing", {}},
    {49, "PlayerSpeedChangeProcessing", {}},
    {50, "PlayerRespawnProcessing", {}},
    {51, "PlayerDamageUpdating", {}},
    {52, "QuestTargetsUIShownProcessing", {}},
    {53, "LoadLastQuest", {}},
    {54, "CheckQuestCompletion", {}},
    {55, "ShowNextQuest", {}},
    {56, "QuestArrowPositioning", {}},
    {57, "QuestTimersProcessing", {}},
    {58, "PlayerUpgradedTracking", {}},
    {59, "TalvaroAnalyticsEventDispatcher", {}},
    {60, "StateCleanupSystem", {}},
    {61, "OnRestartRoundEnter", {}},
    {62, "OnNextLevelEnter", {}},
    {63, "OnGamePlayStateEnter", {}},
    {64, "OnRoundCompletedEnter", {}},
    {65, "OnRoundFailedEnter", {}},
    {66, "TimedDestructorSystem", {}},
    {67, "PlayerMoveAnimating", {}},
    {68, "CarriersMoveAnimating", {}},
    {69, "CameraSwitchTimersProcessing", {}},
    {70, "QueueCameraSwitching", {}},
    {71, "TemporarilySwitchCamera", {}},
    {72, "ShowParticle", {}},
    {73, "WavePanelUIUpdating", {}},
    {74, "TurretsUIUpdating", {}},
    {75, "GatePointerTracking", {}},
    {76, "FarmUIUpdating", {}},
    {77, "PlayerInventoryUIUpdating", {}},
    {78, "ShowHideUIInRadiusProcessing", {}},
    {79, "UpdateUpgradeButtonViews", {}},
    {80, "GameSaveProcessing", {}},
    {81, "remove:QuestUITargetShownSignal", {}},
    {82, "remove:TogglePauseSignal", {}},
};

const std::vector<Row> kArcadeIdleMechanic = {
    {1, "PlayerJoystickMovement", {"JoystickConfig"}},
    {2, "LoadAndInitIdleGame", {"UnlockablesConfig", "UpgradesConfig", "ResourcesConfig"}},
    {3, "LoadInventories", {}},
    {4, "RespawnLoadedResourcesInInventories", {"ResourcesConfig"}},
    {5, "FirstStartGiveResources", {"ResourcesConfig"}},
    {6, "ZoneInteraction", {}},
    {7, "StartInteraction", {}},
    {8, "SelfInteractionStarter", {}},
    {9, "CheckInteractionStartConditions", {}},
    {10, "EndInteraction", {}},
    {11, "InteractionTimerProcessing", {}},
    {12, "LockInactiveZones", {}},
    {13, "SpendMoneyForUnlock", {}},
    {14, "SpawnResourcesFromActivatedSource", {}},
    {15, "PutResourcesToActivatedResourceStorage", {}},
    {16, "TakeResourcesFromActivatedStorage", {}},
    {17, "TransferResource", {"ResourcesConfig"}},
    {18, "SpawnResourceAndSendToDestination", {"ResourcesConfig"}},
    {19, "SendResourceToInventory", {}},
    {20, "AnimateFlight", {"ResourcesConfig"}},
    {21, "FinishFlight", {"ResourcesConfig"}},
    {22, "SnapResourceToDestination", {}},
    {23, "CollectResource", {"ResourcesConfig"}},
    {24, "UpdateStorageVisualizationOnResourceLoss", {}},
    {25, "UpdateResourcesViews", {}},
    {26, "SaveResources", {"ResourcesConfig"}},
    {27, "CheckUpgradesStoreOpenInteraction", {}},
    {28, "OpenUpgradesStore", {}},
    {29, "CheckUpgradesStoreClose", {}},
    {30, "CloseUpgradesStore", {}},
    {31, "MakeUpgrades", {}},
    {32, "UpdateSpeedOfUpgradedCarrier", {}},
    {33, "SpawnCooldownProcessing", {}},
    {34, "ClientOrderAvailabilityTracker", {"ClientsConfig"}},
    {35, "ClientOrderScheduler", {}},
    {36, "ClientTryToFindGatherTargetRepeatedly", {}},
    {37, "ClientRetargetWhenOtherStorageBecomeAvailable", {}},
    {38, "ClientRetargetCooldownProcessing", {}},
    {39, "ClientOrderGatherStepScheduler", {"ClientsConfig"}},
    {40, "ClientOrderCheckGatherStepCompletion", {}},
    {41, "ClientOrderRewardStepScheduler", {"ClientsConfig"}},
    {42, "ClientOrderCheckRewardStepCompletion", {}},
    {43, "CheckOrderCompletion", {"ClientsConfig"}},
    {44, "SetClientTargetsPostOrder", {}},
    {45, "CheckIfCashierOnPlace", {"ClientsConfig"}},
    {46, "PayToCashier", {"ClientsConfig"}},
    {47, "UpdateOrderGatheringStepRemainingCounters", {}},
    {48, "DestroyClientsAtExit", {}},
    {49, "CarrierScheduleGarbageDumping", {}},
    {50, "CarrierScheduleResourceGathering", {"ResourcesConfig"}},
    {51, "CarrierScheduleResourceStoring", {}},
    {52, "CarrierForgetLockedTarget", {}},
    {53, "CarrierTryToFindTargetRepeatedly", {}},
    {54, "CarrierTargetedGatheringStorageBecameEmpty", {}},
    {55, "CarrierTargetedStoringStorageBecameFull", {}},
    {56, "CarrierFinishGatherStep", {}},
    {57, "CarrierFinishStoringStep", {}},
    {58, "CarrierFinishGarbageDumpingStep", {}},
    {59, "CarrierSearchForStoringTarget", {}},
    {60, "CarrierSearchForGarbageDumpingTarget", {}},
    {61, "SetMovementTarget", {}},
    {62, "MoveClientToTarget", {"ClientsConfig"}},
    {63, "MoveCarrierToTarget", {}},
    {64, "SpawnClient", {"ClientsConfig"}},
    {65, "SpawnCarriers", {}},
    {66, "SaveIdleGame", {}},
};

const std::vector<Row> kLateArcadeIdleMechanic = {
    {1, "ToggleJoystickProcessing", {}},
    {2, "SetMovementTarget", {}},
    {3, "SaveResources", {"ResourcesConfig"}},
    {4, "SaveIdleGame", {}},
};

// The signals each provider removes at the end of its top-level collection, in registration order.
const std::map<std::string, std::vector<const char*>> kEndFrameRemovals = {
    {"MHGame",
     {"StateEnter",
      "UpdateMineableSignal",
      "MineEventSignal",
      "HealthChangedSignal",
      "ChangeHealthSignal",
      "WaveUpdatedSignal",
      "WaveStartedSignal",
      "EnemySpawnedSignal",
      "ShootSignal",
      "ShootEventSignal",
      "TargetUpdatedSignal",
      "HitDataSignal",
      "SaveGameSignal",
      "GiveRewardsSignal",
      "PlayerLightUpdatedSignal",
      "ChangePlayerSpeedSignal",
      "FarmUpgradedSignal",
      "UpgradeFarmSignal",
      "IncreasedSafeZoneSignal",
      "InSafeZoneUpdatedSignal",
      "BuildingUpgradedSignal",
      "ShowNextQuestSignal",
      "GiveDebugResourcesSignal",
      "ShowParticleSignal"}},
    {"ArcadeIdleMechanicSystems",
     {"ToggleJoystickSignal",
      "TriggerExit",
      "StartInteractionSignal",
      "EndInteractionSignal",
      "ActivateZoneSignal",
      "ZoneConditionsNotMetSignal",
      "UnlockedSignal",
      "CollectResourceSignal",
      "CollectedResourceSignal",
      "LostResourceSignal",
      "InventoryUpdateSignal",
      "FinishedResourceCollectionSignal",
      "TransferResourceSignal",
      "ResourceGatherStepCompletedSignal",
      "ResourceRewardStepCompletedSignal",
      "ClientSearchForGatherTargetSignal",
      "CarrierSearchForGatherTargetSignal",
      "CarrierSearchForStorageTargetSignal",
      "CarrierSearchForGarbageDumpingTargetSignal",
      "MakeUpgradeSignal",
      "UpgradeCompletedSignal",
      "OpenedShopSignal",
      "ClosedShopSignal"}},
    {"LateArcadeIdleMechanicSystems", {}},
    {"UICore", {"UIUpdate"}},
    {"currency", {"CurrencyChangedSignal"}},
    {"VibroService", {"VibroSignal"}},
    {"CameraSwitcher", {"CameraSwitchSignal"}},
    {"UserInput", {"PointerDown", "PointerClick", "PointerUp"}},
    {"UPhysics", {"Collidied", "Triggered"}},
};

// How a system with construction arguments shows them; every such system that exists needs one.
using ConstructionCheck = std::function<void(const engine::ecs::System&)>;
// The configuration a system was built with must be the provider's asset of that file.
template <class S, class Config>
ConstructionCheck BuiltWith(const Config& (S::*get)() const, std::string path) {
  return [get, path](const engine::ecs::System& system) {
    const auto* typed = dynamic_cast<const S*>(&system);
    ASSERT_NE(typed, nullptr) << system.Name();
    EXPECT_EQ((typed->*get)().Path(), path) << system.Name();
  };
}
ConstructionCheck All(std::vector<ConstructionCheck> checks) {
  return [checks](const engine::ecs::System& system) {
    for (const auto& check : checks) check(system);
  };
}

const std::map<std::string, ConstructionCheck> kConstructionChecks = {
    {"LoadAndInitIdleGame",
     All({BuiltWith(&LoadAndInitIdleGame::GetUnlockablesConfig, "config/unlockables_config.json"),
          BuiltWith(&LoadAndInitIdleGame::GetUpgradesConfig, "config/upgrades_config.json"),
          BuiltWith(&LoadAndInitIdleGame::GetResourcesConfig, "config/resources_config.json")})},
    {"RespawnLoadedResourcesInInventories",
     BuiltWith(&RespawnLoadedResourcesInInventories::GetResourcesConfig, "config/resources_config.json")},
    {"FirstStartGiveResources",
     BuiltWith(&FirstStartGiveResources::GetResourcesConfig, "config/resources_config.json")},
    {"SaveResources", BuiltWith(&SaveResources::GetResourcesConfig, "config/resources_config.json")},
    {"TransferResource", BuiltWith(&TransferResource::Config, "config/resources_config.json")},
    {"SpawnResourceAndSendToDestination",
     BuiltWith(&SpawnResourceAndSendToDestination::Config, "config/resources_config.json")},
    {"AnimateFlight", BuiltWith(&AnimateFlight::Config, "config/resources_config.json")},
    {"FinishFlight", BuiltWith(&FinishFlight::Config, "config/resources_config.json")},
    {"CollectResource", BuiltWith(&CollectResource::Config, "config/resources_config.json")},
    {"PlayerJoystickMovement", BuiltWith(&PlayerJoystickMovement::Config, "config/joystick_config.json")},
};

// The existing systems of `collection`, checked against the table: each is a row, they stand in the
// table's order, and those built with configurations show them. Returns how many rows exist.
int CheckOrder(const engine::ecs::SystemCollection& collection, const std::vector<Row>& table) {
  std::map<std::string, const Row*> byName;
  for (const Row& row : table) byName[row.system] = &row;
  int previous = 0;
  int found = 0;
  for (const auto& system : collection.Systems()) {
    std::string name = system->Name();
    if (name == "remove:SetMovementTargetSignal") continue;  // right after each SetMovementTarget
    auto it = byName.find(name);
    if (it == byName.end()) {
      ADD_FAILURE() << collection.Name() << ": " << name << " is no row of the table";
      continue;
    }
    const Row& row = *it->second;
    EXPECT_GT(row.number, previous) << collection.Name() << ": " << name << " (row " << row.number
                                    << ") stands after row " << previous;
    previous = row.number;
    ++found;
    if (!row.construction.empty()) {
      auto check = kConstructionChecks.find(name);
      if (check == kConstructionChecks.end())
        ADD_FAILURE() << name << " is built with configurations but has no check here";
      else
        check->second(*system);
    }
  }
  return found;
}

// The removals the provider registered on `endFrame`, against its table.
void CheckRemovals(const std::string& provider, const engine::ecs::SystemCollection& endFrame) {
  const auto& expected = kEndFrameRemovals.at(provider);
  std::size_t next = 0;
  for (const auto& system : endFrame.Systems()) {
    std::string name = system->Name();
    ASSERT_EQ(name.rfind("remove:", 0), 0u) << provider << " put a system on the end-of-frame collection: " << name;
    std::string type = name.substr(7);
    while (next < expected.size() && type != expected[next]) ++next;
    ASSERT_LT(next, expected.size()) << provider << ": removal of " << type << " is out of order or unknown";
    ++next;
  }
}

TEST(SystemOrder, TheGameSceneBuildsEveryExistingSystemAtItsRow) {
  testsupport::GameScene game;
  ASSERT_TRUE(game.Run()) << "the game scene's runner was not built";
  const engine::ecs::SystemCollection* mh = game.Find("MHGame");
  const engine::ecs::SystemCollection* ai = game.Find("ArcadeIdleMechanicSystems");
  const engine::ecs::SystemCollection* late = game.Find("LateArcadeIdleMechanicSystems");
  ASSERT_NE(mh, nullptr);
  ASSERT_NE(ai, nullptr);
  ASSERT_NE(late, nullptr);
  EXPECT_GE(CheckOrder(*mh, kMHGame), 1);
  EXPECT_GE(CheckOrder(*ai, kArcadeIdleMechanic), 1);
  EXPECT_GE(CheckOrder(*late, kLateArcadeIdleMechanic), 1);
}

TEST(SystemOrder, EveryProviderRemovesOnlyItsSignalsInItsOrder) {
  testsupport::GameScene game;
  ASSERT_TRUE(game.Run());
  for (const auto& [collectionName, removals] : kEndFrameRemovals) {
    SCOPED_TRACE(collectionName);
    engine::ecs::World world;
    engine::ecs::SystemCollection main(world, "UpdateSystems");
    engine::ecs::SystemCollection endFrame(world, "UpdateSystemsEndFrame");
    ISystemsProvider* provider = game.ProviderOf(collectionName);
    if (!provider) {
      ADD_FAILURE() << "the game scene has no provider of " << collectionName;
      continue;
    }
    auto own = provider->GetSystems(world, endFrame, main);
    EXPECT_EQ(own->Name(), collectionName);
    CheckRemovals(collectionName, endFrame);
  }
}

TEST(SystemOrder, EveryProviderOfTheGameSceneBuildsItsNamedCollection) {
  testsupport::GameScene game;
  ASSERT_TRUE(game.Run());
  for (const char* name :
       {"RoutineRunner", "Services", "UserInput", "JoystickSystems", "ViewHub", "ArcadeIdleMechanicSystems", "MHGame",
        "LevelSpawner", "UICore", "VibroService", "CameraSwitcher", "CameraUtils", "ObjectsLifetimeService", "UPhysics",
        "LateArcadeIdleMechanicSystems"})
    EXPECT_NE(game.Find(name), nullptr) << name;
}

TEST(SystemOrder, ASystemListedTwiceRunsTwicePerFrame) {
  testsupport::GameScene game;
  ASSERT_TRUE(game.Run());
  game.Frames(2);  // the time service now holds a whole frame
  engine::ecs::World& world = *game.Runner()->World();
  engine::ecs::Entity e = world.NewEntity();
  world.Add<DestroyTag>(e).DestroyTime = 3.5f / 60.f;
  game.Frames(1);  // two destructors: two frames of time counted
  ASSERT_TRUE(world.IsAlive(e));
  EXPECT_NEAR(world.Get<DestroyTag>(e).DestroyTime, 1.5f / 60.f, 1e-5f);
  game.Frames(1);
  EXPECT_FALSE(world.IsAlive(e));
}

}  // namespace mh::order_test
