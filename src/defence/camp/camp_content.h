#pragma once
// The content types of the camp: safe zones, buildings, spawn points, the gate and its visuals.
#include "platform/content/registry.h"

namespace mh {

void RegisterCampContent(engine::content::ContentRegistry& registry);

}  // namespace mh
