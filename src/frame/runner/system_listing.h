#pragma once
#include <string>

#include "platform/ecs/collection.h"

namespace mh {

// Every system of a top-level collection in run order, one line each: the top-level collection,
// a tab, the provider collection it stands in (or "-" for a system directly in the top-level
// collection), a tab, the system's class name ("remove:Type" for a one-frame removal).
std::string ListSystems(const engine::ecs::SystemCollection& topLevel);

}  // namespace mh
