#pragma once
// Handles to tweens and sequences: small values (runner, slot, generation). A handle whose tween
// was killed or finished is stale: every call on it is checked against the runner's slot
// generation and does nothing (queries answer "not active"), so nothing freed is ever reached.
// Setters return the handle for chaining; timing options (delay, loops, From, relative) take
// effect if set before the tween starts.
#include <cstdint>
#include <functional>

#include "platform/core/object.h"
#include "platform/math/vec.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_node.h"

namespace engine::tween {

class TweenRunner;

class TweenHandle {
 public:
  TweenHandle() = default;

  // Not killed and not finished.
  [[nodiscard]] bool IsActive() const;
  // Active and not paused.
  [[nodiscard]] bool IsPlaying() const;
  // Seconds played after the delay, loops included (0 when stale).
  [[nodiscard]] float Elapsed() const;
  // Seconds of one loop (0 when stale).
  [[nodiscard]] float Duration() const;

  // Stops the tween; with `complete` it first jumps to its end and fires OnComplete. A sequence
  // takes its children with it.
  void Kill(bool complete = false);
  void Pause();
  void Play();

  TweenHandle& SetDelay(float seconds);
  // count -1: forever.
  TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
  // Value tweens only (sequences run their children's own eases).
  TweenHandle& SetEase(Ease ease);
  TweenHandle& SetEase(EaseCurve curve);
  TweenHandle& SetRelative(bool relative = true);
  // Starts from this value instead of the getter's; the type must be the tween's.
  TweenHandle& From(float start);
  TweenHandle& From(int start);
  TweenHandle& From(Vec3 start);
  TweenHandle& SetUpdate(UpdateType type);
  TweenHandle& SetUpdate(bool ignoreTimeScale) {
    return SetUpdate(ignoreTimeScale ? UpdateType::Unscaled : UpdateType::Scaled);
  }
  // The tween dies, silently, with this object.
  TweenHandle& SetOwner(Ref<Object> owner);
  TweenHandle& OnStart(std::function<void()> fn);
  TweenHandle& OnUpdate(std::function<void()> fn);
  TweenHandle& OnStepComplete(std::function<void()> fn);
  TweenHandle& OnComplete(std::function<void()> fn);

  friend bool operator==(const TweenHandle&, const TweenHandle&) = default;

 protected:
  friend class TweenRunner;
  friend class Sequence;
  TweenHandle(TweenRunner* runner, std::uint32_t slot, std::uint32_t generation)
      : _runner(runner), _slot(slot), _generation(generation) {}
  [[nodiscard]] Node* Get() const;

  TweenRunner* _runner = nullptr;
  std::uint32_t _slot = 0;
  std::uint32_t _generation = 0;
};

// A timeline of tweens, intervals, callbacks and other sequences, built before it starts.
// Append places an item at the end; Join at the start of the latest appended or inserted item;
// Insert at a given time. A child is driven by its sequence only (its own pause is ignored) and
// an infinitely looping child runs once. Callbacks fire when the sequence's time passes them
// going forward.
class Sequence : public TweenHandle {
 public:
  Sequence() = default;
  Sequence& Append(TweenHandle item);
  Sequence& Join(TweenHandle item);
  Sequence& Insert(float atTime, TweenHandle item);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float atTime, std::function<void()> fn);

 private:
  friend class TweenRunner;
  Sequence(TweenRunner* runner, std::uint32_t slot, std::uint32_t generation) : TweenHandle(runner, slot, generation) {}
  [[nodiscard]] SequenceNode* Seq() const;
  bool Place(double atTime, TweenHandle item, bool append);
};

}  // namespace engine::tween
