#pragma once
// A request to write the economy's progress (on a fresh entity). Any number of requests in a frame
// cause one write, by the next SaveIdleGame system to run.
#include "platform/ecs/world.h"

namespace mh {

struct SaveIdleGameTag {};

inline void RequestIdleGameSave(engine::ecs::World& world) { world.Add<SaveIdleGameTag>(world.NewEntity()); }

}  // namespace mh
