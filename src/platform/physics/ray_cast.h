#pragma once
// A ray against one world shape. A ray that starts inside a shape does not hit it (it has no
// surface to enter through), as in common engines.
#include "platform/physics/shapes.h"

namespace engine::physics {

struct RayHit {
  float distance = 0;
  Vec3 point;
  Vec3 normal;
};

// `direction` must be unit length; hits farther than `maxDistance` do not count.
[[nodiscard]] bool CastRay(const WorldShape& shape, Vec3 origin, Vec3 direction, float maxDistance, RayHit& hit);

}  // namespace engine::physics
