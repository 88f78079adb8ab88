#pragma once
// The content types of the enemies: their configuration (kinds and waves), the enemy's parts and
// the level's path.
#include "platform/content/registry.h"

namespace mh {

void RegisterEnemiesContent(engine::content::ContentRegistry& registry);

}  // namespace mh
