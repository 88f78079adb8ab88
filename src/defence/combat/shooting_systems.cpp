/*
 * Runs the fight as a chain of systems that hand work on through components and signals rather
 * than by calling each other. Targeting leaves ShootTarget on a unit, starting a shot turns it
 * into ShootEventSignal and then a ShootSignal on an entity of its own, and spawning turns that
 * request into a Projectile. Flight moves the projectile, and the hit step reads its Triggered
 * contacts. Targets are held as entity handles that can outlive their entity, so the steps test
 * IsAlive again before acting on one. A projectile whose target is lost must pass through flight
 * before the hit step, which would otherwise still count its contact.
 */
#include "defence/combat/shooting_systems.h"

#include "defence/combat/bolt_pool.h"
#include "defence/enemies/enemy_components.h"
#include "defence/enemies/enemy_scene_components.h"
#include "defence/health/health.h"
#include "defence/shooting/shooting_components.h"
#include "defence/turrets/turret_components.h"
#include "economy/resources/interactor_tags.h"
#include "frame/lifetime/destroy_tag.h"
#include "frame/physics/physics_signals.h"
#include "frame/runner/time_service.h"
#include "frame/states/game_states.h"
#include "frame/states/level_components.h"
#include "frame/views/scene_view.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace mh {

using engine::Vec3;
using engine::ecs::Entity;

namespace {

// Null means the entity has no scene object at present; the systems skip such an entity instead of
// failing.
engine::Transform* TransformOf(engine::ecs::World& world, Entity e) {
  const SceneView* view = world.TryGet<SceneView>(e);
  return view && view->SceneObject ? view->SceneTransform : nullptr;
}

// Where projectiles aim at `target`: its aim point, else its own position.
bool AimPoint(engine::ecs::World& world, Entity target, Vec3& out) {
  // On false, out is left untouched, so a caller must test the result before using the point.
  if (const TargetPoint* point = world.TryGet<TargetPoint>(target); point && point->PointTransform) {
    out = point->PointTransform->GetTransform().Position();
    return true;
  }
  if (engine::Transform* transform = TransformOf(world, target)) {
    out = transform->Position();
    return true;
  }
  return false;
}

// A delta no longer than 0.00001 gives a zero vector, which avoids dividing by zero and means "no
// movement" to callers.
Vec3 Direction(Vec3 delta) {
  const float length = delta.Length();
  return length > 0.00001f ? delta / length : Vec3{};
}

}  // namespace

void ShootingFindTargetProcessing::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _units = &in.Filter<ShootingUnit, SceneView, CanShootTag>().End();
  _enemies = &in.Filter<Enemy, SceneView>().End();
}

void ShootingFindTargetProcessing::Run() {
  for (Entity unit : *_units) {
    engine::Transform* own = TransformOf(*_world, unit);
    if (!own) continue;
    const Vec3 at = own->Position();
    float limit = _world->Get<ShootingUnit>(unit).ShootingData.AttackDistance;
    // Squared once so that distances compare without a square root. It is both the reach and the
    // best distance so far: with a reach of 5 it starts at 25, an enemy 4 away lowers it to 16,
    // and a later one 4.5 away (20.25) is refused.
    limit *= limit;
    Entity best = Entity::Null();
    Vec3 bestPosition;
    for (Entity enemy : *_enemies) {
      engine::Transform* transform = TransformOf(*_world, enemy);
      if (!transform) continue;
      const Vec3 p = transform->Position();
      const float f = (p - at).SqrLength();
      if (f <= limit) {
        best = enemy;
        limit = f;
        bestPosition = p;
      }
    }
    // The signal is raised just for the loss of a target, so a unit that stays idle does not
    // signal on each run. The unit keeps its last rotation, as the turning code is skipped.
    if (best.IsNull()) {
      if (_world->Has<ShootTarget>(unit)) {
        _world->Del<ShootTarget>(unit);
        _world->GetOrAdd<TargetUpdatedSignal>(unit);
      }
      continue;
    }
    engine::Transform* turning = own;
    if (const RotationObject* gun = _world->TryGet<RotationObject>(unit); gun && gun->Transform)
      turning = &gun->Transform->GetTransform();
    // Reach is measured from the unit, but the look direction starts at the part that turns, which
    // may sit elsewhere.
    const Vec3 from = turning->Position();
    // Dropping the height keeps the gun level. An enemy straight above or below leaves a zero
    // vector, which has no direction to look along, so the rotation falls back to identity.
    Vec3 flat{bestPosition.x - from.x, 0, bestPosition.z - from.z};
    const float length = flat.Length();
    turning->SetRotation(length > 0.00001f ? engine::Quat::LookRotation(flat / length) : engine::Quat::Identity());
    _world->GetOrAdd<ShootTarget>(unit).Target = best;
    // Raised on each run that finds a target, even an unchanged one, so a listener must accept
    // repeats.
    _world->GetOrAdd<TargetUpdatedSignal>(unit);
  }
}

