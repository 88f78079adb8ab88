/*
 * Makes the carrier and carrier spawner components known to the content registry under the names
 * that content uses.
 */
#include "npc/carriers/carriers_content.h"

#include "npc/carriers/carrier_scene_components.h"
#include "platform/content/registry.h"

namespace mh {

void RegisterCarriersContent(engine::content::ContentRegistry& registry) {
  registry.RegisterComponent<CarrierComponent>("CarrierComponent");
  registry.RegisterComponent<CarrierSpawnerComponent>("CarrierSpawnerComponent");
}

}  // namespace mh
