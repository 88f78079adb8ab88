#pragma once
// Engine time. Game time runs at `timeScale` (0 freezes it, as a pause menu does); unscaled time
// always follows the frames. Physics steps have a fixed length and are run from an accumulator
// of game time, so the number of steps per frame varies but their length never does.

namespace engine {

struct Time {
  double time = 0;          // game time at the current frame, seconds
  float deltaTime = 0;      // game seconds the current frame took
  double unscaledTime = 0;  // real (or simulated) seconds since start
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;        // length of a physics step
  double fixedTime = 0;                // game time of the latest physics step
  float maximumDeltaTime = 1.f / 3.f;  // longer frames are cut to this, so a stall cannot spiral
  long frameCount = 0;
  int targetFrameRate = -1;  // -1: as fast as the platform goes
  int vSyncCount = 1;
};

}  // namespace engine