void RemoveTargeting::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _targeting = &in.Filter<ShootTarget>().End();
}

// Covers units the finder does not visit, such as one that lost CanShootTag while it still held a
// target.
void RemoveTargeting::Run() {
  for (Entity unit : *_targeting) {
    const Entity target = _world->Get<ShootTarget>(unit).Target;
    if (!target.IsNull() && _world->IsAlive(target)) continue;
    _world->Del<ShootTarget>(unit);
    _world->GetOrAdd<TargetUpdatedSignal>(unit);
  }
}

void ShootTargetUpdateProcessing::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _updated = &in.Filter<ShootingAnimations, TargetUpdatedSignal>().End();
}

// Gaining and losing a target raise the same signal, so the new state is read from whether
// ShootTarget is present now.
void ShootTargetUpdateProcessing::Run() {
  for (Entity unit : *_updated)
    if (IShootingAnimations* animations = _world->Get<ShootingAnimations>(unit).Get())
      animations->ChangeShootState(_world->Has<ShootTarget>(unit));
}

void ShootStartProcessing::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  in.Service(_time);
  _gameplay = &in.Filter<GamePlayState>().End();
  _reloading = &in.Filter<ReloadTimer>().End();
  _ready = &in.Filter<ShootingUnit, ShootTarget>().Exc<ReloadTimer>().End();
  // Takes ShootEventSignal whether the ready loop raised it or it was already on the unit, which
  // is how a unit that waits for its animation gets its shot.
  _firing = &in.Filter<ShootingUnit, ShootTarget, ShootEventSignal>().End();
}

// The order of the loops matters: reloads end before ready units are picked, and events are raised
// before they are consumed, so a unit can finish its reload and fire in one call.
void ShootStartProcessing::Run() {
  if (_gameplay->Empty()) return;
  const float dt = _time ? _time->DeltaTime : 0.f;
  for (Entity unit : *_reloading) {
    ReloadTimer& timer = _world->Get<ReloadTimer>(unit);
    timer.RemainingTime -= dt;
    // Time past zero is not carried over. A reload of 0.05 at 0.02 per frame goes 0.03, 0.01,
    // -0.01 and ends on the third frame. The timer reference must not be used after Del.
    if (timer.RemainingTime <= 0) _world->Del<ReloadTimer>(unit);
  }
  for (Entity unit : *_ready) {
    const Entity target = _world->Get<ShootTarget>(unit).Target;
    if (target.IsNull() || !_world->IsAlive(target)) continue;
    const float reload = _world->Get<ShootingUnit>(unit).ShootingData.Reload;
    // The reload starts with the shot's animation, not when the bolt leaves, so waiting for the
    // firing moment does not lengthen the interval.
    _world->Add<ReloadTimer>(unit).RemainingTime = reload;
    IShootingAnimations* animations = nullptr;
    if (const ShootingAnimations* link = _world->TryGet<ShootingAnimations>(unit)) animations = link->Get();
    if (animations) animations->Shoot(reload);
    // A unit waits for its animation's firing moment only when it has an animation to play it.
    if (!animations || !_world->Has<WaitShootAnimationEventTag>(unit)) _world->GetOrAdd<ShootEventSignal>(unit);
  }
  for (Entity unit : *_firing) {
    const Entity target = _world->Get<ShootTarget>(unit).Target;
    // Tested again because the event may arrive in a later frame than the one that started the
    // shot.
    if (target.IsNull() || !_world->IsAlive(target)) continue;
    const ShootingUnit& shooting = _world->Get<ShootingUnit>(unit);
    ShowParticleSignal& effect = _world->Add<ShowParticleSignal>(_world->NewEntity());
    effect.Type = shooting.ParticleType;
    if (shooting.ShootPointTransform) effect.Position = shooting.ShootPointTransform->GetTransform().Position();
    effect.Parent = shooting.ShootPointTransform;
    // The request carries the shooter's settings and target, so spawning never has to look up the
    // shooter.
    ShootSignal& shot = _world->Add<ShootSignal>(_world->NewEntity());
    shot.ShootingUnit = shooting;
    shot.TargetEntity = target;
  }
}

void ProjectilesSpawning::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _shots = &in.Filter<ShootSignal>().End();
  _parked = &in.Filter<ParkedBolt, SceneView>().Exc<CleanEntityTag>().End();
}

