/*
 * Runs the camp's rules: which safe zones are open and how large, who stands inside them, and the
 * gate's health, damage look and pointer. SafeZoneOpening marks a zone with a signal,
 * SafeZoneIncreasing turns it into a saved level and a disc size, SafeZoneEnterExitProcessing
 * measures entities against that saved level, and InteractiveZoneInSafeZoneProcessing reacts to
 * the change. The signals last until the end of the frame, so a reader has to run after its writer
 * in the same frame. The saved zone levels in PlayerProgress are the state these steps share.
 */
#include "defence/camp/camp_systems.h"

#include <algorithm>
#include <limits>

#include "defence/camp/camp_components.h"
#include "defence/camp/camp_scene_components.h"
#include "defence/camp/target_pointer_component.h"
#include "defence/config/camps_config.h"
#include "defence/health/health.h"
#include "defence/health/player_death_components.h"
#include "defence/progress/game_save_processing.h"
#include "defence/progress/player_progress.h"
#include "economy/resources/interactor_tags.h"
#include "economy/upgrades/upgrade_completed_signal.h"
#include "economy/upgrades/upgrades_data.h"
#include "economy/zones/zone_components.h"
#include "frame/physics/physics_signals.h"
#include "frame/states/game_states.h"
#include "frame/views/scene_view.h"
#include "platform/camera/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/transform.h"
#include "platform/ui/ui_root.h"
#include "frame/states/level_components.h"
#include "services/analytics/sdk_wrapper.h"

namespace mh {
namespace {

// A level is an index into the zone's Diameters; a negative one means the zone has not been opened
// yet.
SavableLevelsList& SavedZoneLevels() { return PlayerProgress::PlayerData.SafeZonesLevels; }

// The zone's parameters, or null for an id the configuration does not know.
const SafeZoneParameters* ParametersOf(const CampsConfig& config, int id) {
  // The result points into the configuration's own list, so it must not be kept beyond a change to
  // that list.
  return id >= 0 && id < static_cast<int>(config.SafeZonesParameters.size())
             ? &config.SafeZonesParameters[static_cast<std::size_t>(id)]
             : nullptr;
}

// The diameter of the zone's saved level (0 when it has none).
float SavedDiameter(const CampsConfig& config, int id) {
  // Measures by the saved level, not by the disc on screen: with diameters 6 and 10 and level 1
  // the zone counts as 10 wide while its disc is still growing.
  const SafeZoneParameters* parameters = ParametersOf(config, id);
  const int level = SavedZoneLevels().GetLevel(id);
  if (!parameters || level < 0 || level >= static_cast<int>(parameters->Diameters.size())) return 0.f;
  return parameters->Diameters[static_cast<std::size_t>(level)];
}

// The tag takes the zone out of both filters of SafeZoneOpening, so an open zone is not opened
// again; the signal hands it to SafeZoneIncreasing.
void Open(engine::ecs::World& world, engine::ecs::Entity zone, bool duringGameplay) {
  world.GetOrAdd<OpenedBuildingTag>(zone);
  world.GetOrAdd<IncreasedSafeZoneSignal>(zone).IncreasedDuringGameplay = duringGameplay;
}

constexpr int kGateHealthIncreaseUpgradeId = static_cast<int>(UpgradeType::GateHealthIncreaseUpgradeId);
constexpr int kGateHealthRestoreUpgradeId = static_cast<int>(UpgradeType::GateHealthRestoreUpgradeId);

}  // namespace

void SafeZoneOpening::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  in.Required(_config);
  _spawned = &in.Filter<LevelSpawnedSignal>().End();
  _closed = &in.Filter<SafeZone>().Exc<OpenedBuildingTag>().End();
  _entered = &in.Filter<SafeZone, Triggered>().Exc<OpenedBuildingTag>().End();
}

