/*
 * Makes the economy's types known to the content registry, first through each folder's own
 * function, then directly for the trigger components and the system providers. The strings are the
 * names the types are registered under, so content that uses them has to match.
 */
#include "economy/providers/economy_content.h"

#include "economy/physics/trigger_exit.h"
#include "economy/providers/arcade_idle_mechanic_provider.h"
#include "economy/resources/resources_content.h"
#include "economy/paying/unlocking_content.h"
#include "economy/paying/upgrades_content.h"
#include "economy/visualisation/visualisation_content.h"
#include "economy/zones/zones_content.h"
#include "platform/content/registry.h"

namespace mh {

void RegisterEconomyContent(engine::content::ContentRegistry& registry) {
  RegisterEconomyResourcesContent(registry);
  RegisterVisualisationContent(registry);
  RegisterUnlockingContent(registry);
  RegisterUpgradesContent(registry);
  RegisterZonesContent(registry);
  registry.RegisterComponent<TriggerExitListener>("TriggerExitListener");
  registry.RegisterComponent<ColliderRef>("ColliderRef");
  // The late provider relies on the JoystickConfig that the first one injects.
  registry.RegisterAsset<ArcadeIdleMechanicProvider>("ArcadeIdleMechanicProvider");
  registry.RegisterAsset<LateArcadeIdleMechanicProvider>("LateArcadeIdleMechanicProvider");
}

}  // namespace mh
