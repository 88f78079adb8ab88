/*
 * Runs an enemy's life from spawn to removal. SpawnEnemyEntity builds the entity, the moving
 * system advances it along its lane by waypoint index, and the safe zone system only swaps the
 * speed that the moving system reads. The end comes through DestroyTag, either shot to zero or
 * touching a gate. The Enemy component is the shared mark of a living enemy: the filters and the
 * gate damage look for it, so deleting it takes a body out of these rules at once.
 */
#include "defence/enemies/enemy_systems.h"

#include <cmath>

#include "defence/camp/camp_components.h"
#include "defence/config/camps_config.h"
#include "defence/enemies/enemy_components.h"
#include "defence/enemies/enemy_scene_components.h"
#include "defence/health/health.h"
#include "defence/player/player_components.h"
#include "defence/shooting/shooting_components.h"
#include "economy/physics/trigger_exit.h"
#include "frame/lifetime/destroy_tag.h"
#include "frame/physics/physics_signals.h"
#include "frame/runner/time_service.h"
#include "frame/states/game_states.h"
#include "frame/states/level_components.h"
#include "frame/views/scene_view.h"
#include "frame/views/view_element.h"
#include "platform/core/random.h"
#include "platform/log/log.h"
#include "platform/physics/collider.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace mh {

using engine::Vec3;
using engine::ecs::Entity;

namespace {

// `point` shifted sideways by `offset` from the segment running from `from` to `to`.
Vec3 Shift(Vec3 point, Vec3 from, Vec3 to, float offset) {
  // The dominant axis picks the sideways direction, and the sign keeps a positive offset on the
  // same side of travel: with offset 1, walking +x adds 1 to z, walking +z takes 1 from x.
  if (std::fabs(from.x - to.x) > std::fabs(from.z - to.z))
    point.z += offset * (to.x - from.x >= 0 ? 1.f : -1.f);
  else
    point.x += offset * (to.z - from.z >= 0 ? -1.f : 1.f);
  return point;
}

}  // namespace

// Both segments at a waypoint shift it, so the lanes stay parallel to the path at its bends.
Vec3 LanePoint(const NavigationPoints& path, int index, float offset) {
  const auto& p = path.Points;
  const auto i = static_cast<std::size_t>(index);
  Vec3 dest = p[i];
  // Take the path (0,0), (10,0), (10,10) in x and z with offset 1: at index 1 the first segment
  // gives (10,1) and the second (9,1), the inner corner.
  if (index > 0) dest = Shift(dest, p[i - 1], p[i], offset);
  if (i + 1 < p.size()) dest = Shift(dest, dest, p[i + 1], offset);
  return dest;
}

float DeadBodyDestroyTime(const EnemiesConfig& config) {
  // A tenth of a second past the sink's end, so the body is gone only once it is under ground.
  return 2.f * (config.DeadEnemyStayTime * 0.5f + config.DeadEnemyDisappearTime + 0.1f);
}

