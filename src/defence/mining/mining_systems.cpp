/*
 * Runs mining from choosing a deposit to picking up what it drops. Mining holds a miner's target;
 * a swing starts a cooldown, and the animation later answers with MineEventSignal, which
 * MiningProcessing turns into damage and an UpdateMineableSignal. UpdateMineable reads the new
 * health, requests the drops and starts the regrowth wait, which MineablesRespawning ends once the
 * timer is gone. Both signals last only until the end of the frame, so the hit has to be processed
 * before UpdateMineable in the same frame. Collecting is separate and works on units lying on the
 * ground.
 */
#include "defence/mining/mining_systems.h"

#include <limits>
#include <string>

#include "defence/health/health.h"
#include "defence/mining/mining_components.h"
#include "defence/mining/mining_scene_components.h"
#include "defence/mining/mining_utils.h"
#include "defence/health/player_death_components.h"
#include "economy/resources/interactor_tags.h"
#include "economy/resources/inventory.h"
#include "economy/resources/resource_storage.h"
#include "economy/resources/resource_unit.h"
#include "economy/resources/resources_config.h"
#include "economy/transfer/transfer_components.h"
#include "economy/transfer/transfer_systems.h"
#include "economy/upgrades/upgrades_data.h"
#include "frame/states/game_states.h"
#include "frame/views/scene_view.h"
#include "platform/log/log.h"
#include "platform/scene/transform.h"
#include "frame/states/level_components.h"
#include "npc/carriers/carrier_components.h"

namespace mh {
namespace {

using engine::ecs::Entity;

// Counts a timer down by dt and removes it at or below zero.
template <class Timer>
void CountDown(engine::ecs::World& world, engine::ecs::Filter& timers, float dt) {
  // With 0.05 left and frames of 0.02, the timer reads 0.03, then 0.01, and is removed on the
  // third frame at -0.01. An entity that no longer has the timer is passed over.
  auto& pool = world.GetPool<Timer>();
  for (Entity e : timers) {
    if (!pool.Has(e)) continue;
    Timer& timer = pool.Get(e);
    timer.RemainingTime -= dt;
    if (timer.RemainingTime <= 0) pool.Del(e);
  }
}

// Needs a SceneView with a transform, so callers test HasLiveView first.
engine::Vec3 PositionOf(engine::ecs::World& world, Entity e) {
  return world.Get<SceneView>(e).SceneTransform->Position();
}

// The component can still be there when the scene object it refers to is gone, so both are tested.
bool HasLiveView(engine::ecs::World& world, Entity e) {
  const SceneView* view = world.TryGet<SceneView>(e);
  return view && view->SceneObject;
}

// Null means the deposit has no visual or its component is gone; mining then goes on without the
// look.
MineableVisualComponent* VisualOf(engine::ecs::World& world, Entity deposit) {
  const MineableVisual* visual = world.TryGet<MineableVisual>(deposit);
  return visual ? visual->Component.Get() : nullptr;
}

// A type missing from the configuration is logged here, and callers skip the deposit on null.
const MineableParameters* ParametersOf(const ResourcesConfig& config, const Mineable& mineable) {
  const MineableParameters* parameters = config.GetMineableParameters(static_cast<int>(mineable.Type));
  if (!parameters)
    engine::log::Error("Mining: no mineable parameters for deposit type " +
                       std::to_string(static_cast<int>(mineable.Type)) + " in " + config.Path());
  return parameters;
}

}  // namespace

// --- Loading ----------------------------------------------------------------------------------

void LoadMineables::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  in.Required(_config);
  _spawned = &in.Filter<LevelSpawnedSignal>().End();
  _deposits = &in.Filter<Mineable, Health>().End();
}

void LoadMineables::Run() {
  // Health is filled only while LevelSpawnedSignal exists; without this check each run would undo
  // the miners' damage.
  if (_spawned->Empty()) return;
  for (Entity deposit : *_deposits) {
    const MineableParameters* parameters = ParametersOf(*_config, _world->Get<Mineable>(deposit));
    if (!parameters) continue;
    Health& health = _world->Get<Health>(deposit);
    health.MaxHealth = static_cast<float>(parameters->health);
    health.SetCurrentHealth(health.MaxHealth);
  }
}

// --- Timers -----------------------------------------------------------------------------------

void MiningTimersProcessing::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  in.Required(_time);
  _swings = &in.Filter<MiningCooldownTimer>().End();
  _respawns = &in.Filter<MineableRespawnTimer>().End();
  _pickups = &in.Filter<CollectCooldownTimer>().End();
}

void MiningTimersProcessing::Run() {
  // Pausing (which stops these timers) arrives with the game's settings.
  const float dt = _time->DeltaTime;
  CountDown<MiningCooldownTimer>(*_world, *_swings, dt);
  CountDown<MineableRespawnTimer>(*_world, *_respawns, dt);
  CountDown<CollectCooldownTimer>(*_world, *_pickups, dt);
}

