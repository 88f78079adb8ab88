/*
 * Decides whether a deposit is within a miner's reach by two tests in turn, the flat distance
 * first and then the angle to the miner's forward direction.
 */
#include "defence/mining/mining_utils.h"

#include <algorithm>
#include <cmath>

#include "economy/resources/resources_config.h"
#include "platform/scene/transform.h"

namespace mh {

float MiningUtils::AngleDegrees(engine::Vec3 a, engine::Vec3 b) {
  const float lengths = std::sqrt(a.SqrLength() * b.SqrLength());
  // A zero direction, as for a deposit right at the miner, would divide by zero below; 0 degrees
  // lets it pass any cone wider than 0.
  if (lengths < 1e-15f) return 0.f;
  // Rounding can push the quotient just past 1, where acos gives NaN.
  return engine::Degrees(std::acos(std::clamp(engine::Dot(a, b) / lengths, -1.f, 1.f)));
}

bool MiningUtils::IsInAggroCone(engine::Vec3 depositPosition, const engine::Transform& miner,
                                const ResourcesConfig& config, bool isAggroing) {
  const engine::Vec3 minerPosition = miner.Position();
  const engine::Vec3 offset{depositPosition.x - minerPosition.x, 0.f, depositPosition.z - minerPosition.z};
  const float d = offset.Length();
  const float range = config.employeeAggroRange + (isAggroing ? config.aggroRangeIncreaseWhenHasAggro : 0.f);
  if (!(d < range)) return false;
  const engine::Vec3 direction = d <= 0.00001f ? engine::Vec3{} : offset / d;
  const float cone =
      config.employeeAggroConeSizeInDegrees + (isAggroing ? config.aggroConeSizeIncreaseInDegreesWhenHasAggro : 0.f);
  return AngleDegrees(miner.Forward(), direction) < cone / 2.f;
}

}  // namespace mh
