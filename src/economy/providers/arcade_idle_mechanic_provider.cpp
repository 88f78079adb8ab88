/*
 * Builds the two ordered system lists that run the economy each frame, an economy collection and a
 * late one, from configurations named in content. Systems pass work on through signal components,
 * so the order of the Add calls decides which system sees a signal in the frame it is raised. The
 * economy provider also injects shared configurations into the top-level collection and puts the
 * removal of the frame's signals into the end-frame collection. The late provider depends on both,
 * and repeats the movement target and save systems for requests raised after the economy's own
 * have run.
 */
#include "economy/providers/arcade_idle_mechanic_provider.h"

#include <stdexcept>

#include "economy/physics/trigger_exit.h"
#include "platform/content/field_reader.h"
#include "economy/resources/inventory.h"
#include "economy/resources/resources_config.h"
#include "economy/save_load/save_load_systems.h"
#include "economy/storages/activated_storage_systems.h"
#include "economy/paying/spend_money_for_unlock.h"
#include "economy/unlocking/unlockables_config.h"
#include "economy/upgrades/upgrade_completed_signal.h"
#include "economy/upgrades/upgrade_components.h"
#include "economy/paying/upgrade_store_systems.h"
#include "economy/upgrades/upgrades_config.h"
#include "economy/transfer/transfer_components.h"
#include "economy/transfer/transfer_systems.h"
#include "economy/player/player_joystick_movement.h"
#include "economy/player/toggle_joystick_processing.h"
#include "economy/player/toggle_joystick_signal.h"
#include "npc/carriers/carrier_components.h"
#include "npc/carriers/carrier_systems.h"
#include "npc/navigation/navigation_components.h"
#include "npc/navigation/set_movement_target.h"
#include "services/input/joystick_config.h"
#include "economy/zones/zone_components.h"
#include "economy/zones/zone_systems.h"

