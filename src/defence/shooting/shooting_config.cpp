/*
 * Reads the projectile speed and the nested player record, passing the latter to the shared
 * shooting reader, and reports a failure when that record is absent.
 */
#include "defence/shooting/shooting_config.h"

#include "platform/content/range_checks.h"

namespace mh {

void ShootingConfig::ReadFields(engine::content::FieldReader& reader) {
  engine::content::checks::ReadPositive(reader, "ProjectileSpeed", ProjectileSpeed);
  reader.Record("PlayerShootingData", [this](engine::content::FieldReader& r) { ReadShootingData(r, PlayerShootingData); });
  if (!reader.Has("PlayerShootingData")) reader.Fail("PlayerShootingData", "is required");
}

}  // namespace mh
