#pragma once
// The shooting units' and projectiles' components. Signals here are removed at the end of the frame.
#include "defence/shooting/shooting_data.h"
#include "platform/core/object.h"
#include "platform/ecs/entity.h"
#include "platform/math/vec.h"

namespace engine {
class SceneObject;
namespace content {
class Template;
}
}  // namespace engine

namespace mh {

// Kinds of particle effect a shot shows at the muzzle.
enum class ParticleType : int { None = 0, Shoot = 1, Boom = 2, Upgrade = 3 };

struct ShootingUnit {
  mh::ShootingData ShootingData;  // filled by the owner (turret level, the player's weapon)
  float ProjectileSpeed = 0.f;
  engine::Ref<engine::SceneObject> ShootPointTransform;  // the muzzle
  engine::Ref<engine::content::Template> ProjectileTemplate;
  mh::ParticleType ParticleType = mh::ParticleType::None;
};

// The unit looks for targets.
struct CanShootTag {};

struct ShootTarget {
  engine::ecs::Entity Target = engine::ecs::Entity::Null();
};

// The target was set or dropped this frame.
struct TargetUpdatedSignal {};

struct ReloadTimer {
  float RemainingTime = 0.f;
};

// The unit fires only at its animation's firing moment (ShootEventSignal).
struct WaitShootAnimationEventTag {};

// Fire now.
struct ShootEventSignal {};

// A shot request, on its own entity.
struct ShootSignal {
  mh::ShootingUnit ShootingUnit;
  engine::ecs::Entity TargetEntity = engine::ecs::Entity::Null();
};

// What a unit's shooting animations do: the fire cue, and the aim pose while it has a target.
class IShootingAnimations {
 public:
  virtual ~IShootingAnimations() = default;
  virtual void Shoot(float reload) = 0;
  virtual void ChangeShootState(bool state) = 0;
};

struct ShootingAnimations {
  engine::Ref<engine::Object> Owner;  // keeps the pointer below from outliving its scene component
  IShootingAnimations* Component = nullptr;

  [[nodiscard]] IShootingAnimations* Get() const { return Owner ? Component : nullptr; }
};

// The part that turns towards the target (a turret's gun); without it the whole unit turns.
struct RotationObject {
  engine::Ref<engine::SceneObject> Transform;
};

struct Projectile {
  engine::ecs::Entity TargetEntity = engine::ecs::Entity::Null();
  float Damage = 0.f;
  float Speed = 0.f;
};

// The projectile's visual, turned along the flight.
struct ProjectileVisual {
  engine::Ref<engine::SceneObject> Visual;
};

// On a struck enemy: the direction its body falls if the hit kills it.
struct HitDataSignal {
  engine::Vec3 HitDirection;
};

// A particle effect to show, on its own entity; the effects' part shows it.
struct ShowParticleSignal {
  mh::ParticleType Type = mh::ParticleType::None;
  engine::Vec3 Position;
  engine::Ref<engine::SceneObject> Parent;
};

}  // namespace mh