namespace mh {

void ArcadeIdleMechanicProvider::ReadFields(engine::content::FieldReader& reader) {
  reader.Reference("resourcesConfig", resourcesConfig);
  reader.Reference("unlockablesConfig", unlockablesConfig);
  reader.Reference("upgradesConfig", upgradesConfig);
  reader.Reference("joystickConfig", joystickConfig);
}

void LateArcadeIdleMechanicProvider::ReadFields(engine::content::FieldReader& reader) {
  reader.Reference("resourcesConfig", resourcesConfig);
}

// The caller owns the returned collection, while mainSystems and endFrame are changed in place and
// keep what is added here.
std::unique_ptr<engine::ecs::SystemCollection> ArcadeIdleMechanicProvider::GetSystems(
    engine::ecs::World& world, engine::ecs::SystemCollection& endFrame, engine::ecs::SystemCollection& mainSystems) {
  auto systems = std::make_unique<engine::ecs::SystemCollection>(world, kCollectionName);
  // Checked before the first injection, so a throw leaves mainSystems and endFrame untouched, and
  // the dereferences below never meet an unset reference.
  if (!resourcesConfig || !unlockablesConfig || !upgradesConfig || !joystickConfig)
    throw std::runtime_error(Path() + ": resourcesConfig, unlockablesConfig, upgradesConfig and joystickConfig must be set");
  // Seen by every provider's systems of this top-level collection: the game's rules read the
  // resources, the late collection's joystick switch writes the shared joystick configuration.
  mainSystems.Inject<ResourcesConfig>(resourcesConfig.Get());
  mainSystems.Inject<UpgradesConfig>(upgradesConfig.Get());
  // The same object goes to PlayerJoystickMovement by constructor and to ToggleJoystickProcessing
  // by injection; with two objects the switch would have no effect on the movement.
  mainSystems.Inject<JoystickConfig>(joystickConfig.Get());
  // Keeps a pointer to the configuration, which must therefore outlive the collection. It runs
  // before the late switch, so a request raised in frame 10 ahead of the late collection is copied
  // in frame 10 and first changes the movement in frame 11.
  systems->Add<PlayerJoystickMovement>(*joystickConfig);  // 1
  // The unlockables configuration is handed over here only; it is not injected, so another system
  // that needs it must get it through its constructor.
  systems->Add<LoadAndInitIdleGame>(*unlockablesConfig, *upgradesConfig, *resourcesConfig);  // 2
  systems->Add<LoadInventories>();                                                           // 3
  systems->Add<RespawnLoadedResourcesInInventories>(*resourcesConfig);                       // 4
  systems->Add<FirstStartGiveResources>(*resourcesConfig);                                   // 5
  // The place in the list matters for signals that endFrame deletes: a system moved above the one
  // that raises its signal misses it for good, as it is gone before the next frame.
  systems->Add<ZoneInteraction>();                  // 6
  systems->Add<StartInteraction>();                 // 7
  systems->Add<SelfInteractionStarter>();           // 8
  systems->Add<CheckInteractionStartConditions>();  // 9
  systems->Add<EndInteraction>();                   // 10
  systems->Add<InteractionTimerProcessing>();       // 11
  systems->Add<LockInactiveZones>();                // 12
  systems->Add<SpendMoneyForUnlock>();              // 13
  systems->Add<SpawnResourcesFromActivatedSource>();       // 14
  systems->Add<PutResourcesToActivatedResourceStorage>();  // 15
  systems->Add<TakeResourcesFromActivatedStorage>();       // 16
  const ResourcesConfig& resources = *resourcesConfig;
  systems->Add<TransferResource>(resources);                    // 17
  systems->Add<SpawnResourceAndSendToDestination>(resources);   // 18
  systems->Add<SendResourceToInventory>();                      // 19
  systems->Add<AnimateFlight>(resources);                       // 20
  systems->Add<FinishFlight>(resources);                        // 21
  systems->Add<SnapResourceToDestination>();                    // 22
  systems->Add<CollectResource>(resources);                     // 23
  systems->Add<UpdateStorageVisualizationOnResourceLoss>();     // 24
  systems->Add<UpdateResourcesViews>();                         // 25
  systems->Add<SaveResources>(resources);                       // 26
  systems->Add<CheckUpgradesStoreOpenInteraction>();            // 27
  systems->Add<OpenUpgradesStore>();                            // 28
  systems->Add<CheckUpgradesStoreClose>();                      // 29
  systems->Add<CloseUpgradesStore>();                           // 30
  systems->Add<MakeUpgrades>();                                 // 31
  systems->Add<UpdateSpeedOfUpgradedCarrier>();                 // 32
  systems->Add<CarrierScheduleGarbageDumping>();                // 49
  systems->Add<CarrierScheduleResourceGathering>(resources);    // 50
  systems->Add<CarrierScheduleResourceStoring>();               // 51
  systems->Add<CarrierForgetLockedTarget>();                    // 52
  systems->Add<CarrierTryToFindTargetRepeatedly>();             // 53
  systems->Add<CarrierTargetedGatheringStorageBecameEmpty>();   // 54
  systems->Add<CarrierTargetedStoringStorageBecameFull>();      // 55
  systems->Add<CarrierFinishGatherStep>();                      // 56
  systems->Add<CarrierFinishStoringStep>();                     // 57
  systems->Add<CarrierFinishGarbageDumpingStep>();              // 58
  systems->Add<CarrierSearchForStoringTarget>();                // 59
  systems->Add<CarrierSearchForGarbageDumpingTarget>();         // 60
  systems->Add<SetMovementTarget>();                            // 61
  // Each movement request is applied once: the late collection's SetMovementTarget, which runs later
  // in the same frame, must not apply it a second time (that would count a target's clients twice).
  systems->DelHere<SetMovementTargetSignal>();
  systems->Add<MoveCarrierToTarget>();  // 63
  systems->Add<SpawnCarriers>();        // 65
  // Stands last so that save requests from the systems above are written in the same frame.
  systems->Add<SaveIdleGame>();  // 66
  // The request has to last until the late collection has read it; deleted within this collection,
  // it would be lost to ToggleJoystickProcessing when raised earlier in the frame.
  endFrame.DelHere<ToggleJoystickSignal>();
  endFrame.DelHere<TriggerExit>();
  endFrame.DelHere<StartInteractionSignal>()
      .DelHere<EndInteractionSignal>()
      .DelHere<ActivateZoneSignal>()
      .DelHere<ZoneConditionsNotMetSignal>()
      .DelHere<UnlockedSignal>();
  // InventoryComponent::AddResource appends to the lists in the collected and lost signals, so
  // without this removal a later frame would report the earlier changes again.
  endFrame.DelHere<CollectedResourceSignal>()
      .DelHere<LostResourceSignal>()
      .DelHere<InventoryUpdateSignal>()
      .DelHere<TransferResourceSignal>();
  endFrame.DelHere<CarrierSearchForGatherTargetSignal>()
      .DelHere<CarrierSearchForStorageTargetSignal>()
      .DelHere<CarrierSearchForGarbageDumpingTargetSignal>();
  endFrame.DelHere<MakeUpgradeSignal>()
      .DelHere<UpgradeCompletedSignal>()
      .DelHere<OpenedShopSignal>()
      .DelHere<ClosedShopSignal>();
  return systems;
}

// Leaves both passed collections alone: the joystick configuration and the end-frame removals come
// from the economy provider, so this collection relies on that one being present.
std::unique_ptr<engine::ecs::SystemCollection> LateArcadeIdleMechanicProvider::GetSystems(
    engine::ecs::World& world, engine::ecs::SystemCollection&, engine::ecs::SystemCollection&) {
  auto systems = std::make_unique<engine::ecs::SystemCollection>(world, kCollectionName);
  if (!resourcesConfig) throw std::runtime_error(Path() + ": resourcesConfig must be set");
  systems->Add<ToggleJoystickProcessing>();       // 1: the JoystickConfig of the economy's injection
  systems->Add<SetMovementTarget>();              // 2
  systems->DelHere<SetMovementTargetSignal>();    // applied once, here or in the economy's collection
  systems->Add<SaveResources>(*resourcesConfig);  // 3
  // Writes the saves requested after the economy's SaveIdleGame in this frame instead of leaving
  // them to the next.
  systems->Add<SaveIdleGame>();                   // 4
  return systems;
}

}  // namespace mh
