#pragma once
// The content types of the player's light and start position.
#include "platform/content/registry.h"

namespace mh {

void RegisterPlayerContent(engine::content::ContentRegistry& registry);

}  // namespace mh