// --- Targets ----------------------------------------------------------------------------------

void FindClosestMineableResource::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  in.Required(_config);
  // Dead characters get no target, and the filter below leaves out deposits that are waiting to
  // grow back.
  _miners = &in.Filter<ZoneInteractorTag, SceneView>().Exc<PlayerRespawnTag>().End();
  _deposits = &in.Filter<Mineable, SceneView>().Exc<MineableRespawnTag>().End();
}

void FindClosestMineableResource::Run() {
  // Squared, to be compared with SqrLength without taking a root.
  const float range = _config->SqrEmployeeAggroRange();
  for (Entity miner : *_miners) {
    const SceneView& view = _world->Get<SceneView>(miner);
    if (!view.SceneObject) continue;
    const engine::Vec3 at = view.SceneTransform->Position();
    Entity best = Entity::Null();
    float bestDistance = std::numeric_limits<float>::max();
    for (Entity deposit : *_deposits) {
      if (!HasLiveView(*_world, deposit)) continue;
      const engine::Vec3 position = PositionOf(*_world, deposit);
      const float f = (position - at).SqrLength();
      // The distance tests come first, so the cone is checked only for a deposit that could become
      // the best. At equal distance the later deposit wins.
      if (f <= bestDistance && f <= range && MiningUtils::IsInAggroCone(position, *view.SceneTransform, *_config, false)) {
        best = deposit;
        bestDistance = f;
      }
    }
    // When nothing is found the old target stays; taking targets away is left to
    // CanselMiningTargetProcessing.
    if (!best.IsNull()) _world->GetOrAdd<Mining>(miner).Target = best;
  }
}

void CanselMiningTargetProcessing::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  in.Required(_config);
  _miners = &in.Filter<Mining, SceneView>().End();
  _deadPlayers = &in.Filter<PlayerInteractorTag, Mining, PlayerRespawnTag>().End();
  _carriers = &in.Filter<CarrierTag, Mining, ResourceInventory>().End();
}

void CanselMiningTargetProcessing::Run() {
  const float range = _config->SqrEmployeeAggroRange();
  for (Entity miner : *_miners) {
    const SceneView& view = _world->Get<SceneView>(miner);
    const Entity target = _world->Get<Mining>(miner).Target;
    // Both views must be live before the positions below are read.
    bool keep = view.SceneObject && HasLiveView(*_world, target);
    if (keep) {
      const engine::Vec3 position = PositionOf(*_world, target);
      // The same cone and range as in the search, so a target is not dropped by a rule that would
      // choose it again. A target without Health passes the last test; one at 0 or below is given
      // up.
      keep = MiningUtils::IsInAggroCone(position, *view.SceneTransform, *_config, false) &&
             (position - view.SceneTransform->Position()).SqrLength() <= range &&
             !(_world->Has<Health>(target) && _world->Get<Health>(target).CurrentHealth() <= 0);
    }
    if (!keep) _world->Del<Mining>(miner);
  }
  // A dead player loses the target even when the deposit is still in reach.
  for (Entity player : *_deadPlayers) _world->Del<Mining>(player);
  // A carrier without room for one more unit stops mining; one whose inventory cannot be found
  // keeps its target.
  for (Entity carrier : *_carriers)
    if (const InventoryComponent* inventory = InventoryOf(*_world, carrier); inventory && !inventory->HasFreeSpace(1))
      _world->Del<Mining>(carrier);
}

// --- Swings and hits --------------------------------------------------------------------------

void MiningProcessing::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  // The absence of the cooldown timer is what makes a miner ready. The hitting filter does not
  // exclude that timer, because the hit comes while the cooldown may still be running.
  _ready = &in.Filter<ZoneInteractorTag, Mining, MiningData>().Exc<MiningCooldownTimer>().End();
  _hitting = &in.Filter<Mining, MiningData, MineEventSignal>().End();
}

