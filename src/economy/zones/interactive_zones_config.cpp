/*
 * Loads one record per zone kind and finds it again by that kind. ReadFields empties the list,
 * then uses Find on the records stored so far to detect a repeated kind, so no separate set is
 * needed. Find returns a pointer into the vector, which a later ReadFields call invalidates.
 */
#include "economy/zones/interactive_zones_config.h"

#include <string>

#include "platform/content/field_reader.h"
#include "platform/content/range_checks.h"

namespace mh {

const InteractionParameters* InteractiveZonesConfig::Find(int interactiveZoneType) const {
  for (const InteractionParameters& p : interactionParameters)
    if (p.interactiveZoneType == interactiveZoneType) return &p;
  return nullptr;
}

void InteractiveZonesConfig::ReadFields(engine::content::FieldReader& reader) {
  using engine::content::checks::ReadNonNegative;
  interactionParameters.clear();
  reader.RecordList("interactionParameters", [this](std::size_t index, engine::content::FieldReader& r) {
    InteractionParameters p;
    r.Int("interactiveZoneType", p.interactiveZoneType);
    // Must run before push_back: afterwards each record would find itself and count as a repeat.
    if (Find(p.interactiveZoneType))
      r.Fail("interactiveZoneType", "zone kind " + std::to_string(p.interactiveZoneType) +
                                        " already has a record (entry " + std::to_string(index) + " repeats it)");
    // A time of 0 is accepted; only negative ones are refused.
    ReadNonNegative(r, "playerInteractionTime", p.playerInteractionTime);
    ReadNonNegative(r, "carrierInteractionTime", p.carrierInteractionTime);
    ReadNonNegative(r, "clientInteractionTime", p.clientInteractionTime);
    ReadNonNegative(r, "autoResourceSpawnTime", p.autoResourceSpawnTime);
    r.Bool("shouldStopToInteract", p.shouldStopToInteract);
    interactionParameters.push_back(p);
  });
}

}  // namespace mh
