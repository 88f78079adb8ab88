/*
 * Plays an animator state for a show or hide step and passes the step on when the animation is
 * over. Play takes the chain's lock, stops a running animation and starts an AnimationStep
 * routine; the routine's final callback releases the lock and calls ShowNext or HideNext. A
 * missing animator does not break the chain: the wait still runs and the step is still handed on.
 */
#include "screens/ui_core/animated_screen_switch.h"

#include <memory>

#include "platform/content/field_reader.h"
#include "platform/scene/engine.h"

namespace mh {
namespace {

// The animation steps as one routine: the wait, then the end pose, then one more frame.
class AnimationStep : public engine::Routine {
 public:
  AnimationStep(engine::Engine& engine, engine::Ref<engine::animation::Animator> anim, std::string state,
                float duration, std::function<void()> done)
      : _engine(&engine), _anim(anim), _state(std::move(state)), _duration(duration), _done(std::move(done)) {}

  // The first call adds no time, so the frame that starts the routine does not count towards the
  // duration. A duration of 0 goes to the end pose in that first call.
  engine::Yield Step() override {
    engine::animation::Animator* anim = _anim.Get();
    switch (_phase) {
      case Phase::Start:
        _phase = Phase::Waiting;
        break;
      case Phase::Waiting: {
        const engine::Time& time = _engine->GetTime();
        const bool unscaled = anim && anim->updateMode == engine::animation::UpdateMode::UnscaledTime;
        _elapsed += unscaled ? time.unscaledDeltaTime : time.deltaTime;
        break;
      }
      case Phase::EndFrame:
        if (anim) anim->SetEnabled(false);
        if (_done) _done();
        return engine::Yield::Finished();
    }
    if (_elapsed < _duration) return engine::Yield::NextFrame();
    // Normalised time 1 is the end of the state, so the final pose is exact even if the frames did
    // not land on the duration.
    if (anim) anim->Play(_state, 0, 1);
    _phase = Phase::EndFrame;
    return engine::Yield::NextFrame();
  }

 private:
  enum class Phase { Start, Waiting, EndFrame };
  engine::Engine* _engine;
  engine::Ref<engine::animation::Animator> _anim;
  std::string _state;
  float _duration;
  std::function<void()> _done;
  Phase _phase = Phase::Start;
  float _elapsed = 0;
};

}  // namespace

void AnimatedScreenSwitch::ReadFields(engine::content::FieldReader& reader) {
  reader.Reference("_anim", _anim);
  reader.String("_showAnimKeyword", _showAnimKeyword);
  reader.String("_hideAnimKeyword", _hideAnimKeyword);
  reader.Float("_animTime", _animTime);
  reader.Float("_hideTime", _hideTime);
  reader.Bool("_hideAnim", _hideAnim);
}

void AnimatedScreenSwitch::Show(int current) { Play(current, true, _showAnimKeyword, _animTime); }

void AnimatedScreenSwitch::Hide(int current) {
  if (_hideAnim)
    Play(current, false, _hideAnimKeyword, _hideTime);
  else
    HideNext(current);
}

// A stopped routine does not reach its callback, so the interrupted step is not handed on from
// there.
void AnimatedScreenSwitch::StopChain() {
  engine::RoutineHandle running = _routine;
  _routine = {};
  if (running) StopRoutine(running);
  if (engine::animation::Animator* anim = _anim.Get()) anim->SetEnabled(false);
}

bool AnimatedScreenSwitch::Playing() const { return _routine && GetEngine().Routines().IsRunning(_routine); }

void AnimatedScreenSwitch::Play(int current, bool show, const std::string& state, float duration) {
  LockChain();
  StopChain();
  // Must follow StopChain, which disables the animator.
  if (engine::animation::Animator* anim = _anim.Get()) {
    anim->SetEnabled(true);
    anim->Play(state, 0, 0);
  }
  // The handle is cleared first, so code run by the hand-on sees Playing() as false and a
  // StopChain there does not try to stop the routine that is calling it.
  auto done = [this, current, show] {
    _routine = {};
    UnlockChain();
    show ? ShowNext(current) : HideNext(current);
  };
  _routine = StartRoutine(std::make_unique<AnimationStep>(GetEngine(), _anim, state, duration, done));
}

}  // namespace mh
