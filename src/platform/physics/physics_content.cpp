/*
 * Binds each physics component class to the fixed name under which the content registry knows it,
 * so content depends on these strings and not on the C++ class names.
 */
#include "platform/physics/physics_content.h"

#include "platform/content/registry.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace engine::physics {

void RegisterPhysicsContent(content::ContentRegistry& registry) {
  registry.RegisterComponent<SphereCollider>("SphereCollider");
  registry.RegisterComponent<BoxCollider>("BoxCollider");
  registry.RegisterComponent<CapsuleCollider>("CapsuleCollider");
  registry.RegisterComponent<Rigidbody>("Rigidbody");
}

}  // namespace engine::physics