void SafeZoneOpening::Run() {
  if (!_spawned->Empty())
    for (engine::ecs::Entity zone : *_closed) {
      const SafeZone& safeZone = _world->Get<SafeZone>(zone);
      const SafeZoneParameters* parameters = ParametersOf(*_config, safeZone.Id);
      // A saved zone is restored without gaining a level. One that is open from the start but not
      // yet saved goes through the growth path instead, which gives it level 0 and saves it. The
      // rest are locked.
      if (SavedZoneLevels().GetLevel(safeZone.Id) >= 0)
        Open(*_world, zone, false);
      else if (parameters && parameters->IsOpenedOnStart)
        Open(*_world, zone, true);
      else if (SafeZoneComponent* component = safeZone.Component.Get())
        component->LockSafeZone(_config->SafeZoneLockedDiameter);
    }
  // Zones just opened above have left this filter already: it is not being walked then.
  for (engine::ecs::Entity zone : *_entered) {
    // Every arrival of the step counts: an enemy entering with the player does not hide it.
    for (const engine::ecs::Entity other : _world->Get<Triggered>(zone).Others) {
      // The entity must be known to be alive before its components are asked for.
      if (other.IsNull() || !_world->IsAlive(other) || !_world->Has<PlayerInteractorTag>(other)) continue;
      // A player who is dead or about to be moved by a respawn does not open the zone he lies in.
      if (_world->Has<DelayedStartRespawnTimer>(other) || _world->Has<PlayerRespawnTag>(other)) continue;
      Open(*_world, zone, true);
      break;
    }
  }
}

void SafeZoneIncreasing::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  in.Required(_config);
  _opened = &in.Filter<SafeZone, OpenedBuildingTag, IncreasedSafeZoneSignal>().End();
}

void SafeZoneIncreasing::Run() {
  for (engine::ecs::Entity zone : *_opened) {
    const SafeZone& safeZone = _world->Get<SafeZone>(zone);
    const SafeZoneParameters* parameters = ParametersOf(*_config, safeZone.Id);
    // Without diameters there is no size to show, and last would be -1, which is no valid upper
    // bound for the clamp.
    if (!parameters || parameters->Diameters.empty()) continue;
    const int last = static_cast<int>(parameters->Diameters.size()) - 1;
    // The save may hold a level beyond the configured diameters, so it is brought into range; -1
    // is kept because it stands for a zone not opened yet.
    int level = std::clamp(SavedZoneLevels().GetLevel(safeZone.Id), -1, last);
    const bool increased = _world->Get<IncreasedSafeZoneSignal>(zone).IncreasedDuringGameplay;
    if (increased) {
      // With three diameters, -1 becomes 0 and 1 becomes 2, while 2 stays 2. The level is stored
      // before the save is requested, so that the request finds the new value.
      level = std::min(level + 1, last);
      SavedZoneLevels().SetLevel(safeZone.Id, level);
      _world->Add<SaveGameSignal>(_world->NewEntity());
      SDKWrapper::ZoneExpansion(safeZone.Id);
    }
    // A restored zone must still have a valid index, so the lowest size shown is the first
    // diameter.
    level = std::max(level, 0);
    if (SafeZoneComponent* component = safeZone.Component.Get())
      component->UnlockSafeZone(parameters->Diameters[static_cast<std::size_t>(level)], increased,
                                _config->SafeZoneIncreaseTime);
  }
}

void SafeZoneEnterExitProcessing::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  in.Required(_config);
  _outside = &in.Filter<NeedCheckSafeZoneTag, SceneView>().Exc<InSafeZoneTag>().End();
  _inside = &in.Filter<NeedCheckSafeZoneTag, SceneView, InSafeZoneTag>().Exc<InSafeZoneUpdatedSignal>().End();
  _openZones = &in.Filter<SafeZone, SceneView, OpenedBuildingTag>().End();
}

bool SafeZoneEnterExitProcessing::Inside(engine::ecs::Entity entity) {
  const engine::Transform* transform = _world->Get<SceneView>(entity).SceneTransform;
  // The transform is used only while the view still has its scene object.
  if (!transform || !_world->Get<SceneView>(entity).SceneObject) return false;
  const engine::Vec3 p = transform->Position();
  for (engine::ecs::Entity zone : *_openZones) {
    const SceneView& view = _world->Get<SceneView>(zone);
    if (!view.SceneObject || !view.SceneTransform) continue;
    const float radius = SavedDiameter(*_config, _world->Get<SafeZone>(zone).Id) / 2;
    // Compares squares to avoid a root, and counts height as well. With diameter 10 the limit is
    // 25: an offset of (3, 0, 3) gives 18 and is inside, (3, 0, 4) gives 25 and is not. A zone
    // with diameter 0 contains nothing.
    if ((p - view.SceneTransform->Position()).SqrLength() < radius * radius) return true;
  }
  return false;
}

