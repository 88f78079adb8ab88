#pragma once
// Sound in the browser: Web Audio, started by the first touch or click because browsers allow
// sound only after one. Until it runs, or when the browser has no Web Audio, the mixer is moved on
// by the frame time instead, so clips still end on time and the game never waits for sound.
// - Each frame mixes mono samples on the main thread and posts them to an AudioWorklet, keeping a
//   little more than three frames' worth queued (60 to 250 ms); the worklet plays them in order.
// - A page without worklets (not a secure context) plays through a ScriptProcessor instead.
// - The page can read the worklet's figures from Module.murkholdAudio: frames `played` and
//   `starved` (left silent because no samples were queued).
#include "platform/scene/scene_fwd.h"

namespace engine::host {

class WebAudio {
 public:
  // Arms the start on the first user gesture.
  void Open(Engine& engine);
  // Once per frame: moves the mixer on while no sound runs.
  void Frame(double seconds);
  [[nodiscard]] bool Running() const;
};

}  // namespace engine::host
