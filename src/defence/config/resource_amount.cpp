#include "defence/config/resource_amount.h"

#include "platform/content/range_checks.h"

namespace mh {

void ReadResourceAmount(engine::content::FieldReader& reader, ResourceAmount& out) {
  // Any resource type of the economy, money included; type ids are never negative.
  engine::content::checks::ReadNonNegative(reader, "ResourceId", out.ResourceId);
  engine::content::checks::ReadPositive(reader, "Amount", out.Amount);
}

}  // namespace mh
