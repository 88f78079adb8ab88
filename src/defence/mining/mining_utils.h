#pragma once
// Whether a deposit lies in a miner's aggro cone: nearer than the range on the ground plane
// (x and z) and within half the cone's angle of the miner's forward direction. A deposit right
// at the miner counts as ahead. With isAggroing the range and the cone grow by the configured
// increases (no caller asks for that today).
#include "platform/math/vec.h"
#include "platform/scene/scene_fwd.h"

namespace mh {

class ResourcesConfig;

struct MiningUtils {
  [[nodiscard]] static bool IsInAggroCone(engine::Vec3 depositPosition, const engine::Transform& miner,
                                          const ResourcesConfig& config, bool isAggroing);
  // The angle between two directions in degrees; 0 when either is (almost) zero.
  [[nodiscard]] static float AngleDegrees(engine::Vec3 a, engine::Vec3 b);
};

}  // namespace mh
