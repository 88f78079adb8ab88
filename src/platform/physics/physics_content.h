#pragma once
// Content names of the physics components.
namespace engine::content {
class ContentRegistry;
}

namespace engine::physics {

// Registers "SphereCollider", "BoxCollider", "CapsuleCollider" and "Rigidbody".
void RegisterPhysicsContent(content::ContentRegistry& registry);

}  // namespace engine::physics
