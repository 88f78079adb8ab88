/*
 * Turns the resources held in a slot's inventory into turret levels, using the inventory's storage
 * limits as the price of the next level. Loading reads the saved level, sets the limits for level
 * + 1 and then loads the saved payment. A level-up compares the contents with those limits,
 * records the new level and sets the limits after it. Both equip the gun through Build, and the
 * counters read the same saved level. A level-up also starts the activation timer that the zone
 * system counts down, so a slot is locked after a purchase just as after the player's arrival.
 */
#include "defence/turrets/turret_systems.h"

#include <algorithm>
#include <string>

#include "defence/camp/camp_components.h"
#include "defence/config/camps_config.h"
#include "defence/progress/game_save_processing.h"
#include "defence/progress/player_progress.h"
#include "defence/shooting/shooting_components.h"
#include "defence/turrets/turret_components.h"
#include "defence/turrets/turret_scene_components.h"
#include "economy/physics/trigger_exit.h"
#include "economy/resources/interactor_tags.h"
#include "economy/resources/inventory.h"
#include "economy/save_load/inventory_save_load.h"
#include "economy/zones/zone_components.h"
#include "frame/physics/physics_signals.h"
#include "frame/runner/time_service.h"
#include "frame/states/game_states.h"
#include "frame/states/level_components.h"
#include "screens/hud/resources_counter_component.h"
#include "services/analytics/sdk_wrapper.h"

namespace mh {

using engine::ecs::Entity;

namespace {

constexpr const char* kTurretPrefix = "turret_inventory_";

// Returns a reference into the player's progress, so SetLevel on it changes the data that the next
// save request covers.
SavableLevelsList& SavedTurretLevels() { return PlayerProgress::PlayerData.TurretsLevels; }

// The entity comes from a stored trigger contact, so null and liveness are tested before its tag
// is looked up.
bool IsPlayer(engine::ecs::World& world, Entity e) {
  return !e.IsNull() && world.IsAlive(e) && world.Has<PlayerInteractorTag>(e);
}

// Gives null both when the slot has no TurretVisual and when its reference is empty; callers then
// leave the look alone.
TurretVisualComponent* VisualOf(engine::ecs::World& world, Entity slot) {
  const TurretVisual* visual = world.TryGet<TurretVisual>(slot);
  return visual ? visual->Component.Get() : nullptr;
}

// The slot's level brought into the table: a saved level is outside input.
int LevelOf(const CampsConfig& config, int id) {
  // Level -1 means not built. With three table entries top is 2, so a saved 7 becomes 2 and a
  // saved -5 becomes -1. An empty table gives top -1, which keeps the clamp's bounds in order and
  // leaves the slot unbuilt.
  const int top = static_cast<int>(config.Turrets.Parameters.size()) - 1;
  return std::clamp(SavedTurretLevels().GetLevel(id), -1, top);
}

// Level must be a valid table index and the slot must already have a ShootingUnit, since neither
// is tested here. GetOrAdd lets the same code serve a first build and a later upgrade, when the
// tags are already present.
void Build(engine::ecs::World& world, const CampsConfig& config, Entity slot, int level) {
  world.Get<ShootingUnit>(slot).ShootingData =
      config.Turrets.Parameters[static_cast<std::size_t>(level)].TurretShootingData;
  world.GetOrAdd<CanShootTag>(slot);
  if (TurretVisualComponent* visual = VisualOf(world, slot)) visual->SetLevelVisual(level);
  world.GetOrAdd<OpenedBuildingTag>(slot);
}

}  // namespace

// Rebuilds the list from scratch. Entries of one resource are summed: a price listing type 3 as 10
// and again as 5 gives a single limit of 15. A negative level is treated like one past the table.
void SetTurretPriceLimits(InventoryComponent& inventory, const CampsConfig& config, int level) {
  const auto& levels = config.Turrets.Parameters;
  const bool exists = level >= 0 && level < static_cast<int>(levels.size());
  inventory.resourceStorageLimitsByTypes.clear();
  for (int type : inventory.resourceTypeIdsOfWhatInventoryCanStore) {
    int amount = 0;
    if (exists)
      for (const ResourceAmount& price : levels[static_cast<std::size_t>(level)].Resources)
        if (price.ResourceId == type) amount += price.Amount;
    inventory.resourceStorageLimitsByTypes.push_back({type, amount});
  }
}

void TurretInteractiveZoneActivationProcessing::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  in.Required(_config);
  in.Service(_time);
  // Excluding ActivationTimer and ActivatedTag keeps a player who stays on the pad from restarting
  // the delay on each run.
  _entered = &in.Filter<Turret, InSafeZoneTag, Triggered>().Exc<ActivationTimer, ActivatedTag>().End();
  _timers = &in.Filter<Turret, ActivationTimer, ResourcesCountersView>().End();
  _left = &in.Filter<Turret, InSafeZoneTag, TriggerExit, ResourcesCountersView>().End();
}