void MiningProcessing::Run() {
  for (Entity miner : *_ready) {
    const Entity target = _world->Get<Mining>(miner).Target;
    // Skipped before the cooldown is added, so the miner can swing as soon as its target is
    // usable.
    if (!_world->IsAlive(target) || _world->Has<MineableRespawnTag>(target)) continue;
    // Add is enough here, since the filter admits only miners without this timer. The cooldown
    // starts even when there is no animation to play.
    _world->Add<MiningCooldownTimer>(miner).RemainingTime = _world->Get<MiningData>(miner).MiningCooldown;
    if (_world->Has<MiningAnimations>(miner))
      if (IMiningAnimations* animations = _world->Get<MiningAnimations>(miner).Get()) animations->Mining();
  }
  for (Entity miner : *_hitting) {
    // The target is read again at the hit, so if it changed since the swing began, the damage goes
    // to the new one.
    const Entity target = _world->Get<Mining>(miner).Target;
    if (!_world->IsAlive(target) || !_world->Has<Health>(target)) continue;
    float damage = _world->Get<MiningData>(miner).BaseMiningAttack;
    // Only the player gets the upgrade: base 2 with an upgrade of 1 takes health from 10 to 7,
    // while another miner with the same base leaves 8.
    if (_world->Has<PlayerInteractorTag>(miner))
      damage += UpgradesData::GetUpgradeValue(UpgradeType::PlayerMiningAttackUpgradeId);
    Health& health = _world->Get<Health>(target);
    health.SetCurrentHealth(health.CurrentHealth() - damage);
    if (MineableVisualComponent* visual = VisualOf(*_world, target)) visual->OnMine();
    // When two miners hit one deposit in a frame, both damages count, but UpdatedBy names the last
    // one, and the drops face that miner.
    _world->GetOrAdd<UpdateMineableSignal>(target).UpdatedBy = miner;
  }
}

// --- Breaking and growing back ----------------------------------------------------------------

void UpdateMineable::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  in.Required(_config);
  _hit = &in.Filter<Mineable, Health, UpdateMineableSignal>().End();
}

void UpdateMineable::Run() {
  for (Entity deposit : *_hit) {
    Mineable& mineable = _world->Get<Mineable>(deposit);
    const MineableParameters* parameters = ParametersOf(*_config, mineable);
    if (!parameters) continue;
    const float h = _world->Get<Health>(deposit).CurrentHealth();
    // The stage follows from the remaining health alone, so one strong hit can pass several stages
    // at once.
    const int newStage = parameters->GetDestructionStage(h);
    const SceneView* view = _world->TryGet<SceneView>(deposit);
    engine::Transform* at = view ? view->SceneTransform : nullptr;
    const MineableVisualComponent* visual = VisualOf(*_world, deposit);
    const Entity miner = _world->Get<UpdateMineableSignal>(deposit).UpdatedBy;
    const engine::Vec3 minerAt = HasLiveView(*_world, miner) ? PositionOf(*_world, miner) : engine::Vec3{};
    const auto& stages = parameters->destructionStages;
    int units = 0;  // the deposit's drops over all its stages, and those before stage s
    for (const DestructionStageData& stage : stages) units += stage.amountOfResourceUnits;
    // Numbers the drops through all stages so that each keeps its own spot on the arc. If the
    // stages drop 1, 2 and 3 units, units is 6; going from stage 1 to 3 starts at unit 1 and
    // places units 1 to 5, as unit 0 fell earlier.
    int unit = 0;
    for (int s = 0; s < mineable.DestructionStage && s < static_cast<int>(stages.size()); ++s)
      unit += stages[static_cast<std::size_t>(s)].amountOfResourceUnits;
    // A stage pays its units when it is left, so the new stage pays nothing yet. If the stage has
    // not risen, the loop does not run.
    for (int s = mineable.DestructionStage; s < newStage; ++s) {
      if (s < 0 || s >= static_cast<int>(stages.size())) continue;
      for (int i = 0; i < stages[static_cast<std::size_t>(s)].amountOfResourceUnits; ++i, ++unit) {
        // Each unit is its own request on a new entity.
        SpawnResource& request = _world->Add<SpawnResource>(_world->NewEntity());
        request.ResourceTypeId = parameters->spawnedResourceId;
        request.SpawnPosition = at;
        // Without a visual or a transform the request keeps its default offset.
        if (visual && at) request.SpawnOffset = visual->DropSpot(minerAt, unit, units);
        request.SourceEntity = deposit;
        request.TargetEntity = Entity::Null();
        request.LoadedResource = false;
        request.GroundResource = true;
      }
    }
    // Looked up again because the pointer above is const and SetStage is not.
    if (MineableVisualComponent* shown = VisualOf(*_world, deposit)) shown->SetStage(newStage);
    // Stored only after the loops, which count from the old stage.
    mineable.DestructionStage = newStage;
    if (h <= 0) {
      // Set together with the tag: MineablesRespawning takes a tagged deposit without a timer as
      // ready, so the tag alone would let it grow back without waiting.
      _world->GetOrAdd<MineableRespawnTimer>(deposit).RemainingTime = parameters->respawnCooldown;
      _world->GetOrAdd<MineableRespawnTag>(deposit);
      // The player's soft-impact pulse arrives with the vibration service.
    }
  }
}

void MineablesRespawning::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  // Waits for the timer to be gone, not for a value in it; MiningTimersProcessing removes it.
  _waiting = &in.Filter<Mineable, MineableRespawnTag, Health>().Exc<MineableRespawnTimer>().End();
}

