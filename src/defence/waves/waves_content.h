#pragma once
// The content types of the waves: the HUD's wave panel.
#include "platform/content/registry.h"

namespace mh {

void RegisterWavesContent(engine::content::ContentRegistry& registry);

}  // namespace mh
