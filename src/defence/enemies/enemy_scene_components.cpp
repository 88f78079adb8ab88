/*
 * Carries authored scene data over to entities and plays an enemy's look. EntityInit relies on the
 * references that ReadFields stored, so reading comes first. The visual component also leaves a
 * reference to itself on the entity, through which the game systems pace its walk and start its
 * death. Hit, fall and sink each have their own tween handle, and `_dead` shuts out later flashes
 * and a second death.
 */
#include "defence/enemies/enemy_scene_components.h"

#include "defence/enemies/enemies_config.h"
#include "defence/enemies/enemy_components.h"
#include "defence/materials/visual_parts_component.h"
#include "platform/animation/animator.h"
#include "platform/content/field_reader.h"
#include "platform/ecs/world.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_runner.h"

namespace mh {
namespace {

engine::tween::TweenRunner& Tweens() { return engine::Engine::Instance().Extension<engine::tween::TweenRunner>(); }

}  // namespace

void EnemyComponent::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  world.GetOrAdd<Enemy>(entity);
}

void TargetPointComponent::ReadFields(engine::content::FieldReader& reader) {
  reader.Reference("_pointTransform", _pointTransform);
}

void TargetPointComponent::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  world.GetOrAdd<TargetPoint>(entity).PointTransform = _pointTransform;
}

void NavigationPointsComponent::ReadFields(engine::content::FieldReader& reader) {
  reader.ReferenceList("_navigationPoints", _navigationPoints);
}

void NavigationPointsComponent::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  std::vector<engine::Vec3>& points = world.GetOrAdd<NavigationPoints>(entity).Points;
  // Starting from an empty list keeps a repeated init from doubling the path.
  points.clear();
  for (const engine::Ref<engine::SceneObject>& point : _navigationPoints) {
    // An unset reference leaves no gap: a list of A, null, C gives A index 0 and C index 1.
    if (!point) continue;
    engine::Vec3 p = point->GetTransform().Position();
    p.y = 0;
    points.push_back(p);
  }
}

void EnemyVisualComponent::ReadFields(engine::content::FieldReader& reader) {
  reader.Reference("_body", _body);
  reader.Reference("_animator", _animator);
  reader.Reference("_hitParticles", _hitParticles);
  reader.Reference("_hitMaterial", _hitMaterial);
  reader.Reference("_deathMaterial", _deathMaterial);
  reader.Reference("_enemiesConfig", _enemiesConfig);
}

void EnemyVisualComponent::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  _world = &world;
  _entity = entity;
  world.GetOrAdd<EnemyVisual>(entity).Component = this;
  // The resting scale is taken before a punch can change it, since OnHit sizes its punch from it.
  if (_body) _bodyScale = _body->GetTransform().LocalScale();
}

void EnemyVisualComponent::Move(float speedRatio) {
  if (_animator) _animator->SetFloat("speed", speedRatio);
}

void EnemyVisualComponent::ToggleAnimator(bool value) {
  if (_animator) _animator->SetEnabled(value);
}

void EnemyVisualComponent::OnHit() {
  if (_hitParticles) engine::render::PlayWithChildren(*_hitParticles, true);
  // Particles still burst on a dead body, but the hit material must not replace the death
  // material.
  if (_dead) return;
  if (_world && _enemiesConfig)
    MaterialChanging::ShowMaterialFor(*_world, _entity, _hitMaterial.Get(), _enemiesConfig->ChangeMaterialTime);
  if (!_body) return;
  // The previous punch ends before a new one starts, so rapid hits do not run two scale tweens on
  // one body.
  _hit.Kill(true);
  _hit = engine::tween::PunchScale(Tweens(), _body->GetTransform(), _bodyScale * 0.18f, 0.15f, 2);
}

void EnemyVisualComponent::OnDeath(engine::Vec3 hitDirection, float force, float disappearTime, float stayTime) {
  if (_dead) return;
  _dead = true;
  _hit.Kill(true);
  ToggleAnimator(false);
  // The dead keep their look: a hit material's timer must not bring the living one back.
  if (_world) MaterialChanging::KeepMaterial(*_world, _entity, _deathMaterial.Get());
  engine::Transform& root = GetTransform();
  // The body topples over, away from the shot, and slides a little with its push.
  if (_body) {
    engine::Transform& body = _body->GetTransform();
    engine::Vec3 away{hitDirection.x, 0, hitDirection.z};
    // A zero or purely vertical hit direction has no horizontal part to normalize, so the body
    // falls backwards instead.
    if (away.SqrLength() < 1e-8f) away = root.Forward() * -1.f;
    away = away.Normalized();
    // Up crossed with the push gives the hinge: for a push along +z the axis is +x, and a positive
    // turn tips the top towards +z.
    const engine::Vec3 axis = engine::Cross(engine::Vec3::Up(), away);
    const engine::Quat start = body.Rotation();
    const engine::Vec3 from = body.Position();
    const engine::Vec3 to = from + away * (0.15f * force);
    engine::Ref<engine::SceneObject> bodyRef = _body;
    _fall = Tweens()
                .To([] { return 0.f; },
                    [bodyRef, axis, start, from, to](float t) {
                      if (!bodyRef) return;
                      engine::Transform& b = bodyRef->GetTransform();
                      // Multiplying on the left of the start rotation turns about a world axis; at
                      // t = 0.5 the tilt is 42.5 degrees.
                      b.SetRotation(engine::Quat::AngleAxis(85.f * t, axis) * start);
                      b.SetPosition(engine::Lerp(from, to, t));
                    },
                    1.f, kFallTime)
                .SetEase(engine::tween::Ease::InQuad);
    _fall.SetOwner(engine::Ref<engine::Object>(this));
  }
  const engine::Vec3 at = root.Position();
  // With a stay of 2 and a disappear time of 3, the sink starts after 1 second and ends at 4. The
  // target height is absolute, wherever the root stood.
  _sink = engine::tween::MoveTo(Tweens(), root, {at.x, kSinkDepth, at.z}, disappearTime)
              .SetEase(engine::tween::Ease::Linear)
              .SetDelay(stayTime * 0.5f);
  _sink.SetOwner(engine::Ref<engine::Object>(this));
}

void EnemyVisualComponent::OnDestroy() {
  _hit.Kill(false);
  _fall.Kill(false);
  _sink.Kill(false);
}

}  // namespace mh
