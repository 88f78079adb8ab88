#pragma once
// The shape shared by the providers that are configuration assets.
#include "frame/runner/systems_provider.h"
#include "platform/content/asset.h"

namespace mh {

class AssetSystemsProvider : public engine::content::Asset, public ISystemsProvider {};

}  // namespace mh
