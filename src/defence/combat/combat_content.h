#pragma once
// The content types of shooting: its configuration, shooting units, projectiles and guns.
#include "platform/content/registry.h"

namespace mh {

void RegisterCombatContent(engine::content::ContentRegistry& registry);

}  // namespace mh
