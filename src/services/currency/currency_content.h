#pragma once
// The content types of the wallets: the installer, the provider and the counter widget.
#include "platform/content/registry.h"

namespace mh {

void RegisterCurrencyContent(engine::content::ContentRegistry& registry);

}  // namespace mh