void ProjectilesSpawning::Run() {
  for (Entity e : *_shots) {
    const ShootSignal& shot = _world->Get<ShootSignal>(e);
    // A shot whose target died after the request is dropped; its reload keeps running.
    if (shot.TargetEntity.IsNull() || !_world->IsAlive(shot.TargetEntity)) continue;
    engine::content::Template* projectileTemplate = shot.ShootingUnit.ProjectileTemplate.Get();
    if (!projectileTemplate) continue;
    const Vec3 muzzle = shot.ShootingUnit.ShootPointTransform
                            ? shot.ShootingUnit.ShootPointTransform->GetTransform().Position()
                            : Vec3{};
    const Entity projectileEntity = LaunchBolt(*_world, *_parked, *projectileTemplate, muzzle);
    if (projectileEntity.IsNull()) continue;
    // A reused bolt may still carry this component, so all three fields are written again. Damage
    // and speed are fixed here and do not follow later changes to the shooter.
    Projectile& projectile = _world->GetOrAdd<Projectile>(projectileEntity);
    projectile.TargetEntity = shot.TargetEntity;
    projectile.Damage = shot.ShootingUnit.ShootingData.Damage;
    projectile.Speed = shot.ShootingUnit.ProjectileSpeed;
  }
}

void ProjectileFlyProcessing::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  in.Service(_time);
  _gameplay = &in.Filter<GamePlayState>().End();
  _projectiles = &in.Filter<Projectile, SceneView>().Exc<DestroyTag>().End();
}

void ProjectileFlyProcessing::Run() {
  if (_gameplay->Empty() || _projectiles->Empty()) return;
  const float dt = _time ? _time->DeltaTime : 0.f;
  for (Entity e : *_projectiles) {
    const Projectile& projectile = _world->Get<Projectile>(e);
    const Entity target = projectile.TargetEntity;
    Vec3 aim;
    // A target marked with DestroyTag counts as lost even though it is still alive. AimPoint comes
    // last, so it is asked about living targets only.
    if (target.IsNull() || !_world->IsAlive(target) || _world->Has<DestroyTag>(target) ||
        !AimPoint(*_world, target, aim)) {
      // The hit step must not count a contact of a projectile that is already going.
      if (_world->Has<Triggered>(e)) _world->Del<Triggered>(e);
      RemoveProjectile(*_world, e);
      continue;
    }
    engine::Transform* transform = TransformOf(*_world, e);
    if (!transform) continue;
    const Vec3 position = transform->Position();
    const Vec3 delta = aim - position;
    const Vec3 step = Direction(delta) * (projectile.Speed * dt);
    // Lands exactly on the aim point when the step would reach it. At speed 20 and 0.02 seconds
    // the step is 0.4: a gap of 0.3 is closed whole, a gap of 1 shrinks to 0.6.
    transform->SetPosition(position + (delta.SqrLength() <= step.SqrLength() ? delta : step));
    // Turns the visual alone, along the gap as it was before the move. The 1e-10 limit is 0.00001
    // squared, the same cutoff Direction uses, below which there is no direction to look along.
    if (const ProjectileVisual* visual = _world->TryGet<ProjectileVisual>(e); visual && visual->Visual)
      if (delta.SqrLength() > 1e-10f) visual->Visual->GetTransform().SetRotation(engine::Quat::LookRotation(delta));
  }
}

void ProjectileHitProcessing::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _gameplay = &in.Filter<GamePlayState>().End();
  _touching = &in.Filter<Projectile, Triggered, SceneView>().Exc<DestroyTag>().End();
}

// The enemy touched is the one hurt, even if it is not the projectile's own target. With contacts
// player then enemy, spent goes true, false, true and the projectile is removed; with the player
// alone it ends false and the flight goes on.
void ProjectileHitProcessing::Run() {
  if (_gameplay->Empty()) return;
  for (Entity e : *_touching) {
    const Projectile& projectile = _world->Get<Projectile>(e);
    bool spent = false;
    // Every contact of the step in order, so a player crossing in front does not hide the enemy.
    for (const Entity other : _world->Get<Triggered>(e).Others) {
      spent = true;
      // A contact that is dead or being destroyed uses up the projectile without damage and ends
      // the walk.
      if (other.IsNull() || !_world->IsAlive(other) || _world->Has<DestroyTag>(other)) break;
      if (_world->Has<ZoneInteractorTag>(other) || _world->Has<Turret>(other)) {
        spent = false;
        continue;
      }
      if (_world->Has<Enemy>(other) && _world->Has<Health>(other)) {
        Vec3 aim;
        engine::Transform* transform = TransformOf(*_world, e);
        // Without an aim point or a transform the direction is zero, so the enemy is told (0, 1,
        // 0).
        const Vec3 dir = AimPoint(*_world, other, aim) && transform ? Direction(aim - transform->Position()) : Vec3{};
        if (const EnemyVisual* visual = _world->TryGet<EnemyVisual>(other))
          if (EnemyVisualComponent* component = visual->Component.Get()) component->OnHit();
        // Damage is subtracted, so harm is a negative change. The direction below is overwritten
        // instead, so the later of two hits sets it.
        _world->GetOrAdd<ChangeHealthSignal>(other).Value -= projectile.Damage;
        _world->GetOrAdd<HitDataSignal>(other).HitDirection = {dir.x, 1, dir.z};
      }
      break;
    }
    // After the walk over its contacts: parking ends the entity and its signal with it.
    if (spent) RemoveProjectile(*_world, e);
  }
}

}  // namespace mh
