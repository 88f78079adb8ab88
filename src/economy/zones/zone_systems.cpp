/*
 * Turns the positions of interactors into zone activations: geometry raises entry and exit
 * signals, entries join a zone's list, and listed interactors are counted down until they activate
 * the zone. The systems hand their results on through components on the zone, so changing their
 * order changes what each one sees in a frame. Interactors come off a list through
 * RemoveInteractor, which keeps the list, the countdowns, the running tag and the reservation in
 * step. Presence, entry, self-listing and countdowns stand still outside GamePlayState, while
 * removal and locking go on.
 */
#include "economy/zones/zone_systems.h"

#include <algorithm>
#include <limits>

#include "economy/physics/trigger_exit.h"
#include "economy/resources/interactor_tags.h"
#include "economy/upgrades/upgrades_data.h"
#include "economy/zones/zone_components.h"
#include "economy/zones/zone_rules.h"
#include "frame/physics/physics_listeners.h"
#include "frame/states/game_states.h"
#include "frame/views/scene_view.h"
#include "platform/physics/collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace mh {
namespace {

using engine::ecs::Entity;

// The smallest positive float. A countdown at or below it has run out; added to a radius such as 2
// it is rounded away.
constexpr float kSmallest = std::numeric_limits<float>::denorm_min();
// With a radius of 2 an interactor enters at a distance of 2 or less and leaves beyond 2.2. In
// between, its listing stays as it is, so one standing on the edge does not keep restarting its
// countdown.
constexpr float kLeaveFactor = 1.1f;

bool Contains(const std::vector<Entity>& list, Entity e) { return std::find(list.begin(), list.end(), e) != list.end(); }

}  // namespace

void RemoveInteractor(engine::ecs::World& world, Entity zone, Entity interactor) {
  if (!world.Has<CurrentlyInteractingList>(zone)) return;
  auto& list = world.Get<CurrentlyInteractingList>(zone).Interactors;
  list.erase(std::remove(list.begin(), list.end(), interactor), list.end());
  if (world.Has<InteractionTimers>(zone))
    world.Get<InteractionTimers>(zone).RemainingTimeUntilActivationPerInteractor.erase(interactor);
  // Tested after the erase, so that the tag goes with the last interactor. StartInteraction puts
  // it back when the list grows to one again.
  if (list.empty() && world.Has<ZoneTimersAreRunningTag>(zone)) world.Del<ZoneTimersAreRunningTag>(zone);
  if (world.Has<OccupiedForTaking>(zone) && world.Get<OccupiedForTaking>(zone).InteractorEntity == interactor)
    world.Del<OccupiedForTaking>(zone);
}

// --- Presence ---------------------------------------------------------------------------------

void ZoneInteraction::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _play = &in.Filter<GamePlayState>().End();
  _interactors = &in.Filter<ZoneInteractorTag, SceneView, ColliderComponent>().End();
  _zones = &in.Filter<InteractiveZone, CurrentlyInteractingList, SceneView, ColliderComponent>().End();
}

void ZoneInteraction::Run() {
  if (_play->Empty()) return;
  for (Entity interactor : *_interactors) {
    const SceneView& interactorView = _world->Get<SceneView>(interactor);
    if (!interactorView.SceneObject) continue;
    const engine::Vec3 p = interactorView.SceneTransform->Position();
    const engine::physics::Collider* interactorCollider = _world->Get<ColliderComponent>(interactor).OwnCollider.Get();
    for (auto [zone, zoneView, zoneCollider, interacting] :
         _zones->With(_world->GetPool<SceneView>(), _world->GetPool<ColliderComponent>(),
                      _world->GetPool<CurrentlyInteractingList>())) {
      const engine::physics::Collider* collider = zoneCollider.OwnCollider.Get();
      if (!zoneView.SceneObject || !collider) continue;
      bool inside = false;
      bool outside = false;
      if (const auto* sphere = dynamic_cast<const engine::physics::SphereCollider*>(collider)) {
        const float radius = PhysicsExtensions::GetScaledRadius(*sphere);
        const float distance = engine::Distance(p, zoneView.SceneTransform->Position());
        inside = distance <= radius + kSmallest;
        outside = distance > radius * kLeaveFactor;
      } else {
        const engine::physics::Aabb bounds = collider->Bounds();
        inside = bounds.Contains(p);
        // Without a collider of its own the interactor is its position.
        outside = interactorCollider ? !bounds.Overlaps(interactorCollider->Bounds()) : !inside;
      }
      const auto& list = interacting.Interactors;
      const bool listed = Contains(list, interactor);
      if (inside && !listed) {
        // A source reserved by another living entity admits the player but no NPC. The skipped NPC
        // is tested again on the next run and can enter once the reservation is gone.
        if (_world->Has<ResourceSource>(zone) && zone_rules::HeldByAnother(*_world, zone, interactor) &&
            !_world->Has<PlayerInteractorTag>(interactor))
          continue;
        _world->GetOrAdd<StartInteractionSignal>(zone).Interactors.push_back(interactor);
      } else if (outside && listed) {
        // The signal holds one interactor, so a second leaver overwrites the first. The first is
        // still listed, so a later run signals it again if it is still outside.
        _world->GetOrAdd<EndInteractionSignal>(zone).InteractorEntity = interactor;
      }
    }
  }
}