Entity SpawnEnemyEntity(engine::ecs::World& world, const EnemiesConfig& config, EnemyType type, engine::Random& random) {
  const EnemyParameters* p = config.Parameters(type);
  engine::content::Template* enemyTemplate = p ? p->Template.Get() : nullptr;
  if (!enemyTemplate) {
    engine::log::Error("Enemies: no template for enemy type " + std::to_string(static_cast<int>(type)));
    return Entity::Null();
  }
  // The lane is drawn for a boss too and zeroed later, so the random sequence advances equally for
  // each kind.
  float offset = random.Range(config.MinSpawnOffset, config.MaxSpawnOffset);
  engine::Engine& engine = engine::Engine::Instance();
  const std::vector<engine::SceneObject*> roots = engine.Instantiate(*enemyTemplate);
  ViewElement* element = nullptr;
  for (engine::SceneObject* root : roots)
    if (!element) element = root->GetComponentInChildren<ViewElement>();
  if (!element) {
    engine::log::Error("Enemies: the template " + enemyTemplate->Path() + " has no ViewElement");
    for (engine::SceneObject* root : roots) engine.Destroy(*root);
    return Entity::Null();
  }
  const Entity enemy = world.NewEntity();
  world.Add<LevelEntityTag>(enemy);
  world.Add<EnemySpawnedSignal>(enemy);
  world.Add<BelongsToSubWave>(enemy);
  // Spawning the view comes before the parameters are written, so that values from the kind's
  // configuration replace what the scene components put on the entity.
  element->Spawn(enemy, world);
  if (type == EnemyType::Boss) {
    world.GetOrAdd<BossTag>(enemy);
    offset = 0;
  }
  for (Entity path : world.Filter<NavigationPoints>().End()) {
    const NavigationPoints& points = world.Get<NavigationPoints>(path);
    if (points.Points.empty()) continue;
    if (const SceneView* view = world.TryGet<SceneView>(enemy); view && view->SceneTransform)
      view->SceneTransform->SetPosition(points.Points.front() + Vec3{offset, 0, 0});
    // Waypoint 0 is where it stands, so walking starts at 1; on a path of one point that index is
    // already past the end and the enemy stays put.
    world.GetOrAdd<EnemyDestinationIndex>(enemy).Index = 1;
  }
  Health& health = world.GetOrAdd<Health>(enemy);
  // The maximum goes in first, because SetCurrentHealth clamps to it: on a fresh Health with
  // maximum 0 the value would end up 0.
  health.MaxHealth = p->Health;
  health.SetCurrentHealth(p->Health);
  Enemy& data = world.GetOrAdd<Enemy>(enemy);
  data.EnemyType = type;
  data.Damage = p->Damage;
  data.MovingOffset = offset;
  data.Speed = p->FastSpeed;
  return enemy;
}

void GateDamageProcessing::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  in.Required(_config);
  _gates = &in.Filter<GateTag, Triggered, Health>().End();
}

void GateDamageProcessing::Run() {
  for (Entity gate : *_gates)
    for (const Entity other : _world->Get<Triggered>(gate).Others) {
      if (other.IsNull() || !_world->IsAlive(other)) continue;
      const Enemy* enemy = _world->TryGet<Enemy>(other);
      if (!enemy) continue;
      // Damage adds up while the lock does not: two enemies of damage 10 and 25 make -35, but the
      // lock is just set to the same time again.
      _world->GetOrAdd<ChangeHealthSignal>(gate).Value -= enemy->Damage;
      _world->GetOrAdd<LockHealthRestore>(gate).RemainingTime = _config->LockHealthRestoreTime;
    }
}

void EnemyDestroyProcessing::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  in.Required(_config);
  _hit = &in.Filter<Enemy, Health, HitDataSignal, HealthChangedSignal>().Exc<DestroyTag>().End();
  _touching = &in.Filter<Enemy, Triggered, SceneView>().Exc<DestroyTag>().End();
}

void EnemyDestroyProcessing::Run() {
  for (Entity e : *_hit) {
    if (_world->Get<Health>(e).CurrentHealth() > 0) continue;
    const Enemy& enemy = _world->Get<Enemy>(e);
    // The reward request rides on an entity of its own, so it does not depend on the dying
    // enemy's.
    if (const EnemyParameters* p = _config->Parameters(enemy.EnemyType))
      _world->Add<GiveRewardsSignal>(_world->NewEntity()).Rewards.assign(1, p->Reward);
    const Vec3 hit = _world->Get<HitDataSignal>(e).HitDirection;
    if (const ColliderComponent* collider = _world->TryGet<ColliderComponent>(e))
      if (engine::physics::Collider* own = collider->OwnCollider.Get()) own->SetEnabled(false);
    _world->Add<DestroyTag>(e).DestroyTime = DeadBodyDestroyTime(*_config);
    if (const EnemyVisual* visual = _world->TryGet<EnemyVisual>(e))
      if (EnemyVisualComponent* component = visual->Component.Get())
        component->OnDeath(hit, _config->DeadEnemyRagdollForce, _config->DeadEnemyDisappearTime,
                           _config->DeadEnemyStayTime);
    // Deleted last, as the reward lookup above still reads it. BelongsToSubWave stays until the
    // entity goes, so a wave lasts as long as its bodies.
    _world->Del<Enemy>(e);
  }
  // The filter is brought up to date after the loop above: one it killed is not in it.
  for (Entity e : *_touching) {
    for (const Entity other : _world->Get<Triggered>(e).Others) {
      if (other.IsNull() || !_world->IsAlive(other) || !_world->Has<GateTag>(other)) continue;
      _world->Add<DestroyTag>(e).DestroyTime = 0;
      break;
    }
  }
}

