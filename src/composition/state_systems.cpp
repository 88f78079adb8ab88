#include "composition/state_systems.h"

#include "frame/states/game_states.h"
#include "defence/camp/camp_components.h"
#include "defence/progress/game_save_processing.h"
#include "defence/progress/player_progress.h"
#include "economy/player/toggle_joystick_signal.h"
#include "frame/containers/mono_container.h"
#include "frame/states/level_components.h"
#include "guidance/farms/farm_components.h"
#include "npc/carriers/carrier_components.h"
#include "screens/hud/fade.h"
#include "screens/levels/progression_info.h"
#include "screens/ui_core/screen_components.h"
#include "services/camera_switcher/camera_switch_signal.h"
#include "economy/resources/interactor_tags.h"
#include "economy/resources/inventory.h"
#include "economy/transfer/transfer_systems.h"
#include "economy/save_load/save_load_systems.h"
#include "services/currency/wallet.h"

namespace mh {
namespace {

void RequestScreen(engine::ecs::World& world, Layers layer, int id) {
  ShowScreenTag& request = world.Add<ShowScreenTag>(world.NewEntity());
  request.Layer = static_cast<int>(layer);
  request.ID = id;
}

template <class T>
T& Request(engine::ecs::World& world) {
  return world.Add<T>(world.NewEntity());
}

// The units a player sees on the back go with the counters: the reset changes no transfer, so no
// mover would take them off. A unit still flying in lands later and is taken by the next reset.
void EmptyVisibleStack(engine::ecs::World& world, engine::ecs::Entity holder, const InventoryComponent& inventory) {
  for (int type : inventory.resourceTypeIdsOfWhatInventoryCanStore)
    for (engine::ecs::Entity unit = TransferResource::UnstackFromHolder(world, holder, type); !unit.IsNull();
         unit = TransferResource::UnstackFromHolder(world, holder, type))
      if (world.IsAlive(unit)) world.DelEntity(unit);
}

}  // namespace

void StateCleanupSystem::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _entered = &in.Filter<StateEnter>().End();
  _old = &in.Filter<GameState>().Exc<StateEnter>().End();
}

void StateCleanupSystem::Run() {
  if (_entered->Empty()) return;
  for (engine::ecs::Entity entity : *_old)
    if (_world->IsAlive(entity)) _world->DelEntity(entity);
}

void GameInit::Inject(engine::ecs::Injector& in) { _world = &in.World(); }

void GameInit::Init() {
  ProgressionInfo::Load();
  StateFactory::CreateState<NextLevelState>(*_world);
  // The screen comes out of black. A game scene without a scene container has no overlay; one
  // whose container lacks it is misconfigured, and Component says so.
  if (SceneContainer* container = SceneContainer::Instance()) container->Component<Fade>().FadeOut(0.5f);
}

void OnRestartRoundEnter::Run() {
  if (_entered->Empty()) return;
  StateFactory::CreateState<NextLevelState>(*_world);
  for (engine::ecs::Entity entity : *_entered)
    if (_world->IsAlive(entity)) _world->DelEntity(entity);
}

void OnNextLevelEnter::Inject(engine::ecs::Injector& in) {
  StateEnterSystem::Inject(in);
  _state = &in.Filter<NextLevelState>().End();
  _spawned = &in.Filter<LevelSpawnedSignal>().End();
  in.Service(_wallets);
}

void OnNextLevelEnter::Run() {
  if (!_spawned->Empty() && !_state->Empty()) {
    RequestScreen(*_world, Layers::MainLayer, static_cast<int>(MainScreens::TTS));
    RequestScreen(*_world, Layers::QuestsLayer, static_cast<int>(QuestsScreens::QuestsScreen));
    Request<CameraSwitchSignal>(*_world);
  }
  if (_entered->Empty()) return;
  Request<SpawnLevelSignal>(*_world).LevelID = ProgressionInfo::CurrentLevel;
  if (_wallets) _wallets->ClearReward();
  RequestScreen(*_world, Layers::MainLayer, ShowScreenTag::kHide);
  Request<UIUpdate>(*_world);
  Request<CameraSwitchSignal>(*_world);
}

void OnGamePlayStateEnter::Run() {
  if (_entered->Empty()) return;
  RequestScreen(*_world, Layers::MainLayer, static_cast<int>(MainScreens::GamePlay));
  Request<ToggleJoystickSignal>(*_world).IsEnabled = true;
}

void OnRoundCompletedEnter::Inject(engine::ecs::Injector& in) {
  StateEnterSystem::Inject(in);
  _playerInventories = &in.Filter<PlayerInteractorTag, ResourceInventory>().End();
  _farmInventories = &in.Filter<FarmTag, ResourceInventory>().End();
  _carrierInventories = &in.Filter<CarrierTag, ResourceInventory>().End();
  _openedBuildings = &in.Filter<OpenedBuildingTag>().End();
  in.Service(_wallets);
}

void OnRoundCompletedEnter::Run() {
  if (_entered->Empty()) return;
  RequestScreen(*_world, Layers::MainLayer, static_cast<int>(MainScreens::RoundCompleted));
  if (_wallets) _wallets->TransitRewardToPlayer();
  ProgressionInfo::CurrentLevel += 1;
  ProgressionInfo::Save();
  // Every safe zone, turret and farm closes; the next level opens them from the reset record.
  for (engine::ecs::Entity building : *_openedBuildings) _world->Del<OpenedBuildingTag>(building);
  // Resets the stored inventories and upgrades and asks the economy to save.
  ResetIdleGameForNextRound(*_world);
  for (engine::ecs::Filter* holders : {_playerInventories, _farmInventories, _carrierInventories})
    for (engine::ecs::Entity holder : *holders) {
      InventoryComponent* inventory = _world->Get<ResourceInventory>(holder).InventoryComponent.Get();
      if (!inventory) continue;
      for (int type : inventory->resourceTypeIdsOfWhatInventoryCanStore)
        inventory->AddResource(type, -inventory->ResourceAmountOfType(type));
      EmptyVisibleStack(*_world, holder, *inventory);
    }
  // The reward moved in above is therefore gone too: a completed round leaves no money.
  if (_wallets) {
    _wallets->Player().SetAmount(0);
    _wallets->Save();
  }
  PlayerProgress* progress = nullptr;
  if (AppContainer* app = AppContainer::Instance(); app && app->SafeGetComponent(progress) && progress)
    progress->Reset();
  Request<SaveGameSignal>(*_world);
}

void OnRoundFailedEnter::Run() {
  if (_entered->Empty()) return;
  RequestScreen(*_world, Layers::MainLayer, static_cast<int>(MainScreens::RoundFailed));
}

}  // namespace mh
