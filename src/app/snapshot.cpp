#include "app/snapshot.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "defence/camp/camp_components.h"
#include "defence/camp/camp_scene_components.h"
#include "defence/enemies/enemy_components.h"
#include "defence/shooting/shooting_components.h"
#include "defence/turrets/turret_components.h"
#include "defence/waves/wave_components.h"
#include "defence/health/health.h"
#include "defence/player/player_components.h"
#include "defence/player/player_scene_components.h"
#include "defence/progress/player_progress.h"
#include "defence/mining/mining_components.h"
#include "economy/resources/interactor_tags.h"
#include "economy/resources/inventory.h"
#include "economy/resources/resource_storage.h"
#include "economy/resources/role_components.h"
#include "economy/save_load/idle_game_save_loader.h"
#include "economy/paying/unlock_progress_component.h"
#include "economy/zones/zone_components.h"
#include "economy/upgrades/upgrades_data.h"
#include "frame/runner/ecs_startup.h"
#include "frame/states/game_states.h"
#include "frame/views/scene_view.h"
#include "npc/navigation/navigation_components.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/camera/camera_brain.h"
#include "platform/camera/virtual_camera.h"
#include "platform/scene/engine.h"
#include "frame/states/level_components.h"
#include "guidance/farms/farm_components.h"
#include "guidance/farms/farm_scene_components.h"
#include "npc/carriers/carrier_components.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "screens/levels/progression_info.h"
#include "screens/ui_core/screen_components.h"
#include "services/currency/wallet.h"

