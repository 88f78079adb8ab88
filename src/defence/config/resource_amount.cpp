#include "defence/config/resource_amount.h"

#include "defence/config/content_checks.h"

namespace mh {

void ReadResourceAmount(engine::content::FieldReader& reader, ResourceAmount& out) {
  // Any resource type of the economy, money included; type ids are never negative.
  content_checks::ReadNonNegative(reader, "ResourceId", out.ResourceId);
  content_checks::ReadPositive(reader, "Amount", out.Amount);
}

}  // namespace mh
