#pragma once
// Contact signals put on an entity by its scene object's physics listeners, for one frame.
#include <vector>

#include "platform/core/object.h"
#include "platform/ecs/entity.h"
#include "platform/math/vec.h"
#include "platform/physics/physics_fwd.h"
#include "platform/scene/scene_fwd.h"

namespace mh {

// Every trigger-enter since the signal was made, in order: OtherCollider and Other are the
// latest; Others holds all of them, so two that arrive in one step are both seen.
struct Triggered {
  engine::Ref<engine::physics::Collider> OtherCollider;
  engine::ecs::Entity Other = engine::ecs::Entity::Null();
  std::vector<engine::ecs::Entity> Others;

  // The list keeps its capacity in the pool's slot, so the signal of every step allocates nothing.
  static void AutoReset(Triggered& signal) {
    signal.OtherCollider = nullptr;
    signal.Other = engine::ecs::Entity::Null();
    signal.Others.clear();
  }
};

// A solid contact as this entity met it. The engine's own record lives only during its event,
// so the signal keeps a copy that stays safe for the rest of the frame.
struct ContactRecord {
  engine::Ref<engine::physics::Collider> OtherCollider;
  engine::Ref<engine::physics::Rigidbody> OtherBody;
  engine::Ref<engine::SceneObject> OtherObject;  // the other body's object, or its collider's
  engine::Vec3 Point;
  engine::Vec3 Normal;  // from the other towards this entity's collider
  engine::Vec3 RelativeVelocity;
};

struct Collidied {
  ContactRecord Contact;
  engine::ecs::Entity Other = engine::ecs::Entity::Null();
};

}  // namespace mh
