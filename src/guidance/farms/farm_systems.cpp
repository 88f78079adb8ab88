/*
 * Moves farms from closed through their bought levels, spawns their worker carriers, sends those
 * to the nearest deposits and keeps animation and panel in step. The level itself lives in
 * PlayerProgress, keyed by BuildingId. FarmUpgradedSignal links the systems: loading, opening and
 * buying write the number of workers to add, then FarmSpawnCarriers spawns them and FarmUIUpdating
 * redraws the panel. Both readers therefore have to run after the writers, while the signal is
 * still on the farm.
 */
#include "guidance/farms/farm_systems.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "defence/camp/camp_components.h"
#include "defence/config/camps_config.h"
#include "defence/mining/mining_components.h"
#include "defence/progress/game_save_processing.h"
#include "defence/progress/player_progress.h"
#include "economy/resources/inventory.h"
#include "economy/resources/resources_config.h"
#include "economy/save_load/save_paths.h"
#include "frame/states/game_states.h"
#include "frame/states/level_components.h"
#include "frame/views/scene_view.h"
#include "guidance/farms/farm_components.h"
#include "guidance/farms/farm_scene_components.h"
#include "npc/carriers/carrier_components.h"
#include "npc/carriers/carrier_scene_components.h"
#include "npc/navigation/navigation_components.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "services/currency/wallet.h"

namespace mh {

namespace {

using engine::ecs::Entity;

// Cast to int so that a closed farm's -1 compares as a negative number; against the unsigned size
// it would turn into a huge one.
int LevelCount(const CampsConfig& config) { return static_cast<int>(config.FarmLevelsParameters.size()); }

// The level's entry, or null outside the table (a closed farm is -1).
const FarmLevelParameters* LevelOf(const CampsConfig& config, int level) {
  if (level < 0 || level >= LevelCount(config)) return nullptr;
  return &config.FarmLevelsParameters[static_cast<std::size_t>(level)];
}

// With three entries, levels 0 and 1 have a next one, while 2 (the last) and -1 (closed) have
// none. Callers rely on a true result to dereference LevelOf for both level and level + 1 without
// a null test.
bool HasNextLevel(const CampsConfig& config, int level) { return level >= 0 && level + 1 < LevelCount(config); }

int FarmLevel(engine::ecs::World& world, Entity farm) {
  return PlayerProgress::PlayerData.FarmsLevels.GetLevel(world.Get<BuildingId>(farm).Id);
}

// The signal goes on an entity of its own, so several farms can ask for a save in one frame
// without meeting on the same component.
void RequestSave(engine::ecs::World& world) { world.Add<SaveGameSignal>(world.NewEntity()); }

// The amount is assigned, not summed: a second call while the signal is still there replaces the
// first. An amount of 0 still matters, because the signal's presence alone refreshes the panel.
void SignalSpawn(engine::ecs::World& world, Entity farm, int amount) {
  world.GetOrAdd<FarmUpgradedSignal>(farm).CarriersSpawnAmount = amount;
}

// PositionOf dereferences the scene object unchecked, so test an entity here first: it can be
// alive and have a SceneView whose object is gone.
bool HasLiveView(engine::ecs::World& world, Entity e) {
  if (!world.IsAlive(e) || !world.Has<SceneView>(e)) return false;
  return world.Get<SceneView>(e).SceneObject.Get() != nullptr;
}

engine::Vec3 PositionOf(engine::ecs::World& world, Entity e) {
  return world.Get<SceneView>(e).SceneObject->GetTransform().Position();
}

}  // namespace

// --- Levels -----------------------------------------------------------------------------------

void FarmsLoadProcessing::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  in.Required(_config);
  _spawned = &in.Filter<LevelSpawnedSignal>().End();
  _farms = &in.Filter<FarmTag, BuildingId, FarmVisual>().End();
}

// Acts only while a LevelSpawnedSignal exists. The button is set before the level is checked, so a
// closed farm gets its button hidden although the rest is skipped for it.
void FarmsLoadProcessing::Run() {
  if (_spawned->Empty()) return;
  for (Entity farm : *_farms) {
    const int level = FarmLevel(*_world, farm);
    if (FarmVisualComponent* visual = _world->Get<FarmVisual>(farm).Component.Get())
      visual->ToggleUpgradeButton(HasNextLevel(*_config, level));
    const FarmLevelParameters* parameters = LevelOf(*_config, level);
    if (!parameters) continue;
    SignalSpawn(*_world, farm, parameters->WorkersAmount);
    // The tag takes the farm out of FarmSafeZoneTracking's filter; without it, entering the safe
    // zone would open the farm again and set its saved level back to 0.
    _world->GetOrAdd<OpenedBuildingTag>(farm);
  }
}

void FarmSafeZoneTracking::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  in.Required(_config);
  _farms = &in.Filter<FarmTag, BuildingId, InSafeZoneTag, InSafeZoneUpdatedSignal>().Exc<OpenedBuildingTag>().End();
}

