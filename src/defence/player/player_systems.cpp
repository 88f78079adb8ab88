/*
 * Drives the player's light, speed, death, rewards, walk animation and weapon damage through
 * systems that hand work on as components. A change of safe zone sets a LightChange; each step of
 * it moves the disc and the Health and leaves PlayerLightUpdatedSignal, from which the respawn
 * system starts or clears its countdown. Speed travels likewise: zone and upgrade code write
 * ChangePlayerSpeedSignal, and PlayerSpeedChangeProcessing carries it to the navigation agent. As
 * signals last only to the end of the frame, the zone system has to run before the speed and
 * respawn systems.
 */
#include "defence/player/player_systems.h"

#include <algorithm>

#include "defence/camp/camp_components.h"
#include "defence/config/game_config.h"
#include "defence/health/health.h"
#include "defence/player/player_components.h"
#include "defence/player/player_scene_components.h"
#include "defence/player/player_visual_component.h"
#include "defence/shooting/shooting_components.h"
#include "defence/shooting/shooting_config.h"
#include "economy/player/toggle_joystick_signal.h"
#include "economy/resources/interactor_tags.h"
#include "economy/resources/inventory.h"
#include "economy/resources/resources_config.h"
#include "economy/transfer/transfer_components.h"
#include "economy/upgrades/upgrade_completed_signal.h"
#include "economy/upgrades/upgrades_data.h"
#include "frame/runner/time_service.h"
#include "frame/states/game_states.h"
#include "frame/states/level_components.h"
#include "frame/views/scene_view.h"
#include "npc/navigation/navigation_components.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "services/currency/wallet.h"
#include "services/input/joystick_data.h"
#include "services/analytics/sdk_wrapper.h"

namespace mh {
namespace {

constexpr int kSpeedUpgradeId = static_cast<int>(UpgradeType::PlayerMovementSpeedUpgradeId);
constexpr int kLightUpgradeId = static_cast<int>(UpgradeType::PlayerLightDecreasingTimeUpgradeId);
constexpr int kWeaponUpgradeId = static_cast<int>(UpgradeType::PlayerWeaponDamageUpgradeId);

// Where the diameter lies between minimal (0) and full (1): with limits 2 and 10, a diameter of 4
// gives 0.25. When the limits leave no span the light counts as full, which also avoids dividing
// by zero.
float LightRatio(const GameConfig& config, float diameter) {
  const float span = config.LightDiameter - config.MinimalLightDiameter;
  return span > 0 ? std::clamp((diameter - config.MinimalLightDiameter) / span, 0.f, 1.f) : 1.f;
}

// The upgrade is added on both sides of the zone border: with 5 inside, 3 outside and an upgrade
// of 1, the speeds are 6 and 4.
float SpeedOf(const Navigation& navigation, bool inSafeZone) {
  return (inSafeZone ? navigation.MaxSpeedWithoutUpgrades : navigation.MinSpeedWithoutUpgrades) +
         UpgradesData::GetUpgradeValue(kSpeedUpgradeId);
}

// A second request in the same frame overwrites the first, so the last one wins. A player without
// Navigation gets none.
void RequestSpeed(engine::ecs::World& world, engine::ecs::Entity player, bool inSafeZone) {
  if (const Navigation* navigation = world.TryGet<Navigation>(player))
    world.GetOrAdd<ChangePlayerSpeedSignal>(player).NewSpeed = SpeedOf(*navigation, inSafeZone);
}

}  // namespace

void GiveRewardsProcessing::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  in.Required(_resources);
  in.Service(_wallets);
  _requests = &in.Filter<GiveRewardsSignal>().End();
  _players = &in.Filter<PlayerInteractorTag, ResourceInventory, SceneView>().End();
}

void GiveRewardsProcessing::Run() {
  for (engine::ecs::Entity e : *_requests)
    for (const RewardParameters& reward : _world->Get<GiveRewardsSignal>(e).Rewards) {
      // Skipped before the type is looked at, so a negative amount cannot lower the wallet.
      if (reward.Amount <= 0) continue;
      if (reward.RewardType == RewardType::Money) {
        if (_wallets) _wallets->Player().Add(reward.Amount);
      } else if (reward.RewardType == RewardType::Resources) {
        PayResources(reward.ResourceType, reward.Amount);
      }
    }
}