void SafeZoneEnterExitProcessing::Run() {
  for (engine::ecs::Entity entity : *_outside)
    if (Inside(entity)) {
      // The signal goes on before the tag: the other way round, the entity would match the inside
      // filter until the signal arrived.
      _world->GetOrAdd<InSafeZoneUpdatedSignal>(entity);
      _world->GetOrAdd<InSafeZoneTag>(entity);
    }
  // Those that just came in carry the signal, which this filter excludes.
  for (engine::ecs::Entity entity : *_inside)
    if (!Inside(entity)) {
      // The signal without the tag is what tells later systems that the entity has left.
      _world->Del<InSafeZoneTag>(entity);
      _world->GetOrAdd<InSafeZoneUpdatedSignal>(entity);
    }
}

void InteractiveZoneInSafeZoneProcessing::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _entered = &in.Filter<InteractiveZone, SafeZoneDependentVisual, InSafeZoneTag, InSafeZoneUpdatedSignal>().End();
  _left = &in.Filter<InteractiveZone, SafeZoneDependentVisual, InSafeZoneUpdatedSignal>().Exc<InSafeZoneTag>().End();
}

// Tag and signal together mean just entered; the signal alone means just left. Zones without a
// change this frame are not touched. The lock follows the change even when the visual is gone.
void InteractiveZoneInSafeZoneProcessing::Run() {
  for (engine::ecs::Entity zone : *_entered) {
    if (ISafeZoneDependentVisual* visual = _world->Get<SafeZoneDependentVisual>(zone).Get())
      visual->SetSafeZoneVisual(true);
    if (_world->Has<LockedInteractiveZoneTag>(zone)) _world->Del<LockedInteractiveZoneTag>(zone);
  }
  for (engine::ecs::Entity zone : *_left) {
    if (ISafeZoneDependentVisual* visual = _world->Get<SafeZoneDependentVisual>(zone).Get())
      visual->SetSafeZoneVisual(false);
    _world->GetOrAdd<LockedInteractiveZoneTag>(zone);
  }
}

void GateHealthUpdating::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  in.Required(_config);
  _spawned = &in.Filter<LevelSpawnedSignal>().End();
  _upgrades = &in.Filter<UpgradeCompletedSignal>().End();
  _gates = &in.Filter<GateTag, Health>().End();
}

void GateHealthUpdating::SetMaximum() {
  for (engine::ecs::Entity gate : *_gates) {
    Health& health = _world->Get<Health>(gate);
    // Read before the maximum changes, since afterwards a full gate would no longer count as full.
    // With a base of 100 and an upgrade of 50, a gate at 100 of 100 goes to 150 of 150, but one at
    // 60 of 100 becomes 60 of 150.
    const bool full = health.IsMaxHealth();
    health.MaxHealth = _config->BaseHealth + UpgradesData::GetUpgradeValue(kGateHealthIncreaseUpgradeId);
    health.SetCurrentHealth(full ? health.MaxHealth : health.CurrentHealth());
  }
}

// The upgrade shortens the restoring time: a base of 5 less 2 gives 3, and less 8 gives 0 instead
// of a negative time.
void GateHealthUpdating::SetRegeneration() {
  for (engine::ecs::Entity gate : *_gates)
    _world->GetOrAdd<RestoringHealth>(gate).HealthRestoringTime =
        std::max(0.f, _config->BaseHealthRestoreTime - UpgradesData::GetUpgradeValue(kGateHealthRestoreUpgradeId));
}

void GateHealthUpdating::Run() {
  // A new level's gate starts from the upgrades already bought. Both setters compute from the base
  // values instead of adding to the current ones, so running them twice in a frame gives the same
  // result.
  if (!_spawned->Empty()) {
    SetMaximum();
    SetRegeneration();
  }
  for (engine::ecs::Entity e : *_upgrades) {
    const int id = _world->Get<UpgradeCompletedSignal>(e).UpgradeId;
    if (id == kGateHealthIncreaseUpgradeId) SetMaximum();
    if (id == kGateHealthRestoreUpgradeId) SetRegeneration();
  }
}

