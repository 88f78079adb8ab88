#pragma once
// Every content file a run can reach, checked before its first frame, so bad content stops the
// game at once with the file and JSON path named (exit 2) instead of failing minutes later (a
// level that never loads, a unit template first read when the first unit drops).
// - Reached: the scenes of the build settings, every asset and template their objects name, every
//   level of every level list, and whatever those name in turn, until nothing new is found.
// - A file is built as the game builds it (fields read, references resolved) and destroyed before
//   any of it wakes: no event runs, no saved progress changes.
#include "platform/scene/scene_fwd.h"

namespace mh::app {

// Throws ContentError on the first fault found.
void CheckReachableContent(engine::Engine& engine);

}  // namespace mh::app