// The units fly from the player's own position onto its stack, as a drop picked up does; each
// counts when it is made, so only the room left now is paid.
void GiveRewardsProcessing::PayResources(ResourcesType type, int amount) {
  const int id = static_cast<int>(type);
  const ResourceParameters* parameters = _resources->GetResourceParameters(id);
  // The unit size is a divisor below, so it must be above 0.
  if (!parameters || parameters->resourceAmountInOneUnit <= 0) return;
  const int perUnit = parameters->resourceAmountInOneUnit;
  for (engine::ecs::Entity player : *_players) {
    const InventoryComponent* inventory = _world->Get<ResourceInventory>(player).InventoryComponent.Get();
    engine::Transform* at = _world->Get<SceneView>(player).SceneTransform;
    // A player that cannot receive units is passed over for the next one. The first that passes
    // this test ends the loop, even if it has room for no unit.
    if (!inventory || !at || !_world->Get<SceneView>(player).SceneObject) continue;
    // Counts whole units only: 25 at 10 per unit gives at most 2, and the remaining 5 are not
    // paid. The inventory is asked about the running total, because none of these units has been
    // added to it yet.
    int units = 0;
    while (units < amount / perUnit && inventory->HasSpaceFor(id, (units + 1) * perUnit)) ++units;
    for (int i = 0; i < units; ++i) {
      SpawnResource& request = _world->Add<SpawnResource>(_world->NewEntity());
      request.ResourceTypeId = id;
      request.SpawnPosition = at;
      request.TargetEntity = player;
    }
    return;  // one player is paid
  }
}

void PlayerSafeZoneProcessing::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  in.Required(_config);
  in.Service(_time);
  _gameplay = &in.Filter<GamePlayState>().End();
  // InSafeZoneUpdatedSignal says that the player crossed the border, and InSafeZoneTag on which
  // side it is now; the two filters differ only in that tag.
  _entered = &in.Filter<PlayerInteractorTag, PlayerLight, InSafeZoneTag, InSafeZoneUpdatedSignal>().End();
  _left = &in.Filter<PlayerInteractorTag, PlayerLight, InSafeZoneUpdatedSignal>().Exc<InSafeZoneTag>().End();
  _changing = &in.Filter<PlayerLight, LightChange, Health>().End();
}

void PlayerSafeZoneProcessing::Run() {
  // Outside play a running change stands still and later goes on from its RemainingTime.
  if (_gameplay->Empty()) return;
  for (engine::ecs::Entity player : *_entered) {
    RequestSpeed(*_world, player, true);
    const PlayerLightComponent* light = _world->Get<PlayerLight>(player).Component.Get();
    if (!light) continue;
    const float total = _config->LightFullRestoreTime;
    // The missing share of the light sets the time: with limits 2 and 10, a diameter of 4 and a
    // restore time of 8, 0.75 x 8 = 6 remain. The step below then starts from c = 1 - 6/8 = 0.25,
    // which is diameter 4 again, so the light does not jump.
    const float remaining = (1 - LightRatio(*_config, light->CurrentLightDiameter())) * total;
    // Overwrites a shrink still running, so the light turns round at its current size.
    if (remaining != 0) _world->GetOrAdd<LightChange>(player) = {total, remaining, _config->LightDiameter};
  }
  for (engine::ecs::Entity player : *_left) {
    RequestSpeed(*_world, player, false);
    const PlayerLightComponent* light = _world->Get<PlayerLight>(player).Component.Get();
    if (!light) continue;
    // The whole shrink's time, so a light that left part grown shrinks on from where it is.
    const float total = _config->BaseLightDecreaseTime + UpgradesData::GetUpgradeValue(kLightUpgradeId);
    // The upgrade is read once, on leaving, so one bought during a shrink counts from the next
    // exit. A ratio of 0.25 and a total of 40 leave 10, and 10/40 gives the same 0.25 back as c.
    const float remaining = LightRatio(*_config, light->CurrentLightDiameter()) * total;
    if (remaining != 0) _world->GetOrAdd<LightChange>(player) = {total, remaining, _config->MinimalLightDiameter};
  }
  const float dt = _time ? _time->DeltaTime : 0.f;
  for (engine::ecs::Entity player : *_changing) {
    LightChange& change = _world->Get<LightChange>(player);
    // Stopping at 0 makes the last step land on the target instead of beyond it.
    change.RemainingTime = std::max(0.f, change.RemainingTime - dt);
    float c = change.InitialTime > 0 ? std::clamp(change.RemainingTime / change.InitialTime, 0.f, 1.f) : 0.f;
    // The time counts down both ways, so the share left is the light itself in a shrink but has to
    // be flipped in a growth: 2 of 8 left means c = 0.75. The exact comparison works because the
    // target was copied from this same field.
    if (change.TargetDiameter == _config->LightDiameter) c = 1 - c;
    _world->Get<Health>(player).SetCurrentHealth(c * _world->Get<Health>(player).MaxHealth);
    // At c = 0 the blend gives the minimal diameter itself, which the respawn system's comparison
    // needs to see the light as run out.
    if (PlayerLightComponent* light = _world->Get<PlayerLight>(player).Component.Get())
      light->SetMaskDiameter((1 - c) * _config->MinimalLightDiameter + c * _config->LightDiameter);
    _world->GetOrAdd<PlayerLightUpdatedSignal>(player);
    // Removed only after the last step has been shown and signalled; otherwise the respawn system
    // would miss the light reaching its minimum.
    if (change.RemainingTime <= 0) _world->Del<LightChange>(player);
  }
}

