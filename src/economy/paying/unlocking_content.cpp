/*
 * Registers the unlockables configuration as an asset and the zone component that refers to it,
 * each under its class name.
 */
#include "economy/paying/unlocking_content.h"

#include "economy/paying/unlock_progress_component.h"
#include "economy/unlocking/unlockables_config.h"
#include "platform/content/registry.h"

namespace mh {

void RegisterUnlockingContent(engine::content::ContentRegistry& registry) {
  registry.RegisterAsset<UnlockablesConfig>("UnlockablesConfig");
  registry.RegisterComponent<UnlockProgressComponent>("UnlockProgressComponent");
}

}  // namespace mh
