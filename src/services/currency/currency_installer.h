#pragma once
// Puts the application's wallets into its container: a WalletsFacade of _totalWallets wallets
// (3 unless authored), which loads the stored amounts when it is made.
#include "frame/containers/installers.h"

namespace mh {

class CurrencyInstaller : public ASOInstaller {
 public:
  void ReadFields(engine::content::FieldReader& reader) override;
  void Install(IContainer& container) override;

 private:
  int _totalWallets = 3;
};

}  // namespace mh