void PlayerSpeedChangeProcessing::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _upgrades = &in.Filter<UpgradeCompletedSignal>().End();
  _players = &in.Filter<PlayerInteractorTag, Navigation>().End();
  _requests = &in.Filter<PlayerInteractorTag, Navigation, ChangePlayerSpeedSignal>().End();
}

void PlayerSpeedChangeProcessing::Run() {
  for (engine::ecs::Entity e : *_upgrades) {
    if (_world->Get<UpgradeCompletedSignal>(e).UpgradeId != kSpeedUpgradeId) continue;
    for (engine::ecs::Entity player : *_players) RequestSpeed(*_world, player, _world->Has<InSafeZoneTag>(player));
  }
  // Comes after the upgrade loop, so that requests written there can reach the agent in the same
  // run.
  for (engine::ecs::Entity player : *_requests) {
    const Navigation& navigation = _world->Get<Navigation>(player);
    if (!navigation.Agent) continue;
    if (engine::navigation::NavAgent* agent = navigation.Agent->Agent())
      agent->speed = _world->Get<ChangePlayerSpeedSignal>(player).NewSpeed;
  }
}

void PlayerRespawnProcessing::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  in.Required(_config);
  in.Service(_time);
  _lightUpdated = &in.Filter<PlayerLight, PlayerLightUpdatedSignal>().End();
  // A countdown is over when its timer component is gone, so the tag without the timer means that
  // it has run out. _dead reads RespawnDelayTimer in the same way.
  _graceOver = &in.Filter<StartRespawnTag, SceneView>().Exc<DelayedStartRespawnTimer>().End();
  _respawnTimers = &in.Filter<RespawnDelayTimer>().End();
  _graceTimers = &in.Filter<DelayedStartRespawnTimer>().End();
  _dead = &in.Filter<PlayerRespawnTag, SceneView>().Exc<RespawnDelayTimer>().End();
  _openZones = &in.Filter<SafeZone, SceneView, OpenedBuildingTag>().End();
}

// The steps depend on their order. The death step stands before the countdowns, so a grace period
// that ends in this run kills the player in the next one, which leaves a light that recovers in
// between the chance to clear the tag first.
void PlayerRespawnProcessing::Run() {
  for (engine::ecs::Entity player : *_lightUpdated) {
    const PlayerLightComponent* light = _world->Get<PlayerLight>(player).Component.Get();
    if (light && light->CurrentLightDiameter() > _config->MinimalLightDiameter) {
      if (_world->Has<StartRespawnTag>(player)) _world->Del<StartRespawnTag>(player);
      if (_world->Has<DelayedStartRespawnTimer>(player)) _world->Del<DelayedStartRespawnTimer>(player);
      continue;
    }
    _world->GetOrAdd<StartRespawnTag>(player);
    // A countdown already running is not restarted, so further light updates at the minimum do not
    // put off the death.
    if (!_world->Has<DelayedStartRespawnTimer>(player))
      _world->Add<DelayedStartRespawnTimer>(player).RemainingTime = _config->PlayerStartRespawnDelay;
  }
  for (engine::ecs::Entity player : *_graceOver) {
    if (engine::SceneObject* object = _world->Get<SceneView>(player).SceneObject.Get()) object->SetActive(false);
    _world->GetOrAdd<PlayerRespawnTag>(player);
    // Keeps the player out of _dead until the delay has passed; without it the last loop could
    // bring the player back in the same run.
    _world->GetOrAdd<RespawnDelayTimer>(player).RemainingTime = _config->PlayerRespawnDelay;
    ToggleJoystick(*_world, false);
    // If the tag stayed, the player would match _graceOver again in the next run and its respawn
    // delay would start anew each time.
    _world->Del<StartRespawnTag>(player);
    SDKWrapper::PlayerDeath();
  }
  const float dt = _time ? _time->DeltaTime : 0.f;
  for (engine::ecs::Entity e : *_respawnTimers)
    if ((_world->Get<RespawnDelayTimer>(e).RemainingTime -= dt) <= 0) _world->Del<RespawnDelayTimer>(e);
  for (engine::ecs::Entity e : *_graceTimers)
    if ((_world->Get<DelayedStartRespawnTimer>(e).RemainingTime -= dt) <= 0) _world->Del<DelayedStartRespawnTimer>(e);
  for (engine::ecs::Entity player : *_dead) {
    // Moved while still hidden, so the player does not show up at the place where it died.
    MoveToNearestSafeZone(player);
    _world->Del<PlayerRespawnTag>(player);
    ToggleJoystick(*_world, true);
    if (engine::SceneObject* object = _world->Get<SceneView>(player).SceneObject.Get()) object->SetActive(true);
  }
}