// Opens a closed farm once the safe zone has reached it. The level is stored before the signal is
// raised, since FarmUIUpdating reads the level back from the saved progress.
void FarmSafeZoneTracking::Run() {
  for (Entity farm : *_farms) {
    const FarmLevelParameters* opened = LevelOf(*_config, 0);
    if (!opened) continue;  // a camp without farm levels has no farms to open
    PlayerProgress::PlayerData.FarmsLevels.SetLevel(_world->Get<BuildingId>(farm).Id, 0);
    RequestSave(*_world);
    SignalSpawn(*_world, farm, opened->WorkersAmount);
    _world->GetOrAdd<OpenedBuildingTag>(farm);
  }
}

void FarmUpgradesProcessing::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  in.Required(_config);
  // Unlike the required config, the wallets may be absent; Run then buys nothing.
  in.Service(_wallets);
  _farms = &in.Filter<FarmTag, BuildingId, FarmVisual, UpgradeFarmSignal>().End();
}

// Each farm is checked against what the wallet holds after the purchases before it: with 100 in
// the wallet and two upgrades at 60, the first farm is upgraded and the second is refused at 40. A
// balance equal to the price is enough.
void FarmUpgradesProcessing::Run() {
  if (!_wallets) return;
  for (Entity farm : *_farms) {
    const int level = FarmLevel(*_world, farm);
    if (!HasNextLevel(*_config, level)) continue;  // closed, or at the last level
    const FarmLevelParameters& now = *LevelOf(*_config, level);
    const FarmLevelParameters& next = *LevelOf(*_config, level + 1);
    Wallet& money = _wallets->Player();
    if (money.Amount() < next.MoneyAmount) continue;
    money.SetAmount(money.Amount() - next.MoneyAmount);
    _wallets->Save();
    PlayerProgress::PlayerData.FarmsLevels.SetLevel(_world->Get<BuildingId>(farm).Id, level + 1);
    RequestSave(*_world);
    // The current team stays, so only the difference is spawned: going from 2 workers to 5 asks
    // for 3. A level with fewer workers than the one before gives 0, and nobody is removed.
    SignalSpawn(*_world, farm, std::max(0, next.WorkersAmount - now.WorkersAmount));
  }
}

// --- Carriers ---------------------------------------------------------------------------------

std::string FarmSpawnCarriers::CarrierInventoryId(int farmId, int index) {
  // Farm 3's first carrier gets the key made from "farm_3_carrier_" followed by 0. Saved cargo is
  // looked up by this text, so changing its form loses touch with existing saves.
  return SavePaths::InventoryIdKey("farm_" + std::to_string(farmId) + "_carrier_") + std::to_string(index);
}

void FarmSpawnCarriers::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  in.Required(_config);
  in.Required(_resources);
  _farms = &in.Filter<FarmTag, SceneView, FarmUpgradedSignal>().End();
  _carriers = &in.Filter<CarrierTag, CarrierParentStorage>().End();
}

// With two carriers of this farm standing and 3 requested, the new ones are numbered 2, 3 and 4.
// The standing ones are recognised by their CarrierParentStorage.
void FarmSpawnCarriers::Run() {
  engine::content::Template* carrierTemplate = _config->CarrierTemplate.Get();
  for (Entity farm : *_farms) {
    const SceneView& view = _world->Get<SceneView>(farm);
    if (!view.SceneObject || !carrierTemplate) continue;
    const int farmId = _world->Has<BuildingId>(farm) ? _world->Get<BuildingId>(farm).Id : 0;
    // Numbered after the team already standing, so a respawned team takes the same ids again.
    int index = 0;
    for (Entity carrier : *_carriers)
      if (_world->Get<CarrierParentStorage>(carrier).StorageEntity == farm) ++index;
    const engine::Vec3 at = view.SceneObject->GetTransform().Position();
    const int amount = _world->Get<FarmUpgradedSignal>(farm).CarriersSpawnAmount;
    for (int i = 0; i < amount; ++i) {
      const Entity carrier = SpawnCarrierEntity(*_world, *carrierTemplate, at, engine::Quat::Identity(),
                                                CarrierInventoryId(farmId, index));
      // A failed spawn uses up one of the requested workers but not its number, which goes to the
      // next carrier.
      if (carrier.IsNull()) continue;
      ++index;
      _world->GetOrAdd<MiningData>(carrier) = {_resources->employeeMiningAttack, _resources->employeeMiningCooldown};
      // Besides being the place to unload, this link is what the count above goes by; without it,
      // later workers would repeat the numbers, and so the inventory ids, of this one.
      _world->GetOrAdd<CarrierParentStorage>(carrier).StorageEntity = farm;
    }
  }
}

void CarrierFindClosestMineable::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _play = &in.Filter<GamePlayState>().End();
  _carriers = &in.Filter<CarrierTag, ResourceInventory, SceneView>().Exc<CarrierHasStoringTask>().End();
  _storing = &in.Filter<CarrierHeldSearchTag, CarrierHasStoringTask>().End();
  _deposits = &in.Filter<Mineable, SceneView>().Exc<MineableRespawnTag>().End();
}

