/*
 * Ties the content type name "HealthComponent" to its class in the registry passed in.
 */
#include "defence/health/health_content.h"

#include "defence/health/health_component.h"

namespace mh {

void RegisterHealthContent(engine::content::ContentRegistry& registry) {
  registry.RegisterComponent<HealthComponent>("HealthComponent");
}

}  // namespace mh
