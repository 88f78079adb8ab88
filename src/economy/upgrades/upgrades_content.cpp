/*
 * Lets the content registry create an UpgradesConfig asset from the type name "UpgradesConfig".
 */
#include "economy/upgrades/upgrades_content.h"

#include "economy/upgrades/upgrades_config.h"
#include "platform/content/registry.h"

namespace mh {

void RegisterUpgradesContent(engine::content::ContentRegistry& registry) {
  registry.RegisterAsset<UpgradesConfig>("UpgradesConfig");
}

}  // namespace mh
