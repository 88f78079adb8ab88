/*
 * Reads the three shooting values through range checks that let damage and distance be zero but
 * not the reload time.
 */
#include "defence/shooting/shooting_data.h"

#include "platform/content/range_checks.h"

namespace mh {

void ReadShootingData(engine::content::FieldReader& reader, ShootingData& out) {
  engine::content::checks::ReadNonNegative(reader, "Damage", out.Damage);
  engine::content::checks::ReadPositive(reader, "Reload", out.Reload);
  engine::content::checks::ReadNonNegative(reader, "AttackDistance", out.AttackDistance);
}

}  // namespace mh
