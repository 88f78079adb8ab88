#include "defence/config/resource_amount.h"

#include "defence/config/content_checks.h"
#include "defence/config/resources_type.h"

namespace mh {

void ReadResourceAmount(engine::content::FieldReader& reader, ResourceAmount& out) {
  reader.Int("ResourceId", out.ResourceId);
  if (out.ResourceId < 0 || out.ResourceId >= kResourcesTypeCount)
    reader.Fail("ResourceId", "must be a resource kind in 0.." + std::to_string(kResourcesTypeCount - 1) +
                                  " (Iron, Gold, Crystal), got " + std::to_string(out.ResourceId));
  content_checks::ReadPositive(reader, "Amount", out.Amount);
}

}  // namespace mh
