#pragma once
// The content types of the HUD's counter widgets.
#include "platform/content/registry.h"

namespace mh {

void RegisterHudContent(engine::content::ContentRegistry& registry);

}  // namespace mh
