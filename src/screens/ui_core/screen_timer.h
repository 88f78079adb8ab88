#pragma once
// A routine that runs for `duration` seconds of game or real time, reporting progress (0..1)
// each frame and calling `done` once at the end. Real time is counted from the frames'
// unscaled deltas, so it runs on while the game is paused (timeScale 0).
#include <algorithm>
#include <functional>
#include <utility>

#include "platform/scene/engine.h"
#include "platform/scene/routine.h"

namespace mh {

class ScreenTimer : public engine::Routine {
 public:
  ScreenTimer(engine::Engine& engine, float duration, bool unscaled, std::function<void(float)> progress,
              std::function<void()> done)
      : _engine(&engine),
        _duration(duration),
        _unscaled(unscaled),
        _progress(std::move(progress)),
        _done(std::move(done)) {}

  engine::Yield Step() override {
    if (_started) {
      const engine::Time& time = _engine->GetTime();
      _elapsed += _unscaled ? time.unscaledDeltaTime : time.deltaTime;
    }
    _started = true;
    if (_elapsed < _duration) {
      if (_progress) _progress(_elapsed / _duration);
      return engine::Yield::NextFrame();
    }
    if (_progress) _progress(1);
    if (_done) _done();
    return engine::Yield::Finished();
  }

 private:
  engine::Engine* _engine;
  float _duration;
  bool _unscaled;
  std::function<void(float)> _progress;
  std::function<void()> _done;
  float _elapsed = 0;
  bool _started = false;
};

}  // namespace mh