void EnemiesSafeZoneEnterExitProcessing::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  in.Required(_config);
  _changed = &in.Filter<Enemy, InSafeZoneUpdatedSignal>().End();
}

void EnemiesSafeZoneEnterExitProcessing::Run() {
  for (Entity e : *_changed) {
    Enemy& enemy = _world->Get<Enemy>(e);
    const EnemyParameters* p = _config->Parameters(enemy.EnemyType);
    if (!p) continue;
    // The tag decides, not the signal, which says only that something changed; a kind without
    // parameters keeps its speed.
    enemy.Speed = _world->Has<InSafeZoneTag>(e) ? p->SlowSpeed : p->FastSpeed;
  }
}

void EnemiesMovingProcessing::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  in.Required(_config);
  in.Service(_time);
  _gameplay = &in.Filter<GamePlayState>().End();
  _paths = &in.Filter<NavigationPoints>().End();
  _enemies = &in.Filter<Enemy, EnemyDestinationIndex, SceneView>().End();
}

void EnemiesMovingProcessing::Run() {
  if (_gameplay->Empty() || !_time) return;
  const float dt = _time->DeltaTime;
  for (Entity pathEntity : *_paths) {
    const NavigationPoints& path = _world->Get<NavigationPoints>(pathEntity);
    const int count = static_cast<int>(path.Points.size());
    for (Entity e : *_enemies) {
      EnemyDestinationIndex& destination = _world->Get<EnemyDestinationIndex>(e);
      // An index equal to the count means the path is finished, and the enemy stays where it is.
      if (destination.Index >= count || destination.Index < 0) continue;
      engine::Transform* transform = _world->Get<SceneView>(e).SceneTransform;
      if (!transform || !_world->Get<SceneView>(e).SceneObject) continue;
      const Enemy& enemy = _world->Get<Enemy>(e);
      const Vec3 dest = LanePoint(path, destination.Index, enemy.MovingOffset);
      const Vec3 position = transform->Position();
      Vec3 delta = dest - position;
      // Distance is measured on the ground plane, so the enemy keeps its own height and the
      // waypoints' height of 0 does not pull it.
      delta.y = 0;
      const float length = delta.Length();
      const Vec3 dir = length > 0.00001f ? delta / length : Vec3{};
      const Vec3 step = dir * (enemy.Speed * dt);
      const float d2 = delta.SqrLength();
      // With speed 3 and a frame of 0.1 s the step is 0.3: if only 0.2 is left, the enemy moves
      // that 0.2 and lands on the point.
      transform->SetPosition(position + (d2 < step.SqrLength() ? delta : step));
      if (d2 >= 1e-10f) transform->SetRotation(engine::Quat::LookRotation(delta));
      if (const EnemyVisual* visual = _world->TryGet<EnemyVisual>(e))
        if (EnemyVisualComponent* component = visual->Component.Get()) {
          const EnemyParameters* p = _config->Parameters(enemy.EnemyType);
          // A fast speed of 4 and a current speed of 1 give 0.25; a fast speed of 0 gives 0 rather
          // than a division by zero.
          component->Move(p && p->FastSpeed > 0 ? enemy.Speed / p->FastSpeed : 0.f);
        }
      // The distance is the one before this frame's step, so the index moves on a frame after the
      // enemy comes within tolerance.
      if (d2 < DISTANCE_TOLERANCE * DISTANCE_TOLERANCE) ++destination.Index;
    }
  }
}

}  // namespace mh