// Arrivals, running timers and exits are handled in this order, so a slot with both an arrival and
// an exit in one run ends up reset.
void TurretInteractiveZoneActivationProcessing::Run() {
  for (Entity slot : *_entered) {
    const auto& others = _world->Get<Triggered>(slot).Others;
    // Several bodies may touch the pad at once; one player among them is enough.
    if (std::none_of(others.begin(), others.end(), [this](Entity e) { return IsPlayer(*_world, e); })) continue;
    _world->Add<ActivationTimer>(slot).RemainingTime = _config->TurretActivationTime;
    _world->GetOrAdd<LockedInteractiveZoneTag>(slot);
  }
  // Without a time service no time passes and running delays stand still.
  const float dt = _time ? _time->DeltaTime : 0.f;
  const float total = _config->TurretActivationTime;
  for (Entity slot : *_timers) {
    ActivationTimer& timer = _world->Get<ActivationTimer>(slot);
    timer.RemainingTime -= dt;
    // With a total of 2 and 0.5 remaining, the bar is (2 - 0.5) / 2 = 0.75 full. The min holds it
    // at 1 when the last step overshoots to a negative remainder, and a total of 0 shows a full
    // bar instead of dividing by zero.
    if (ResourcesCounterComponent* view = _world->Get<ResourcesCountersView>(slot).Component.Get())
      view->SetFillingImage(total > 0 ? std::min(total, total - timer.RemainingTime) / total : 1.f);
    if (timer.RemainingTime > 0) continue;
    _world->Del<ActivationTimer>(slot);
    // The tag stays until the player leaves, which stops the entry loop from starting a second
    // delay.
    _world->GetOrAdd<ActivatedTag>(slot);
    if (_world->Has<LockedInteractiveZoneTag>(slot)) _world->Del<LockedInteractiveZoneTag>(slot);
  }
  for (Entity slot : *_left) {
    if (!IsPlayer(*_world, _world->Get<TriggerExit>(slot).Other)) continue;
    if (ResourcesCounterComponent* view = _world->Get<ResourcesCountersView>(slot).Component.Get())
      view->SetFillingImage(0);
    // Each component is tested first because the player may leave during the delay, with timer and
    // lock present, or after it, with only ActivatedTag.
    if (_world->Has<ActivationTimer>(slot)) _world->Del<ActivationTimer>(slot);
    if (_world->Has<ActivatedTag>(slot)) _world->Del<ActivatedTag>(slot);
    if (_world->Has<LockedInteractiveZoneTag>(slot)) _world->Del<LockedInteractiveZoneTag>(slot);
  }
}

void TurretsLoadProcessing::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  in.Required(_config);
  _spawned = &in.Filter<LevelSpawnedSignal>().End();
  _nextLevel = &in.Filter<NextLevelState>().End();
  _slots = &in.Filter<BuildingId, Turret, ResourceInventory>().End();
}

void TurretsLoadProcessing::Run() {
  // Both are required: the level's spawn signal and the NextLevelState.
  if (_spawned->Empty() || _nextLevel->Empty()) return;
  for (Entity slot : *_slots) {
    const int id = _world->Get<BuildingId>(slot).Id;
    const int level = LevelOf(*_config, id);
    InventoryComponent* inventory = _world->Get<ResourceInventory>(slot).InventoryComponent.Get();
    // The level names the slot's inventory as its saves do, so its contents were loaded under it.
    if (inventory) inventory->SetInventoryId(kTurretPrefix + std::to_string(id));
    // An unbuilt slot gets its look here with level -1 and skips Build. A slot without a
    // ShootingUnit still shows its saved level.
    if (TurretVisualComponent* visual = VisualOf(*_world, slot)) visual->SetLevelVisual(level);
    if (level >= 0 && _world->Has<ShootingUnit>(slot)) Build(*_world, *_config, slot, level);
    // The next level's price, always: after a restart a slot asks what it asked before (and at
    // the top level nothing). Only then is the saved payment loaded (the slot does not load on
    // spawn): loaded saved contents are bounded by the limits, and the first level's would cut a
    // payment made towards a later level.
    if (inventory) {
      SetTurretPriceLimits(*inventory, *_config, level + 1);
      InventorySaveLoad::LoadResources(*inventory);
    }
  }
}

void TurretLevelUpProcessing::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  in.Required(_config);
  _gameplay = &in.Filter<GamePlayState>().End();
  _changed = &in.Filter<BuildingId, Turret, ResourceInventory, InventoryUpdateSignal>().End();
}

