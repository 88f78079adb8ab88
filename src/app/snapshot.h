#pragma once
#include <string>

#include "platform/scene/scene_fwd.h"

namespace mh::app {

// The game snapshot as one JSON object (see the README for its fields). Fields of parts of the
// game that do not exist yet are absent.
std::string BuildSnapshot(engine::Engine& engine);

}  // namespace mh::app
