#pragma once
// The content types of the camp: safe zones, buildings, spawn points, the gate and its visuals,
// the gate pointer, and the player's light.
#include "platform/content/registry.h"

namespace mh {

void RegisterCampContent(engine::content::ContentRegistry& registry);

}  // namespace mh
