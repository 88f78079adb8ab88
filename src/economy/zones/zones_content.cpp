/*
 * Registers the interactive zone classes under their string names, the configuration as an asset
 * and the template as a component.
 */
#include "economy/zones/zones_content.h"

#include "economy/zones/interactive_zone_template.h"
#include "economy/zones/interactive_zones_config.h"
#include "platform/content/registry.h"

namespace mh {

void RegisterZonesContent(engine::content::ContentRegistry& registry) {
  registry.RegisterAsset<InteractiveZonesConfig>("InteractiveZonesConfig");
  registry.RegisterComponent<InteractiveZoneTemplate>("InteractiveZoneTemplate");
}

}  // namespace mh
