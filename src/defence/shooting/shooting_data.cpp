#include "defence/shooting/shooting_data.h"

#include "defence/config/content_checks.h"

namespace mh {

void ReadShootingData(engine::content::FieldReader& reader, ShootingData& out) {
  content_checks::ReadNonNegative(reader, "Damage", out.Damage);
  content_checks::ReadPositive(reader, "Reload", out.Reload);
  content_checks::ReadNonNegative(reader, "AttackDistance", out.AttackDistance);
}

}  // namespace mh