void GateHealthChangedTracking::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  in.Required(_config);
  _gameplay = &in.Filter<GamePlayState>().End();
  _changed = &in.Filter<GateVisual, Health, HealthChangedSignal>().End();
}

void GateHealthChangedTracking::Run() {
  // Health changes outside game play, such as those made while a level is being set up, neither
  // alter the gate's look nor fail the round.
  if (_gameplay->Empty()) return;
  for (engine::ecs::Entity gate : *_changed) {
    const Health& health = _world->Get<Health>(gate);
    if (GateVisualComponent* visual = _world->Get<GateVisual>(gate).Component.Get())
      visual->SetDestructionStage(_config->GetDestructinStageIndex(health.Fraction()));
    if (health.CurrentHealth() <= 0) {
      _world->GetOrAdd<EndHealthTag>(gate);
      StateFactory::CreateState<RoundFailedState>(*_world);
      SDKWrapper::WaveEnd(PlayerProgress::PlayerData.CurrentWave, true);
      // One fallen gate ends the round. Leaving here keeps a second one from creating another
      // failed state and reporting the wave twice in this run.
      return;
    }
  }
}

void GatePointerTracking::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _pointers = &in.Filter<TargetPointer>().End();
  _players = &in.Filter<PlayerInteractorTag, SceneView>().End();
  _gates = &in.Filter<GateTag, SceneView, Health>().End();
}

// Follows the line from the player to the gate. If the gate comes before the edge of the view, the
// icon sits on the gate; otherwise it sits just inside the edge. With several players or gates,
// the last pair walked decides.
void GatePointerTracking::Run() {
  // The camera is looked up when none is held, then kept for later frames.
  if (!_camera) _camera = engine::camera::Camera::Main(engine::Engine::Instance());
  const engine::camera::Camera* camera = _camera.Get();
  if (!camera) return;
  const engine::ui::Vec2 screen = engine::Engine::Instance().Extension<engine::ui::UiRoot>().ScreenSize();
  // The aspect ratio below divides by the height, so a screen without size is skipped.
  if (screen.x <= 0 || screen.y <= 0) return;
  const auto planes = camera->FrustumPlanes(screen.x / screen.y);
  for (engine::ecs::Entity pointerEntity : *_pointers) {
    TargetPointerComponent* pointer = _world->Get<TargetPointer>(pointerEntity).Component.Get();
    if (!pointer) continue;
    for (engine::ecs::Entity player : *_players) {
      const SceneView& playerView = _world->Get<SceneView>(player);
      if (!playerView.SceneObject || !playerView.SceneTransform) continue;
      const engine::Vec3 p = playerView.SceneTransform->Position();
      for (engine::ecs::Entity gate : *_gates) {
        const SceneView& gateView = _world->Get<SceneView>(gate);
        if (!gateView.SceneObject || !gateView.SceneTransform) continue;
        const engine::Vec3 g = gateView.SceneTransform->Position();
        const engine::Vec3 toGate = g - p;
        const float length = toGate.Length();
        // A player standing exactly on the gate gives no direction, so the pointer keeps its last
        // state.
        if (length <= 0) continue;
        const engine::Vec3 direction = toGate / length;
        // The nearest side plane the ray crosses ahead of the player.
        float edge = std::numeric_limits<float>::infinity();
        for (int i = 0; i < 4; ++i) {
          const float along = engine::Dot(planes[static_cast<std::size_t>(i)].normal, direction);
          if (along == 0) continue;
          // Distance along the ray at which the plane is reached: 4 units inside a plane and
          // nearing it by 0.5 per unit, the ray hits after 8. A parallel ray never hits, and a
          // negative result lies behind the player.
          const float hit = -planes[static_cast<std::size_t>(i)].SignedDistance(p) / along;
          if (hit > 0) edge = std::min(edge, hit);
        }
        const float t = std::min(length, edge);
        float at = t;
        // With the edge at 8, a gate 20 away gives t = 8 and the far look, with the icon pulled
        // back by kEdgeInset. A gate 5 away gives t = 5, the near look and no inset.
        if (edge <= t) {
          pointer->OnShowFar();
          at = t - kEdgeInset;
        } else {
          pointer->OnShowNear();
        }
        pointer->SetIconPosition(p + direction * at);
        pointer->SetFillImage(_world->Get<Health>(gate).Fraction());
      }
    }
  }
}

}  // namespace mh
