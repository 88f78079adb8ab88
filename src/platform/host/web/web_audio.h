#pragma once
// Sound in the browser: Web Audio, started by the first touch or click because browsers allow
// sound only after one. Until it runs, or when the browser has no Web Audio, the mixer is moved on
// by the frame time instead, so clips still end on time and the game never waits for sound.
// The audio callback pulls mono samples from the engine's mixer on the main thread.

namespace engine {
class Engine;
}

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
