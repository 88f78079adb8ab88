#pragma once

namespace mh {

// The frame's time as the systems see it. The update collection stores it last, so its systems
// read the values of the previous frame (0 in the first); the late collection reads this frame's.
struct TimeService {
  float Time = 0;
  float DeltaTime = 0;
  float FixedDeltaTime = 0;
};

}  // namespace mh
