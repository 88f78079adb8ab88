#pragma once
// The timing core shared by value tweens, sequences and sequence callbacks (internal to the
// tween facility; game code uses TweenHandle and Sequence).
// A node is moved to a position on its own timeline (delay, then `loops` runs of Duration()) with
// GoTo. Moving forward fires OnStart once, OnStepComplete at every loop end crossed and OnComplete
// on reaching the end; moving backward (a parent sequence rewinding or playing yoyo) only renders.
// A negative position means "before the node": a started node renders its start values there.
// After every callback the node checks whether it was killed and stops touching anything if so;
// killed nodes stay allocated until the runner frees them at the end of its update.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/vec.h"
#include "platform/tween/ease.h"

namespace engine::tween {

enum class LoopType { Restart, Yoyo };
enum class UpdateType { Scaled, Unscaled };

// What a value tween changes: it reads its start values once (Capture) and writes the value for
// an eased progress (Apply; 0 is the start, 1 the end, beyond for overshooting eases).
class Driver {
 public:
  virtual ~Driver() = default;
  virtual void Capture() = 0;
  virtual void Apply(float progress) = 0;
  virtual void SetRelative(bool) {}
};

class Node {
 public:
  virtual ~Node() = default;

  float delay = 0;
  int loops = 1;  // -1: infinite
  LoopType loopType = LoopType::Restart;
  UpdateType updateType = UpdateType::Scaled;
  bool playing = true;
  bool killed = false;
  bool hasOwner = false;
  Ref<Object> owner;
  Node* parent = nullptr;  // the sequence that drives it, if any
  double clock = 0;        // runner-driven time (root nodes)
  std::uint32_t slot = 0;
  std::function<void()> onStart, onUpdate, onStepComplete, onComplete;

  [[nodiscard]] bool OwnerAlive() const { return !hasOwner || owner; }
  [[nodiscard]] bool Started() const { return _started; }
  [[nodiscard]] bool Completed() const { return _completed; }
  // Seconds played after the delay, loops included.
  [[nodiscard]] double Played() const { return _before ? 0.0 : std::max(0.0, _pos - delay); }
  [[nodiscard]] virtual double Duration() const = 0;  // one loop
  // Delay plus every loop; infinite loops count as one inside a sequence.
  [[nodiscard]] double Total() const;
  [[nodiscard]] bool Infinite() const { return loops < 0; }

  void GoTo(double position);
  // Jumps to the end (the end of the current loop for infinite loops) and fires OnComplete.
  void CompleteNow();
  virtual void ForEachChild(const std::function<void(Node&)>&) {}

 protected:
  virtual void Begin() {}
  virtual void RenderLocal(double local) = 0;
  // Puts the start values back (a parent rewinding past the node).
  virtual void RewindToStart() { RenderLocal(0); }
  // A Restart loop begins. A value tween needs nothing (its next write sets it); a sequence
  // rewinds its children so they replay.
  virtual void RestartLoop() {}
  void Fire(const std::function<void()>& callback) {
    if (callback && !killed) callback();
  }

 private:
  [[nodiscard]] double LocalAt(double active) const;
  void Finish();

  double _pos = 0;
  bool _before = true;
  bool _started = false;
  bool _completed = false;
};

// A value tween: timing plus an ease plus a driver.
class TweenNode final : public Node {
 public:
  TweenNode(std::unique_ptr<Driver> driver, float duration) : driver(std::move(driver)), duration(duration) {}
  std::unique_ptr<Driver> driver;
  float duration;
  Ease ease = Ease::OutQuad;
  EaseCurve curve;  // set: replaces `ease`

  [[nodiscard]] double Duration() const override { return duration; }

 protected:
  void Begin() override { driver->Capture(); }
  void RenderLocal(double local) override;
};

// A function called when a sequence's time reaches it.
class CallbackNode final : public Node {
 public:
  explicit CallbackNode(std::function<void()> fn) : fn(std::move(fn)) {}
  std::function<void()> fn;
  [[nodiscard]] double Duration() const override { return 0; }

 protected:
  void RenderLocal(double) override { Fire(fn); }
  void RewindToStart() override {}
};

class SequenceNode final : public Node {
 public:
  struct Child {
    Node* node;
    double start;
  };
  std::vector<Child> children;               // in insertion order
  std::vector<std::unique_ptr<Node>> owned;  // the children's memory, freed with the sequence
  double lastStart = 0;                      // where the latest Append/Insert placed its node (Join uses it)
  double end = 0;                            // end of the latest appended item or interval

  [[nodiscard]] double Duration() const override;
  void ForEachChild(const std::function<void(Node&)>& fn) override {
    for (auto& c : children) fn(*c.node);
  }
  std::function<void(Node&)> killSilently;  // set by the runner: a child whose owner died

 protected:
  void RenderLocal(double local) override;
  void RewindToStart() override;
  void RestartLoop() override { RewindToStart(); }

 private:
  double _lastLocal = -1;
};

}  // namespace engine::tween
