#pragma once
// An amount of one kind of resource: one line of a price.
namespace engine::content {
class FieldReader;
}

namespace mh {

struct ResourceAmount {
  int ResourceId = 0;  // a ResourcesType value
  int Amount = 0;
};

// Reads one record; ResourceId must name a resource kind and Amount must be > 0 (a line of a price
// that costs nothing is a mistake in the table).
void ReadResourceAmount(engine::content::FieldReader& reader, ResourceAmount& out);

}  // namespace mh