void TurretLevelUpProcessing::Run() {
  for (Entity slot : *_changed) {
    InventoryComponent* inventory = _world->Get<ResourceInventory>(slot).InventoryComponent.Get();
    if (!inventory) continue;
    // This is a reference to the live list, which SetTurretPriceLimits rewrites at the end of the
    // loop, so it describes the old price only until then.
    const auto& limits = inventory->resourceStorageLimitsByTypes;
    // Each limit must be met exactly: limits of 10 and 0 need holdings of 10 and 0.
    const bool paid = std::all_of(limits.begin(), limits.end(), [inventory](const ResourceLimit& limit) {
      return inventory->ResourceAmountOfType(limit.resourceTypeId) == limit.maxAmount;
    });
    if (!paid) continue;
    const int id = _world->Get<BuildingId>(slot).Id;
    const int level = LevelOf(*_config, id);
    // Limits of 0 on an empty slot also count as paid, so the end of the table needs its own test.
    if (_config->IsTurretMaxLevel(level + 1)) continue;
    const int next = level + 1;
    SavedTurretLevels().SetLevel(id, next);
    if (next == 0) {
      // The event takes the previously opened turret's id, so it is sent before that id is
      // overwritten.
      SDKWrapper::TurretOpened(PlayerProgress::PlayerData.LastOpenedTurretId, id);
      PlayerProgress::PlayerData.LastOpenedTurretId = id;
    } else {
      SDKWrapper::TurretUpgraded(id, next);
    }
    // The save is requested after the level and the last opened id have been written.
    _world->Add<SaveGameSignal>(_world->NewEntity());
    if (_world->Has<ShootingUnit>(slot)) Build(*_world, *_config, slot, next);
    // A timer that is still running is set back to the full delay.
    _world->GetOrAdd<ActivationTimer>(slot).RemainingTime = _config->TurretActivationTime;
    _world->GetOrAdd<LockedInteractiveZoneTag>(slot);
    if (!_gameplay->Empty()) _world->GetOrAdd<BuildingUpgradedSignal>(slot);
    // At the top level what was paid stays on the pad (and its limits of 0 take nothing more).
    if (!_config->IsTurretMaxLevel(next + 1))
      for (int type : inventory->resourceTypeIdsOfWhatInventoryCanStore)
        inventory->AddResource(type, -inventory->ResourceAmountOfType(type));
    // The limits change only after the old payment has been taken out, so the slot starts the next
    // price empty.
    SetTurretPriceLimits(*inventory, *_config, next + 1);
  }
}

void TurretsUIUpdating::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  in.Required(_config);
  _spawned = &in.Filter<LevelSpawnedSignal>().End();
  _slots = &in.Filter<Turret, BuildingId, ResourcesCountersView, ResourceInventory>().End();
  _changed = &in.Filter<Turret, BuildingId, ResourcesCountersView, ResourceInventory, InventoryUpdateSignal>().End();
}

void TurretsUIUpdating::Refresh(Entity slot) {
  ResourcesCounterComponent* view = _world->Get<ResourcesCountersView>(slot).Component.Get();
  InventoryComponent* inventory = _world->Get<ResourceInventory>(slot).InventoryComponent.Get();
  ResourcesCounter* counters = view ? view->Counters() : nullptr;
  if (!view || !inventory || !counters) return;
  const int level = LevelOf(*_config, _world->Get<BuildingId>(slot).Id);
  // At the top level nothing more is asked: every counter hides.
  if (_config->IsTurretMaxLevel(level + 1)) {
    for (int type : inventory->resourceTypeIdsOfWhatInventoryCanStore) counters->ToggleCounter(type, false);
    return;
  }
  // A slot at level -1 reads entry 0, the price of building it.
  const auto& price = _config->Turrets.Parameters[static_cast<std::size_t>(level + 1)].Resources;
  for (int type : inventory->resourceTypeIdsOfWhatInventoryCanStore) {
    bool priced = false;
    for (const ResourceAmount& entry : price) {
      if (entry.ResourceId != type) continue;
      priced = true;
      const int held = inventory->ResourceAmountOfType(type);
      counters->SetCounter(type, held, engine::ui::Color::White(), entry.Amount, "/", false);
      // For a price of 10, holding 4 shows the counter and holding 10 hides it.
      counters->ToggleCounter(type, held != entry.Amount);
    }
    // A type the inventory can store but this price does not mention has nothing to count.
    if (!priced) counters->ToggleCounter(type, false);
  }
}

void TurretsUIUpdating::Run() {
  // A level that has just stood shows every slot's price at once, before anything is paid.
  if (!_spawned->Empty())
    for (Entity slot : *_slots) Refresh(slot);
  // Refresh derives the view from current state alone, so a slot found in both filters is merely
  // drawn twice with the same values.
  for (Entity slot : *_changed) Refresh(slot);
}

}  // namespace mh
