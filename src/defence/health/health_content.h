#pragma once
// The content types of health (the scene component that gives an entity its health).
#include "platform/content/registry.h"

namespace mh {

void RegisterHealthContent(engine::content::ContentRegistry& registry);

}  // namespace mh
