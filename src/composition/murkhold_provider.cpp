/*
 * Builds the game's own collection of systems from four configuration assets. The references are
 * read from content first; GetSystems then checks them, injects them into a new collection, binds
 * the saved progress in the application container and adds the systems in a fixed order. Signals
 * that those systems exchange are not deleted in that collection but in the caller's end-of-frame
 * one, so they last for the rest of the frame in which they were made.
 */
#include "composition/murkhold_provider.h"

#include <stdexcept>

#include "defence/camp/camp_components.h"
#include "defence/camp/camp_systems.h"
#include "defence/combat/shooting_systems.h"
#include "defence/config/camps_config.h"
#include "defence/config/game_config.h"
#include "defence/enemies/enemies_config.h"
#include "defence/enemies/enemy_components.h"
#include "defence/enemies/enemy_systems.h"
#include "defence/shooting/shooting_components.h"
#include "defence/shooting/shooting_config.h"
#include "defence/turrets/turret_systems.h"
#include "defence/waves/wave_components.h"
#include "defence/waves/wave_systems.h"
#include "defence/health/health_systems.h"
#include "defence/materials/material_changing_systems.h"
#include "defence/mining/mining_components.h"
#include "defence/mining/mining_systems.h"
#include "screens/hud/player_resources_ui.h"
#include "defence/player/player_components.h"
#include "defence/player/player_load_processing.h"
#include "defence/player/player_systems.h"
#include "defence/progress/game_save_processing.h"
#include "defence/progress/player_progress.h"
#include "defence/upgrades/update_upgrade_button_views.h"
#include "frame/containers/mono_container.h"
#include "frame/lifetime/timed_destruction_systems.h"
#include "frame/states/game_states.h"
#include "guidance/farms/farm_components.h"
#include "guidance/farms/farm_systems.h"
#include "composition/state_systems.h"
#include "platform/content/field_reader.h"

