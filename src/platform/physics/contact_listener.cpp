/*
 * Resolves the other side's transform, preferring its body's over its collider's.
 */
#include "platform/physics/contact_listener.h"

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace engine::physics {

Transform& Collision::transform() const { return _body ? _body->GetTransform() : _other->GetTransform(); }

}  // namespace engine::physics
