#pragma once
// Forward declarations of the physics' types, for headers that only pass them around.

namespace engine::physics {

class PhysicsWorld;
struct PhysicsSettings;
class Collider;
class BoxCollider;
class SphereCollider;
class CapsuleCollider;
class Rigidbody;
class Collision;
class IContactListener;
struct ContactPoint;
struct RaycastHit;

}  // namespace engine::physics