namespace mh::app {
namespace {

// The newest state entity's state ("None" without one).
const char* StateName(engine::ecs::World& world) {
  auto& states = world.Filter<GameState>().End();
  if (states.Empty()) return "None";
  engine::ecs::Entity state = states.Last();
  if (world.Has<NextLevelState>(state)) return "NextLevel";
  if (world.Has<GamePlayState>(state)) return "GamePlay";
  if (world.Has<RoundCompletedState>(state)) return "RoundCompleted";
  if (world.Has<RoundFailedState>(state)) return "RoundFailed";
  if (world.Has<RestartRoundState>(state)) return "RestartRound";
  return "None";
}

// To three decimals (millimetres for positions), so snapshots compare across float noise.
double Thousandths(float v) { return std::round(static_cast<double>(v) * 1e3) / 1e3; }

// A position in thousandths.
nlohmann::ordered_json Position(engine::Vec3 p) { return {Thousandths(p.x), Thousandths(p.y), Thousandths(p.z)}; }

// What a counter map shows: amount by resource id, in the order first gained.
nlohmann::ordered_json Counters(const InventoryComponent& inventory) {
  nlohmann::ordered_json counters = nlohmann::ordered_json::object();
  for (const auto& [type, amount] : inventory.GetResources()) counters[std::to_string(type)] = amount;
  return counters;
}

// Values gathered with their ids, as an array in the order of the ids (ties keep their order).
nlohmann::ordered_json ById(std::vector<std::pair<int, nlohmann::ordered_json>> entries) {
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  nlohmann::ordered_json values = nlohmann::ordered_json::array();
  for (auto& entry : entries) values.push_back(std::move(entry.second));
  return values;
}

// Every storage a holder pays into or takes from: its object's name, where it stands and what it
// holds, by resource id, sorted by name.
void AddStorages(nlohmann::ordered_json& out, engine::ecs::World& world) {
  nlohmann::ordered_json storages = nlohmann::ordered_json::array();
  for (engine::ecs::Entity e : world.Filter<ResourceInventory, SceneView>().End()) {
    if (!world.Has<PlayerCanPutTag>(e) && !world.Has<EmployeesCanPutTag>(e) && !world.Has<ResourceStorageForPlayerTag>(e) &&
        !world.Has<ResourceStorageForEmployeesTag>(e) && !world.Has<ResourceStorageForClientsTag>(e))
      continue;
    const SceneView& view = world.Get<SceneView>(e);
    const InventoryComponent* inventory = InventoryOf(world, e);
    if (!view.SceneObject || !inventory) continue;
    storages.push_back({{"name", view.SceneObject->Name()},
                        {"position", Position(view.SceneObject->GetTransform().Position())},
                        {"counters", Counters(*inventory)}});
  }
  // By name, so the list does not follow the order in which the storages' entities were made.
  std::stable_sort(storages.begin(), storages.end(),
                   [](const nlohmann::ordered_json& a, const nlohmann::ordered_json& b) { return a["name"] < b["name"]; });
  out["storages"] = storages;
}

// Every unlockable zone: its id, what it still costs, what its label and fill show, whether it
// has unlocked (its zone gone) and whether what it guards is shown.
void AddUnlockables(nlohmann::ordered_json& out, engine::ecs::World& world) {
  nlohmann::ordered_json unlockables = nlohmann::ordered_json::array();
  for (engine::ecs::Entity e : world.Filter<UnlockableZoneTag, SceneView>().End()) {
    const SceneView& view = world.Get<SceneView>(e);
    const UnlockProgressComponent* zone =
        view.SceneObject ? view.SceneObject->GetComponent<UnlockProgressComponent>() : nullptr;
    if (!zone) continue;
    bool revealed = true;
    for (const engine::Ref<engine::SceneObject>& guarded : zone->objectsToUnlock)
      revealed = revealed && guarded && guarded->ActiveSelf();
    const engine::ui::Text* price = zone->remainingCostText.Get();
    const engine::ui::Image* fill = zone->progressFill.Get();
    unlockables.push_back({{"id", zone->unlockableId},
                           {"remainingCost", zone->GetRemainingCost()},
                           {"price", price ? nlohmann::ordered_json(price->text) : nlohmann::ordered_json()},
                           {"fill", fill ? nlohmann::ordered_json(Thousandths(fill->FillAmount())) : nlohmann::ordered_json()},
                           {"unlocked", !view.SceneObject->ActiveSelf()},
                           {"revealed", revealed}});
  }
  out["unlockables"] = unlockables;
}

// The camp and the dark: whether the player lives and its light's diameter, the saved level of
// every safe zone, the diameter each zone's disc shows now (by zone id), the interactive zones
// that are locked, and the gate's health with the damage stage it shows.
void AddCampFields(nlohmann::ordered_json& out, engine::ecs::World& world) {
  for (engine::ecs::Entity e : world.Filter<PlayerInteractorTag, PlayerLight>().End()) {
    out["player"]["alive"] = !world.Has<PlayerRespawnTag>(e);
    if (const PlayerLightComponent* light = world.Get<PlayerLight>(e).Component.Get())
      out["player"]["light"] = Thousandths(light->CurrentLightDiameter());
  }
  out["safeZones"] = PlayerProgress::PlayerData.SafeZonesLevels.Levels;
  std::vector<std::pair<int, nlohmann::ordered_json>> diameters;
  for (engine::ecs::Entity e : world.Filter<SafeZone>().End())
    if (const SafeZoneComponent* zone = world.Get<SafeZone>(e).Component.Get())
      diameters.emplace_back(world.Get<SafeZone>(e).Id, Thousandths(zone->CurrentDiameter()));
  out["safeZoneDiameters"] = ById(std::move(diameters));
  // The interactive zones that take nothing now (in the dark, or busy), by object name, sorted.
  std::vector<std::string> locked;
  for (engine::ecs::Entity e : world.Filter<InteractiveZone, LockedInteractiveZoneTag, SceneView>().End())
    if (const engine::SceneObject* object = world.Get<SceneView>(e).SceneObject.Get()) locked.push_back(object->Name());
  std::sort(locked.begin(), locked.end());
  out["lockedZones"] = locked;
  for (engine::ecs::Entity e : world.Filter<GateTag, Health>().End()) {
    const Health& health = world.Get<Health>(e);
    const GateVisual* visual = world.TryGet<GateVisual>(e);
    const GateVisualComponent* component = visual ? visual->Component.Get() : nullptr;
    out["gate"] = {{"health", Thousandths(health.CurrentHealth())},
                   {"maxHealth", Thousandths(health.MaxHealth)},
                   {"stage", component ? component->Stage() : 0}};
  }
}

const char* CarrierState(engine::ecs::World& world, engine::ecs::Entity e) {
  if (world.Has<CarrierHasStoringTask>(e)) return "Storing";
  if (world.Has<CarrierHasGarbageDumpingTask>(e)) return "Dumping";
  if (world.Has<CarrierHasGatherTask>(e)) return "Gathering";
  return "Idle";
}

// The farms: the saved level of each farm id (-1 closed), each farm's stock, each carrier (where
// it stands, its task, what it carries, its farm's id) and each farm's panel as shown (its button
// with the point to tap it at, in pixels of the screen from the top left).
void AddFarmFields(nlohmann::ordered_json& out, engine::Engine& engine, engine::ecs::World& world) {
  out["farms"] = PlayerProgress::PlayerData.FarmsLevels.Levels;
  nlohmann::ordered_json stocks = nlohmann::ordered_json::array();
  nlohmann::ordered_json panels = nlohmann::ordered_json::array();
  const float screenHeight = engine.Extension<engine::ui::UiRoot>().ScreenSize().y;
  for (engine::ecs::Entity e : world.Filter<FarmTag, BuildingId>().End()) {
    const int id = world.Get<BuildingId>(e).Id;
    if (const InventoryComponent* inventory = InventoryOf(world, e))
      stocks.push_back({{"farm", id}, {"counters", Counters(*inventory)}});
    const FarmVisual* visual = world.TryGet<FarmVisual>(e);
    const FarmVisualComponent* panel = visual ? visual->Component.Get() : nullptr;
    if (!panel) continue;
    nlohmann::ordered_json entry = {{"farm", id},
                                    {"opened", world.Has<OpenedBuildingTag>(e)},
                                    {"level", panel->_levelText ? panel->_levelText->text : ""},
                                    {"workers", panel->ActiveIcons()},
                                    {"buttonShown", panel->ButtonShown()},
                                    {"interactable", panel->ButtonInteractable()},
                                    {"cost", panel->_upgradeCost ? panel->_upgradeCost->text : ""}};
    if (const engine::ui::Button* button = panel->_upgradeButton.Get())
      if (const auto* image = button->Owner().GetComponent<engine::ui::Image>()) {
        const engine::ui::Vec2 centre = image->ScreenRect().Center();
        entry["button"] = {Thousandths(centre.x), Thousandths(screenHeight - centre.y)};
      }
    panels.push_back(entry);
  }
  out["farmInventories"] = stocks;
  out["farmPanels"] = panels;
  nlohmann::ordered_json carriers = nlohmann::ordered_json::array();
  for (engine::ecs::Entity e : world.Filter<CarrierTag, SceneView>().End()) {
    const SceneView& view = world.Get<SceneView>(e);
    if (!view.SceneObject) continue;
    const InventoryComponent* inventory = InventoryOf(world, e);
    const CarrierParentStorage* parent = world.TryGet<CarrierParentStorage>(e);
    const BuildingId* farm =
        parent && world.IsAlive(parent->StorageEntity) ? world.TryGet<BuildingId>(parent->StorageEntity) : nullptr;
    carriers.push_back({{"position", Position(view.SceneObject->GetTransform().Position())},
                        {"state", CarrierState(world, e)},
                        {"inventory", inventory ? Counters(*inventory) : nlohmann::ordered_json::object()},
                        {"farm", farm ? nlohmann::ordered_json(farm->Id) : nlohmann::ordered_json()}});
  }
  out["carriers"] = carriers;
}

// The defence: the saved wave (0-based), the number of waves, the enemies alive (not dying) and
// the countdown to the next wave (0 while none runs).
void AddDefenceFields(nlohmann::ordered_json& out, engine::ecs::World& world, const EcsStartup& runner) {
  // The waves' configuration is the game's own collection's, found among the update systems.
  const EnemiesConfig* config = nullptr;
  if (const engine::ecs::SystemCollection* update = runner.UpdateSystems())
    for (const auto& system : update->Systems())
      if (const engine::ecs::SystemCollection* nested = system->AsCollection(); nested && !config)
        config = nested->Injections().Find<EnemiesConfig>();
  float countdown = 0;
  for (engine::ecs::Entity e : world.Filter<WaitWaveStartTimer>().End())
    countdown = world.Get<WaitWaveStartTimer>(e).RemainingTime;
  out["waves"] = {{"current", PlayerProgress::PlayerData.CurrentWave},
                  {"count", config ? static_cast<int>(config->Waves.size()) : 0},
                  {"enemiesAlive", world.Filter<Enemy>().End().Count()},
                  {"countdown", Thousandths(std::max(0.f, countdown))}};
  // Every living enemy: its kind, where it stands and how fast it walks now.
  nlohmann::ordered_json enemies = nlohmann::ordered_json::array();
  for (engine::ecs::Entity e : world.Filter<Enemy, SceneView>().End()) {
    const SceneView& view = world.Get<SceneView>(e);
    if (!view.SceneObject || !view.SceneTransform) continue;
    enemies.push_back({{"type", static_cast<int>(world.Get<Enemy>(e).EnemyType)},
                       {"position", Position(view.SceneTransform->Position())},
                       {"speed", Thousandths(world.Get<Enemy>(e).Speed)}});
  }
  out["enemies"] = enemies;
  // The shot-down bodies not yet removed: where each lies (its height falls as it sinks away).
  nlohmann::ordered_json fallen = nlohmann::ordered_json::array();
  for (engine::ecs::Entity e : world.Filter<EnemyVisual, SceneView>().Exc<Enemy>().End()) {
    const SceneView& view = world.Get<SceneView>(e);
    if (view.SceneObject && view.SceneTransform) fallen.push_back(Position(view.SceneTransform->Position()));
  }
  out["fallen"] = fallen;
  // The saved level of every turret slot (-1 not built), and what each slot still asks, by slot
  // id: {resource id: amount} ({} at the top level).
  out["turrets"] = PlayerProgress::PlayerData.TurretsLevels.Levels;
  std::vector<std::pair<int, nlohmann::ordered_json>> prices;
  for (engine::ecs::Entity e : world.Filter<Turret, BuildingId, ResourceInventory>().End()) {
    const InventoryComponent* inventory = InventoryOf(world, e);
    if (!inventory) continue;
    nlohmann::ordered_json still = nlohmann::ordered_json::object();
    for (const ResourceLimit& limit : inventory->resourceStorageLimitsByTypes) {
      const int missing = limit.maxAmount - inventory->ResourceAmountOfType(limit.resourceTypeId);
      if (missing > 0) still[std::to_string(limit.resourceTypeId)] = missing;
    }
    prices.emplace_back(world.Get<BuildingId>(e).Id, still);
  }
  out["turretPrices"] = ById(std::move(prices));
  // Where each slot's gun points, by slot id: the heading of its barrel in degrees on the ground
  // (0 along +z, 90 along +x), null while the slot has no gun that shoots.
  std::vector<std::pair<int, nlohmann::ordered_json>> aims;
  for (engine::ecs::Entity e : world.Filter<Turret, BuildingId>().End()) {
    nlohmann::ordered_json aim;
    const RotationObject* gun = world.TryGet<RotationObject>(e);
    if (world.Has<CanShootTag>(e) && gun && gun->Transform) {
      const engine::Vec3 forward = gun->Transform->GetTransform().Forward();
      aim = Thousandths(std::atan2(forward.x, forward.z) * engine::kRadToDeg);
    }
    aims.emplace_back(world.Get<BuildingId>(e).Id, aim);
  }
  out["turretAims"] = ById(std::move(aims));
  // Bolts in flight (parked ones are not projectiles).
  out["projectiles"] = world.Filter<Projectile>().End().Count();
}

}  // namespace

std::string BuildSnapshot(engine::Engine& engine) {
  nlohmann::ordered_json out;
  const engine::Time& time = engine.GetTime();
  out["frame"] = time.frameCount;
  // Rounded to the microsecond so the same run always prints the same text.
  out["time"] = std::round(time.unscaledTime * 1e6) / 1e6;
  out["gameTime"] = std::round(time.time * 1e6) / 1e6;
  engine::Scene* active = engine.ActiveScene();
  out["scene"] = active ? active->BuildIndex() : -1;
  EcsStartup* runner = FindBuiltRunner(engine);
  out["state"] = runner ? StateName(*runner->World()) : "Boot";
  out["entities"] = runner ? runner->World()->EntityCount() : 0;
  if (runner) {
    engine::ecs::World& world = *runner->World();
    out["level"] = ProgressionInfo::CurrentLevel;
    for (engine::ecs::Entity e : world.Filter<StreamedLevelAsset, AssetSpawnedTag>().Exc<CleanEntityTag>().End())
      out["levelAddress"] = world.Get<StreamedLevelAsset>(e).TargetAddres;
    nlohmann::ordered_json screens = nlohmann::ordered_json::object();
    for (engine::ecs::Entity e : world.Filter<UIScreen>().End()) {
      const UIScreen& screen = world.Get<UIScreen>(e);
      if (screen.Active) screens[std::to_string(screen.Layer)] = screen.ID;
    }
    out["screens"] = screens;
    // The wallets every system was given: the application's, or the scene's own without it.
    const engine::ecs::SystemCollection* update = runner->UpdateSystems();
    if (const WalletsFacade* wallets = update ? update->Injections().Find<WalletsFacade>() : nullptr) {
      nlohmann::ordered_json amounts = nlohmann::ordered_json::array();
      for (const Wallet& wallet : wallets->Wallets()) amounts.push_back(wallet.Amount());
      out["wallets"] = amounts;
    }
    // The economy's saved upgrade levels, once its progress is loaded.
    if (IdleGameSaveLoader::IsLoaded()) {
      nlohmann::ordered_json upgrades = nlohmann::ordered_json::object();
      for (int id : UpgradesData::GetUpgradeIds()) upgrades[std::to_string(id)] = UpgradesData::GetCurrentLevel(id);
      out["upgrades"] = upgrades;
    }
    // The player's character: where it stands (to the millimetre) and whether it stands still.
    for (engine::ecs::Entity e : world.Filter<PlayerInteractorTag, SceneView>().End()) {
      const SceneView& view = world.Get<SceneView>(e);
      if (!view.SceneObject) continue;
      const engine::Vec3 p = view.SceneObject->GetTransform().Position();
      out["player"]["position"] = Position(p);
      out["player"]["stopped"] = world.Has<AgentStoppedTag>(e);
      // What it carries, by resource id in the order first gained, and how much it can carry.
      if (const InventoryComponent* inventory = InventoryOf(world, e)) {
        out["player"]["inventory"] = Counters(*inventory);
        out["player"]["capacity"] = inventory->GetMaxCapacityWithUpgrades();
      }
      // The visible units on its back, flying ones included: what a player sees of the counters.
      if (const ResourceStorage* storage = world.TryGet<ResourceStorage>(e))
        if (const IResourceStorage* stack = storage->Get()) out["player"]["stack"] = stack->ResourceCount();
    }
    // Every deposit: its kind, its health and the destruction stage it shows, in filter order.
    nlohmann::ordered_json deposits = nlohmann::ordered_json::array();
    for (engine::ecs::Entity e : world.Filter<Mineable, Health>().End()) {
      const float health = world.Get<Health>(e).CurrentHealth();
      deposits.push_back({{"type", static_cast<int>(world.Get<Mineable>(e).Type)},
                          {"health", Thousandths(health)},
                          {"stage", world.Get<Mineable>(e).DestructionStage}});
    }
    out["deposits"] = deposits;
    AddStorages(out, world);
    AddUnlockables(out, world);
    AddCampFields(out, world);
    AddFarmFields(out, engine, world);
    AddDefenceFields(out, world, *runner);
  }
  // Where the main camera stands and which virtual camera drives it.
  if (engine::camera::CameraBrain* brain = engine::camera::CameraBrain::Of(engine)) {
    engine::Vec3 p = brain->GetTransform().Position();
    engine::camera::VirtualCamera* live = brain->LiveCamera();
    out["camera"] = {{"position", Position(p)},
                     {"live", live ? nlohmann::ordered_json(live->Owner().Name()) : nlohmann::ordered_json()}};
  }
  return out.dump(2) + "\n";
}

}  // namespace mh::app
