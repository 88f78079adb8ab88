#pragma once
// The content types of the HUD: counter widgets, the fade overlay, the state buttons.
#include "platform/content/registry.h"

namespace mh {

void RegisterHudContent(engine::content::ContentRegistry& registry);

}  // namespace mh
