#pragma once

namespace mh {

// The frame's time as the systems see it. The update collection stores it last, so its systems
// read the values of the previous frame; the late collection reads this frame's. In the first
// frame the deltas are 0 and Time is the engine's time when the collections were built.
struct TimeService {
  float Time = 0;
  float DeltaTime = 0;
  float FixedDeltaTime = 0;
};

}  // namespace mh
