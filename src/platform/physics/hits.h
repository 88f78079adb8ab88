#pragma once
// Results of ray casts and sweeps.
#include "platform/math/vec.h"

namespace engine::physics {

class Collider;

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point;
  Vec3 normal;  // the surface normal of the collider hit, facing the caster
  float distance = 0;
};

// A sweep reports the distance it can travel before touching (the last free distance).
using SweepHit = RaycastHit;

// Whether a query sees trigger colliders.
enum class QueryTriggers { Collide, Ignore };

}  // namespace engine::physics
