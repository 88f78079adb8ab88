/*
 * Copies the engine's clock into the shared TimeService, narrowing game time to float.
 */
#include "frame/runner/time_systems.h"

namespace mh {

void FrameTimeSystem::Run() {
  _time->Time = static_cast<float>(_engineTime.time);
  _time->DeltaTime = _engineTime.deltaTime;
}

void FixedTimeSystem::Run() { _time->FixedDeltaTime = _engineTime.fixedDeltaTime; }

}  // namespace mh