// Picks a target again each frame for carriers with free space, so a nearer deposit replaces an
// earlier choice.
void CarrierFindClosestMineable::Run() {
  if (_play->Empty()) return;
  // Done before the early return: a carrier that went on to store has ended its full spell and may
  // hold the search again at its next one.
  for (Entity carrier : *_storing) _world->Del<CarrierHeldSearchTag>(carrier);
  if (_carriers->Empty()) return;
  // Where the deposits stand is the same for every carrier: read once a frame, in filter order.
  _standing.clear();
  for (Entity deposit : *_deposits)
    if (HasLiveView(*_world, deposit)) _standing.push_back({deposit, PositionOf(*_world, deposit)});
  for (Entity carrier : *_carriers) {
    const InventoryComponent* inventory = InventoryOf(*_world, carrier);
    if (!inventory || !HasLiveView(*_world, carrier)) continue;
    // With A free, B newly full and C free, in that order, this frame serves A, marks B and leaves
    // C waiting. In the next frame B is passed over, and both A and C are served.
    if (!inventory->HasFreeSpace(1)) {
      if (_world->Has<CarrierHeldSearchTag>(carrier)) continue;  // it held the others once already
      _world->Add<CarrierHeldSearchTag>(carrier);
      break;
    }
    if (_world->Has<CarrierHeldSearchTag>(carrier)) _world->Del<CarrierHeldSearchTag>(carrier);
    const engine::Vec3 from = PositionOf(*_world, carrier);
    Entity best = Entity::Null();
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& [deposit, at] : _standing) {
      // Squared distances rank the same as real ones and spare the square root: 3 and 4 metres
      // compare as 9 and 16.
      const float d = (at - from).SqrLength();
      if (d <= bestDistance) {  // the later of equal distances wins
        best = deposit;
        bestDistance = d;
      }
    }
    if (best.IsNull()) continue;
    // Overwrites the type of a gather task already there, so that task and target keep naming the
    // same deposit.
    _world->GetOrAdd<CarrierHasGatherTask>(carrier).ResourceTypeId = static_cast<int>(_world->Get<Mineable>(best).Type);
    _world->GetOrAdd<SetMovementTargetSignal>(carrier).TargetEntity = best;
  }
}

void CarriersMoveAnimating::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _carriers = &in.Filter<CarrierVisual, Navigation>().End();
}

float CarriersMoveAnimating::MoveRatio(engine::Vec3 velocity) { return std::min(1.f, velocity.SqrLength()); }

void CarriersMoveAnimating::Run() {
  for (Entity carrier : *_carriers) {
    CarrierVisualComponent* visual = _world->Get<CarrierVisual>(carrier).Component.Get();
    const engine::navigation::NavMeshAgent* agent = _world->Get<Navigation>(carrier).Agent.Get();
    // The component and the agent inside it are tested separately, as the component can exist
    // without an agent.
    if (!visual || !agent || !agent->Agent()) continue;
    visual->Move(MoveRatio(agent->Agent()->Velocity()));
  }
}

// --- The panel --------------------------------------------------------------------------------

void FarmUIUpdating::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  in.Required(_config);
  in.Service(_wallets);
  _upgraded = &in.Filter<FarmTag, BuildingId, FarmVisual, FarmUpgradedSignal>().End();
  _currency = &in.Filter<CurrencyChangedSignal>().End();
  _spawned = &in.Filter<LevelSpawnedSignal>().End();
  _opened = &in.Filter<BuildingId, FarmVisual, OpenedBuildingTag>().End();
}

// Works in two passes: farms whose level was just signalled get the whole panel redrawn, then a
// change of money or a level load rechecks the button of the opened farms. The first pass also
// works without wallets and then leaves the button's interactable state alone.
void FarmUIUpdating::Run() {
  for (Entity farm : *_upgraded) {
    FarmVisualComponent* visual = _world->Get<FarmVisual>(farm).Component.Get();
    const int level = FarmLevel(*_world, farm);
    const FarmLevelParameters* parameters = LevelOf(*_config, level);
    if (!visual || !parameters) continue;
    visual->UpdateIcons(parameters->WorkersAmount);
    visual->SetLevel(level);
    const bool next = HasNextLevel(*_config, level);
    visual->ToggleUpgradeButton(next);
    // At the last level the button has just been hidden and there is no next entry to take a price
    // from.
    if (!next) continue;
    const int price = LevelOf(*_config, level + 1)->MoneyAmount;
    visual->SetUpgradeCost(price);
    // A farm that opens or changes level shows at once whether its next level is affordable.
    if (_wallets) visual->SetButtonInteractable(_wallets->Player().Amount() >= price);
  }
  // Affordability depends on the balance and the level alone, so without a change of money or a
  // level load there is nothing to recheck.
  if ((_currency->Empty() && _spawned->Empty()) || !_wallets) return;
  for (Entity farm : *_opened) {
    FarmVisualComponent* visual = _world->Get<FarmVisual>(farm).Component.Get();
    const int level = FarmLevel(*_world, farm);
    if (!visual || !HasNextLevel(*_config, level)) continue;
    visual->SetButtonInteractable(_wallets->Player().Amount() >= LevelOf(*_config, level + 1)->MoneyAmount);
  }
}

}  // namespace mh
