/*
 * Registers the wallet installer and the currency systems provider as assets, and the money
 * counter as a component placed on scene objects.
 */
#include "services/currency/currency_content.h"

#include "services/currency/currency_installer.h"
#include "services/currency/currency_provider.h"
#include "services/currency/wallet_ui.h"

namespace mh {

void RegisterCurrencyContent(engine::content::ContentRegistry& registry) {
  registry.RegisterAsset<CurrencyInstaller>("CurrencyInstaller");
  registry.RegisterAsset<CurrencyProvider>("CurrencyProvider");
  registry.RegisterComponent<WalletUI>("WalletUI");
}

}  // namespace mh
