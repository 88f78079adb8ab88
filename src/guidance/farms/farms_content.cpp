/*
 * Registers the farms' three scene components with the content registry, each under a string key
 * equal to its class name.
 */
#include "guidance/farms/farms_content.h"

#include "guidance/farms/farm_scene_components.h"
#include "platform/content/registry.h"

namespace mh {

void RegisterFarmsContent(engine::content::ContentRegistry& registry) {
  registry.RegisterComponent<FarmComponent>("FarmComponent");
  registry.RegisterComponent<FarmVisualComponent>("FarmVisualComponent");
  registry.RegisterComponent<CarrierVisualComponent>("CarrierVisualComponent");
}

}  // namespace mh
