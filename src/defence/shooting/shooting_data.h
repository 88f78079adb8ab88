#pragma once
// How something shoots: damage per projectile, time between shots and reach. A plain value
// record, read from content wherever a shooter is configured (turret levels, later weapons).
namespace engine::content {
class FieldReader;
}

namespace mh {

struct ShootingData {
  float Damage = 0.f;          // health points per projectile
  float Reload = 0.f;          // seconds between shots
  float AttackDistance = 0.f;  // world units
};

// Reads the record's fields into `out` (absent fields keep its values). Damage and AttackDistance
// must be >= 0; Reload must be > 0, since the fire rate is 1 / Reload.
void ReadShootingData(engine::content::FieldReader& reader, ShootingData& out);

}  // namespace mh