void PlayerRespawnProcessing::MoveToNearestSafeZone(engine::ecs::Entity player) {
  engine::Transform* transform = _world->Get<SceneView>(player).SceneTransform;
  if (!transform || !_world->Get<SceneView>(player).SceneObject) return;
  const engine::Vec3 at = transform->Position();
  engine::ecs::Entity nearest = engine::ecs::Entity::Null();
  float best = 0;
  for (engine::ecs::Entity zone : *_openZones) {
    const SceneView& view = _world->Get<SceneView>(zone);
    if (!view.SceneObject || !view.SceneTransform) continue;
    const float distance = (view.SceneTransform->Position() - at).SqrLength();
    // Only the order of distances matters, so squares are enough: zones 3 and 4 units away compare
    // as 9 and 16. The null test lets the first zone in whatever best holds, and of equally near
    // zones the later one wins.
    if (nearest.IsNull() || distance <= best) {
      nearest = zone;
      best = distance;
    }
  }
  // Remains the player's own place when there is neither an open zone nor a SpawnPosition.
  engine::Vec3 target = at;
  if (nearest.IsNull()) {
    if (const SpawnPosition* spawn = _world->TryGet<SpawnPosition>(player)) target = spawn->Position;
  } else if (const SpawnPoint* point = _world->TryGet<SpawnPoint>(nearest); point && point->PointTransform) {
    target = point->PointTransform->GetTransform().Position();
  } else {
    target = _world->Get<SceneView>(nearest).SceneTransform->Position();
  }
  transform->SetPosition(target);
}

void PlayerMoveAnimating::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _gameplay = &in.Filter<GamePlayState>().End();
  _joysticks = &in.Filter<JoystickData>().End();
  _players = &in.Filter<PlayerInteractorTag, PlayerVisual>().Exc<PlayerRespawnTag>().End();
}

// Without a joystick entity Move is not called at all. The squared length softens small tilts: an
// input of (0.3, 0.4) passes 0.25, not 0.5. Outside play 0 is passed, so the walk does not go on
// from the last input.
void PlayerMoveAnimating::Run() {
  for (engine::ecs::Entity joystick : *_joysticks) {
    const JoystickData& data = _world->Get<JoystickData>(joystick);
    const bool playing = !_gameplay->Empty();
    const float squared = playing ? data.Input.x * data.Input.x + data.Input.y * data.Input.y : 0.f;
    for (engine::ecs::Entity player : *_players)
      if (PlayerVisualComponent* visual = _world->Get<PlayerVisual>(player).Component.Get())
        visual->Move(std::min(1.f, squared));
  }
}

void PlayerDamageUpdating::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  in.Required(_config);
  _spawned = &in.Filter<LevelSpawnedSignal>().End();
  _upgrades = &in.Filter<UpgradeCompletedSignal>().End();
  _players = &in.Filter<PlayerInteractorTag, ShootingUnit>().End();
}

// Starts from the configured damage each time instead of adding to the current one, so repeated
// runs do not stack: 10 with an upgrade of 5 stays 15. That is why any completed upgrade may
// trigger it without a check of its id. The other ShootingData fields are left alone.
void PlayerDamageUpdating::Run() {
  if (_spawned->Empty() && _upgrades->Empty()) return;
  for (engine::ecs::Entity player : *_players)
    _world->Get<ShootingUnit>(player).ShootingData.Damage =
        _config->PlayerShootingData.Damage + UpgradesData::GetUpgradeValue(kWeaponUpgradeId);
}

}  // namespace mh