// --- Start ------------------------------------------------------------------------------------

void StartInteraction::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _play = &in.Filter<GamePlayState>().End();
  _started = &in.Filter<InteractiveZone, StartInteractionSignal, CurrentlyInteractingList>().End();
}

void StartInteraction::Run() {
  if (_play->Empty()) return;
  for (Entity zone : *_started) {
    const auto& entered = _world->Get<StartInteractionSignal>(zone).Interactors;
    _listed.assign(entered.begin(), entered.end());
    for (Entity interactor : _listed) {
      if (!_world->IsAlive(interactor)) continue;
      auto& list = _world->Get<CurrentlyInteractingList>(zone).Interactors;
      // The list must hold an interactor once: a repeat would share its slot in the timer map and
      // lose the frame's time twice per run.
      if (Contains(list, interactor)) continue;
      list.push_back(interactor);
      if (list.size() == 1) _world->GetOrAdd<ZoneTimersAreRunningTag>(zone);
      // A carrier without room for one unit does not reserve the source. If two carriers enter in
      // the same run, the later one takes the reservation, since ZoneInteraction tested both
      // before either held it.
      if (_world->Has<ResourceSource>(zone) && _world->Get<InteractiveZone>(zone).CanBeOccupied &&
          _world->Has<EmployeeZoneInteractorTag>(interactor) &&
          zone_rules::HasSpaceForOne(*_world, interactor, _world->Get<ResourceSource>(zone).SpawnedResourceTypeId))
        _world->GetOrAdd<OccupiedForTaking>(zone).InteractorEntity = interactor;
    }
  }
}

// --- Self-interaction -------------------------------------------------------------------------

void SelfInteractionStarter::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _play = &in.Filter<GamePlayState>().End();
  _selfInteractors = &in.Filter<SelfInteractorTag, CurrentlyInteractingList>().Exc<LockedTag>().End();
}

// A source is listed as its own interactor, so it passes through the same conditions and countdown
// as a visitor. When it is refused, for instance because its inventory is full, EndInteraction
// unlists it and the next run lists it again with a full countdown.
void SelfInteractionStarter::Run() {
  if (_play->Empty()) return;
  for (Entity source : *_selfInteractors) {
    auto& list = _world->Get<CurrentlyInteractingList>(source).Interactors;
    if (Contains(list, source)) continue;
    list.push_back(source);
    if (_world->Has<InteractionTimers>(source)) {
      InteractionTimers& timers = _world->Get<InteractionTimers>(source);
      timers.RemainingTimeUntilActivationPerInteractor[source] = timers.AutoResourceSpawnTimeWithoutUpgrades;
    }
    _world->GetOrAdd<ZoneTimersAreRunningTag>(source);
  }
}

// --- End --------------------------------------------------------------------------------------

void EndInteraction::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _ended = &in.Filter<EndInteractionSignal, CurrentlyInteractingList, InteractionTimers>().End();
  _blocked = &in.Filter<ZoneConditionsNotMetSignal, CurrentlyInteractingList>().End();
  _running = &in.Filter<ZoneTimersAreRunningTag, CurrentlyInteractingList>().End();
}

