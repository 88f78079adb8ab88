/*
 * Carries physics events into the entity world. EntityInit gives a listener its entity and world,
 * and later contact events write a signal on that entity for systems to read. RigidbodyRef instead
 * publishes its body once, at EntityInit, and a helper works out a sphere's world radius.
 */
#include "frame/physics/physics_listeners.h"

#include <algorithm>
#include <cmath>

#include "frame/views/scene_view.h"
#include "platform/content/field_reader.h"
#include "platform/ecs/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/scene_object.h"

namespace mh {

void TriggerListener::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  Entity = entity;
  _world = &world;
}

void TriggerListener::OnTriggerEnter(engine::physics::Collider& other) {
  // Events can arrive before EntityInit has run or after the entity is gone; both are dropped.
  if (!_world || !_world->IsAlive(Entity)) return;
  Triggered& signal = _world->GetOrAdd<Triggered>(Entity);
  signal.OtherCollider = &other;
  signal.Other = FindEntityInParents(other.Owner()).entity;
  // One entry is added per event, whatever the lookup returned, so the last item always equals
  // Other.
  signal.Others.push_back(signal.Other);
}

void CollisionListener::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  Entity = entity;
  _world = &world;
}

void CollisionListener::OnCollisionEnter(const engine::physics::Collision& collision) {
  if (!_world || !_world->IsAlive(Entity)) return;
  Collidied& signal = _world->GetOrAdd<Collidied>(Entity);
  engine::SceneObject& other = collision.transform().Object();
  // The whole record is replaced, and the empty Point and Normal clear what an earlier collision
  // left, in case this one reports no contact points.
  signal.Contact = {&collision.collider(), collision.rigidbody(), &other, {}, {}, collision.relativeVelocity()};
  if (collision.contactCount() > 0) {
    signal.Contact.Point = collision.contacts()[0].point;
    signal.Contact.Normal = collision.contacts()[0].normal;
  }
  signal.Other = FindEntityInParents(other).entity;
}

void RigidbodyRef::ReadFields(engine::content::FieldReader& reader) { reader.Reference("_rb", _rb); }

void RigidbodyRef::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  world.GetOrAdd<RigidbodyComponent>(entity).Body = _rb;
}

float PhysicsExtensions::GetScaledRadius(const engine::physics::SphereCollider& sphere) {
  engine::Vec3 scale = sphere.Owner().GetTransform().LossyScale();
  // Absolute values make a mirrored axis count by its size: radius 0.5 with scale (1, -3, 2) gives
  // 0.5 * 3 = 1.5.
  float largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  return std::max(std::fabs(sphere.radius * largest), 1e-5f);
}

}  // namespace mh
