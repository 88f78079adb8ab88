/*
 * Registers the upgrades configuration as an asset, and the store, its buttons and the from-to
 * counter as components. Each is registered under its class name, the string by which content
 * refers to it.
 */
#include "economy/paying/upgrades_content.h"

#include "economy/upgrades/upgrade_store_widgets.h"
#include "economy/upgrades/upgrades_config.h"
#include "platform/content/registry.h"

namespace mh {

void RegisterUpgradesContent(engine::content::ContentRegistry& registry) {
  registry.RegisterAsset<UpgradesConfig>("UpgradesConfig");
  registry.RegisterComponent<UpgradesStoreComponent>("UpgradesStoreComponent");
  registry.RegisterComponent<UpgradeButtonComponent>("UpgradeButtonComponent");
  registry.RegisterComponent<CloseUpgradeStoreButton>("CloseUpgradeStoreButton");
  registry.RegisterComponent<FromToCounter>("FromToCounter");
}

}  // namespace mh