namespace mh {

// Only reads the references. A missing one is not judged here but in GetSystems, when the systems
// are built.
void MurkholdProvider::ReadFields(engine::content::FieldReader& reader) {
  reader.Reference("_gameConfig", _gameConfig);
  reader.Reference("_campsConfig", _campsConfig);
  reader.Reference("_enemiesConfig", _enemiesConfig);
  reader.Reference("_shootingConfig", _shootingConfig);
}

// The caller owns the returned collection, while endFrame is borrowed and extended in place. The
// last collection is left unnamed because nothing is added to it here.
std::unique_ptr<engine::ecs::SystemCollection> MurkholdProvider::GetSystems(engine::ecs::World& world,
                                                                            engine::ecs::SystemCollection& endFrame,
                                                                            engine::ecs::SystemCollection&) {
  auto systems = std::make_unique<engine::ecs::SystemCollection>(world, kCollectionName);
  // Without an application container the result is an empty collection, not null: no configuration
  // is injected, no system is added and endFrame stays as it was.
  if (!EnsureAppContainer()) return systems;
  // Must come before the progress record is made, which dereferences _campsConfig. The message
  // opens with this asset's path and lists all four fields, whichever of them is unset. Throwing
  // here leaves endFrame untouched.
  if (!_gameConfig || !_campsConfig || !_enemiesConfig || !_shootingConfig)
    throw std::runtime_error(Path() + ": _gameConfig, _campsConfig, _enemiesConfig and _shootingConfig must be set");
  // The game's configurations, seen by its own systems only. Its systems take ResourcesConfig
  // from the economy provider's injection into the top-level collection.
  systems->Inject<CampsConfig>(_campsConfig.Get());
  systems->Inject<GameConfig>(_gameConfig.Get());
  // The snapshot looks this configuration up by its type in the collections nested in the update
  // systems, and takes the number of waves from it. Without this injection it would report a count
  // of 0.
  systems->Inject<EnemiesConfig>(_enemiesConfig.Get());
  systems->Inject<ShootingConfig>(_shootingConfig.Get());
  // The progress record is read anew for every build, so a new game scene sees what was saved.
  AppContainer::Instance()->Bind(std::make_shared<PlayerProgress>(*_campsConfig));
  // Rows of the game's order; each system stands at its row as its part of the game lands.
  systems->Add<GameInit>();               // 2
  // The trailing number is the system's row in the game's order, not a count, so it jumps where no
  // system is added here, as from 3 to 5 or from 51 to 60. The order of the calls is what takes
  // effect: moving a line changes which systems can see its results in the same frame.
  systems->Add<PlayerLoadProcessing>();  // 3
  systems->Add<SafeZoneOpening>();                      // 5
  systems->Add<SafeZoneIncreasing>();                   // 6
  systems->Add<SafeZoneEnterExitProcessing>();          // 7
  systems->Add<InteractiveZoneInSafeZoneProcessing>();  // 8
  systems->Add<FarmsLoadProcessing>();                  // 9
  systems->Add<FarmSafeZoneTracking>();                 // 10
  systems->Add<FarmUpgradesProcessing>();               // 11
  systems->Add<FarmSpawnCarriers>();                    // 12
  systems->Add<TurretInteractiveZoneActivationProcessing>();  // 13
  systems->Add<TurretsLoadProcessing>();                      // 14
  systems->Add<TurretLevelUpProcessing>();                    // 15
  systems->Add<ShootingFindTargetProcessing>();  // 16
  systems->Add<RemoveTargeting>();               // 17
  systems->Add<ShootTargetUpdateProcessing>();   // 18
  systems->Add<ShootStartProcessing>();          // 19
  systems->Add<ProjectilesSpawning>();           // 20
  systems->Add<ProjectileFlyProcessing>();       // 21
  systems->Add<ProjectileHitProcessing>();       // 22
  systems->Add<LoadMineables>();                 // 23
  systems->Add<MiningTimersProcessing>();        // 24
  systems->Add<FindClosestMineableResource>();   // 25
  systems->Add<CanselMiningTargetProcessing>();  // 26
  systems->Add<MiningProcessing>();              // 27
  systems->Add<UpdateMineable>();                // 28
  systems->Add<MineablesRespawning>();           // 29
  systems->Add<CollectResourceFromGround>();     // 30
  systems->Add<CarrierFindClosestMineable>();    // 31
  // ChangeHealthSignal and HealthChangedSignal both last until the end of the frame, so a signal
  // made in an early row of this health group can still be handled by a later one in the same
  // frame.
  systems->Add<GateDamageProcessing>();         // 32
  systems->Add<GateHealthUpdating>();           // 33
  systems->Add<HealthChangeProcessing>();       // 34
  systems->Add<HealthRestoreLockProcessing>();  // 35
  systems->Add<HealthTimeRestoring>();          // 36
  systems->Add<GateHealthChangedTracking>();    // 37
  systems->Add<EnemyDestroyProcessing>();              // 38
  systems->Add<WaveTimesProcessing>();                 // 39
  systems->Add<EnemySpawnProcessing>();                // 40
  systems->Add<SubWavesProcessing>();                  // 41
  systems->Add<WaveUpdateProcessing>();                // 42
  systems->Add<WavesCompleteTracking>();               // 43
  systems->Add<EnemiesSafeZoneEnterExitProcessing>();  // 44
  systems->Add<EnemiesMovingProcessing>();             // 45
  systems->Add<MaterialChanging::TimeMaterialChangeProcessing>();  // 46
  systems->Add<GiveRewardsProcessing>();        // 47
  systems->Add<PlayerSafeZoneProcessing>();     // 48
  systems->Add<PlayerSpeedChangeProcessing>();  // 49
  systems->Add<PlayerRespawnProcessing>();      // 50
  systems->Add<PlayerDamageUpdating>();         // 51
  // The cleanup stands ahead of the five enter systems, one for each state the snapshot can name.
  // They come after the gameplay rows, so a StateEnter made up there can still be met here before
  // the frame's end deletes it.
  systems->Add<StateCleanupSystem>();     // 60
  systems->Add<OnRestartRoundEnter>();    // 61
  systems->Add<OnNextLevelEnter>();       // 62
  systems->Add<OnGamePlayStateEnter>();   // 63
  systems->Add<OnRoundCompletedEnter>();  // 64
  systems->Add<OnRoundFailedEnter>();     // 65
  systems->Add<TimedDestructorSystem>();  // 66
  systems->Add<PlayerMoveAnimating>();    // 67
  systems->Add<CarriersMoveAnimating>();  // 68
  // The interface rows follow the gameplay rows, so they can show values changed earlier in the
  // same frame.
  systems->Add<WavePanelUIUpdating>();        // 73
  systems->Add<TurretsUIUpdating>();          // 74
  systems->Add<GatePointerTracking>();        // 75
  systems->Add<FarmUIUpdating>();             // 76
  systems->Add<PlayerInventoryUIUpdating>();  // 77
  systems->Add<UpdateUpgradeButtonViews>();   // 79
  // Stays last, so the changes made by the rows above are already in place when it runs.
  systems->Add<GameSaveProcessing>();         // 80

  // A signal is visible from the row that makes it to the end of the frame. One made in row 40,
  // for example, can be read by rows 41 to 80, but is gone before rows 2 to 39 run again. A new
  // signal type needs its own DelHere, or its old instances would be met again in the next frame.
  endFrame.DelHere<StateEnter>();
  // DelHere hands back a collection, which lets related signals be chained on one line.
  endFrame.DelHere<UpdateMineableSignal>().DelHere<MineEventSignal>();
  endFrame.DelHere<HealthChangedSignal>();
  endFrame.DelHere<ChangeHealthSignal>();
  endFrame.DelHere<WaveUpdatedSignal>().DelHere<WaveStartedSignal>().DelHere<EnemySpawnedSignal>();
  endFrame.DelHere<ShootSignal>().DelHere<ShootEventSignal>().DelHere<TargetUpdatedSignal>().DelHere<HitDataSignal>();
  endFrame.DelHere<SaveGameSignal>();
  endFrame.DelHere<GiveRewardsSignal>().DelHere<PlayerLightUpdatedSignal>().DelHere<ChangePlayerSpeedSignal>();
  endFrame.DelHere<FarmUpgradedSignal>().DelHere<UpgradeFarmSignal>();
  endFrame.DelHere<IncreasedSafeZoneSignal>().DelHere<InSafeZoneUpdatedSignal>().DelHere<BuildingUpgradedSignal>();
  // Nothing shows the effects yet; their requests still go at the frame's end.
  endFrame.DelHere<ShowParticleSignal>();
  return systems;
}

}  // namespace mh