void MineablesRespawning::Run() {
  for (Entity deposit : *_waiting) {
    // Back to 0 so that the next round of mining pays the drops of every stage again;
    // UpdateMineable counts from this value.
    _world->Get<Mineable>(deposit).DestructionStage = 0;
    _world->Del<MineableRespawnTag>(deposit);
    if (MineableVisualComponent* visual = VisualOf(*_world, deposit)) visual->SetStage(0);
    // Filled again last; while it stayed at 0, CanselMiningTargetProcessing would drop this
    // deposit as a target.
    Health& health = _world->Get<Health>(deposit);
    health.SetCurrentHealth(health.MaxHealth);
  }
}

// --- Picking up -------------------------------------------------------------------------------

void CollectResourceFromGround::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  in.Required(_config);
  _play = &in.Filter<GamePlayState>().End();
  // Units that still have a collector but neither of the two flight components, which means the
  // flight has ended.
  _landed = &in.Filter<ResourceUnit, BelongsTo>().Exc<FlyingToDestination, StartResourceFlightToStorage>().End();
  _ground = &in.Filter<ResourceUnit, SceneView, OnGroundResourceTag>().Exc<FlyingToDestination, BelongsTo>().End();
  // The cooldown is given only to the player in Take, so other collectors are not held back by it
  // between pickups.
  _collectors =
      &in.Filter<ZoneInteractorTag, ResourceInventory, SceneView>().Exc<CollectCooldownTimer, PlayerRespawnTag>().End();
}

// Expects a unit that is on the ground and fits, and a collector with a live inventory; Run checks
// these before the call.
void CollectResourceFromGround::Take(Entity collector, Entity unitEntity) {
  ResourceUnit& unit = _world->Get<ResourceUnit>(unitEntity);
  InventoryComponent& inventory = *_world->Get<ResourceInventory>(collector).InventoryComponent;
  const bool player = _world->Has<PlayerInteractorTag>(collector);
  // Money for the player is paid into the wallet when it lands, never counted in the inventory
  // nor kept on the stack (it would stay there after being paid, to be paid out again).
  if (!(unit.IsMoney && player)) {
    inventory.AddResource(unit.ResourceTypeId, unit.ResourceAmount);
    // Stacked and given a cell like every transferred unit, so that it can be paid on later.
    TransferResource::StackOnHolder(*_world, collector, unit, unitEntity);
  }
  // The source is null because the unit comes from the ground and not from another holder.
  TransferResource::StartResourceFlyingToStorage(*_world, Entity::Null(), collector, unitEntity);
  _world->GetOrAdd<BelongsTo>(unitEntity).Entity = collector;
  // Marks the unit as taken for the collectors that follow in this run, which test for this tag.
  _world->Del<OnGroundResourceTag>(unitEntity);
  // Add needs the timer to be absent, which holds because the filter excludes it and Run calls
  // Take at most once per collector.
  if (player) _world->Add<CollectCooldownTimer>(collector).RemainingTime = _config->playerCollectResourcesCooldown;
}

void CollectResourceFromGround::Run() {
  // A landed unit is no longer on its way to its collector: the put rules stop waiting for it.
  for (Entity unit : *_landed)
    if (_world->Has<BelongsTo>(unit)) _world->Del<BelongsTo>(unit);
  // Placed after the release of landed units, so that they are let go even outside play or with
  // nothing left to collect.
  if (_play->Empty() || _ground->Empty() || _collectors->Empty()) return;
  const float radius = _config->resourceCollectionFromGroundRadius;
  for (Entity collector : *_collectors) {
    const SceneView& view = _world->Get<SceneView>(collector);
    const InventoryComponent* inventory = _world->Get<ResourceInventory>(collector).InventoryComponent.Get();
    if (!view.SceneObject || !inventory) continue;
    const engine::Vec3 at = view.SceneTransform->Position();
    for (Entity unitEntity : *_ground) {
      // Taken by an earlier collector in this frame.
      if (!_world->Has<OnGroundResourceTag>(unitEntity) || !HasLiveView(*_world, unitEntity)) continue;
      const ResourceUnit& unit = _world->Get<ResourceUnit>(unitEntity);
      // Goes on to the next unit instead of stopping, since one of another type or amount may
      // still fit.
      if (!inventory->HasSpaceFor(unit.ResourceTypeId, unit.ResourceAmount)) continue;
      // The comparison is strict, so a unit exactly at the radius stays on the ground.
      if (!(engine::Distance(PositionOf(*_world, unitEntity), at) < radius)) continue;
      Take(collector, unitEntity);
      // One unit per collector and run: the first in the filter's order that fits and is near
      // enough, not the closest.
      break;
    }
  }
}

}  // namespace mh
