/*
 * Turns a physics trigger exit into a TriggerExit on the listener's entity, and publishes an
 * object's collider as a ColliderComponent. The listener gets its entity from EntityInit or,
 * failing that, looks it up at an exit.
 */
#include "economy/physics/trigger_exit.h"

#include "frame/views/scene_view.h"
#include "platform/content/field_reader.h"
#include "platform/ecs/world.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"

namespace mh {

void TriggerExitListener::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  Entity = entity;
  _world = &world;
}

void TriggerExitListener::OnTriggerExit(engine::physics::Collider& other) {
  if (Entity.IsNull()) {
    // Never spawned: its entity is the one its object (or a parent) belongs to.
    FoundEntity own = FindEntityInParents(Owner());
    Entity = own.entity;
    _world = own.world;
  }
  if (!_world || !_world->IsAlive(Entity)) return;
  // The entity holds one TriggerExit at a time: another exit before it is removed overwrites both
  // fields.
  TriggerExit& exit = _world->GetOrAdd<TriggerExit>(Entity);
  exit.OtherCollider = &other;
  exit.Other = FindEntityInParents(other.Owner()).entity;
}

void ColliderRef::ReadFields(engine::content::FieldReader& reader) { reader.Reference("objectCollider", objectCollider); }

void ColliderRef::Awake() {
  // An authored collider is kept; only an empty reference is filled.
  if (!objectCollider) objectCollider = Owner().GetComponent<engine::physics::Collider>();
}

void ColliderRef::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  world.GetOrAdd<ColliderComponent>(entity).OwnCollider = objectCollider;
}

}  // namespace mh
