#pragma once
// The enemies' scene side: each component puts its data on its entity when the entity is made.
// - NavigationPointsComponent: the path's waypoints, in list order, at height 0.
// - EnemyVisualComponent: the enemy's look. Its object is the enemy's root; `_body` is the part
//   that falls when it dies. OnDeath topples the body away from the killing shot (a fall of
//   kFallTime) and, after the stay, sinks the root to a depth of 8 m over the disappear time;
//   OnHit bursts the hit particles and flashes the body a little larger for a moment.
//   `_animator` walks the enemy: Move(ratio) sets its "speed" (1 in the dark, less in a safe
//   zone), which paces the walk cycle; death stops it. A hit puts `_hitMaterial` on the entity's
//   visual parts for the configured ChangeMaterialTime; death puts `_deathMaterial` on them for
//   good.
#include <vector>

#include "frame/views/view_element.h"
#include "platform/core/object.h"
#include "platform/math/vec.h"
#include "platform/tween/tween_handle.h"

namespace engine {
class SceneObject;
namespace animation {
class Animator;
}
namespace render {
class Material;
}
}  // namespace engine

namespace mh {

class EnemiesConfig;

class EnemyComponent : public ViewComponent {
 public:
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;
};

class TargetPointComponent : public ViewComponent {
 public:
  void ReadFields(engine::content::FieldReader& reader) override;
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;

  engine::Ref<engine::SceneObject> _pointTransform;
};

class NavigationPointsComponent : public ViewComponent {
 public:
  void ReadFields(engine::content::FieldReader& reader) override;
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;

  std::vector<engine::Ref<engine::SceneObject>> _navigationPoints;
};

class EnemyVisualComponent : public ViewComponent {
 public:
  static constexpr float kFallTime = 0.35f;
  static constexpr float kSinkDepth = -8.f;

  void ReadFields(engine::content::FieldReader& reader) override;
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;

  void Move(float speedRatio);
  void OnHit();
  void OnDeath(engine::Vec3 hitDirection, float force, float disappearTime, float stayTime);
  void ToggleAnimator(bool value);

  engine::Ref<engine::SceneObject> _body;
  engine::Ref<engine::animation::Animator> _animator;  // optional
  engine::Ref<engine::SceneObject> _hitParticles;
  engine::Ref<engine::render::Material> _hitMaterial;
  engine::Ref<engine::render::Material> _deathMaterial;
  engine::Ref<EnemiesConfig> _enemiesConfig;

 protected:
  void OnDestroy() override;

 private:
  bool _dead = false;
  engine::ecs::World* _world = nullptr;
  engine::ecs::Entity _entity = engine::ecs::Entity::Null();
  engine::Vec3 _bodyScale{1, 1, 1};
  engine::tween::TweenHandle _hit;
  engine::tween::TweenHandle _fall;
  engine::tween::TweenHandle _sink;
};

}  // namespace mh
