#include "services/currency/currency_installer.h"

#include <memory>

#include "platform/content/field_reader.h"
#include "services/currency/wallet.h"

namespace mh {

void CurrencyInstaller::ReadFields(engine::content::FieldReader& reader) {
  reader.Int("_totalWallets", _totalWallets);
  // The player's, the round reward's and the offline earnings' wallets are reached by index.
  if (_totalWallets < WalletsFacade::kDefaultWallets)
    reader.Fail("_totalWallets", "at least " + std::to_string(WalletsFacade::kDefaultWallets) + " wallets are needed");
}

void CurrencyInstaller::Install(IContainer& container) {
  container.Bind(std::make_shared<WalletsFacade>(_totalWallets));
}

}  // namespace mh