void EndInteraction::Run() {
  for (Entity zone : *_ended) {
    Entity interactor = _world->Get<EndInteractionSignal>(zone).InteractorEntity;
    if (_world->IsAlive(interactor)) RemoveInteractor(*_world, zone, interactor);
  }
  for (Entity zone : *_blocked) {
    const auto& blocked = _world->Get<ZoneConditionsNotMetSignal>(zone).BlockInteractors;
    _listed.assign(blocked.begin(), blocked.end());
    for (Entity interactor : _listed)
      if (_world->IsAlive(interactor)) RemoveInteractor(*_world, zone, interactor);
  }
  // A destroyed interactor never leaves by itself: left listed, it would keep the zone's timers
  // running and, for an NPC, its reservation of the zone for ever.
  for (Entity zone : *_running) {
    if (!_world->Has<CurrentlyInteractingList>(zone)) continue;
    const auto& list = _world->Get<CurrentlyInteractingList>(zone).Interactors;
    // RemoveInteractor erases from this very list, so walking it directly would go on with invalid
    // iterators after a removal.
    _listed.assign(list.begin(), list.end());
    for (Entity interactor : _listed)
      if (!_world->IsAlive(interactor)) RemoveInteractor(*_world, zone, interactor);
  }
}

// --- Countdown --------------------------------------------------------------------------------

void InteractionTimerProcessing::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  in.Required(_time);
  _play = &in.Filter<GamePlayState>().End();
  _nextLevel = &in.Filter<NextLevelState>().End();
  _running = &in.Filter<ZoneTimersAreRunningTag, CurrentlyInteractingList, InteractionTimers>().End();
}

// The first matching role decides. An interactor with none of them gets -1, a countdown already
// spent, so it activates on every run.
float InteractionTimerProcessing::FullLength(Entity interactor, const InteractionTimers& timers) {
  if (_world->Has<PlayerInteractorTag>(interactor)) return timers.PlayerTimeUntilActivationWithoutUpgrades;
  if (_world->Has<EmployeeZoneInteractorTag>(interactor)) return timers.CarrierTimeUntilActivationWithoutUpgrades;
  // The upgrade value is a percentage off the time: 25 on a length of 4 seconds gives 4 * 0.75 =
  // 3. From 100 up the factor stays at 0.
  if (_world->Has<ClientZoneInteractorTag>(interactor))
    return timers.ClientTimeUntilActivationWithoutUpgrades *
           std::max(0.f, 1.f - 0.01f * UpgradesData::GetUpgradeValue(UpgradesData::ClientInteractionSpeedUpgradeId));
  if (_world->Has<SelfInteractorTag>(interactor)) return timers.AutoResourceSpawnTimeWithoutUpgrades;
  return -1.f;
}

void InteractionTimerProcessing::Run() {
  // During NextLevelState nothing is subtracted, and interactors that stay listed later go on from
  // the time they had left.
  if (_play->Empty() || !_nextLevel->Empty()) return;
  for (Entity zone : *_running) {
    const auto& list = _world->Get<CurrentlyInteractingList>(zone).Interactors;
    _listed.assign(list.begin(), list.end());
    for (Entity interactor : _listed) {
      if (!_world->IsAlive(interactor)) continue;
      InteractionTimers& timers = _world->Get<InteractionTimers>(zone);
      const float length = FullLength(interactor, timers);
      // A new interactor starts at the full length and loses this frame's time at once;
      // try_emplace leaves an existing entry alone. An upgrade gained midway therefore counts only
      // from the next countdown.
      auto slot = timers.RemainingTimeUntilActivationPerInteractor.try_emplace(interactor, length).first;
      float& remaining = slot->second;
      remaining -= _time->DeltaTime;
      if (remaining > kSmallest) continue;
      // The overshoot is dropped: with a length of 2, 0.01 left and a frame of 0.03, the next
      // countdown starts at 2, not 1.98. However long the frame, a listed interactor activates the
      // zone once per run at most.
      remaining = length;
      _world->GetOrAdd<ActivateZoneSignal>(zone).ActivatedBy.push_back(interactor);
    }
  }
}

// --- Locking ----------------------------------------------------------------------------------

void LockInactiveZones::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _unlocked = &in.Filter<InteractiveZone, SceneView>().Exc<LockedTag>().End();
  _locked = &in.Filter<InteractiveZone, SceneView, LockedTag>().End();
}

// Follows the scene object in both directions; a zone without one keeps its present state. As this
// system runs last, the others see the change in the next frame.
void LockInactiveZones::Run() {
  for (Entity zone : *_unlocked) {
    const SceneView& view = _world->Get<SceneView>(zone);
    if (view.SceneObject && !view.SceneObject->ActiveInHierarchy()) _world->Add<LockedTag>(zone);
  }
  for (Entity zone : *_locked) {
    const SceneView& view = _world->Get<SceneView>(zone);
    if (view.SceneObject && view.SceneObject->ActiveInHierarchy()) _world->Del<LockedTag>(zone);
  }
}

}  // namespace mh
