/*
 * Resolves handles to nodes and edits those nodes. Nearly every call goes through Get, which asks
 * the runner again instead of keeping a pointer, so a tween may end between two chained calls and
 * the rest of the chain simply has no effect. Settings are written straight into the node's
 * fields, while killing, adding and adopting go through the runner because they change slots and
 * ownership. Sequence builds on the same lookup and turns its placement calls into start times for
 * Place.
 */
#include "platform/tween/tween_handle.h"

#include <algorithm>

#include "platform/log/log.h"
#include "platform/tween/tween_runner.h"
#include "platform/tween/value_driver.h"

namespace engine::tween {
namespace {

// The type must match exactly, with no conversion: From(1) on a float tween picks the int
// overload, finds no ValueDriver<int> and is ignored with the warning. Sequences, punches and
// shakes end up there too, as none of them has a ValueDriver.
template <class T>
void SetFromValue(Node* node, T value) {
  auto* tween = dynamic_cast<TweenNode*>(node);
  auto* driver = tween ? dynamic_cast<ValueDriver<T>*>(tween->driver.get()) : nullptr;
  if (!driver) {
    log::Warning("tween: From() with a value of another type than the tween's is ignored");
    return;
  }
  driver->SetFrom(value);
}

}  // namespace

Node* TweenHandle::Get() const { return _runner ? _runner->Find(_slot, _generation) : nullptr; }

bool TweenHandle::IsActive() const { return Get() != nullptr; }

bool TweenHandle::IsPlaying() const {
  Node* node = Get();
  return node && node->playing;
}

float TweenHandle::Elapsed() const {
  Node* node = Get();
  return node ? static_cast<float>(node->Played()) : 0.f;
}

float TweenHandle::Duration() const {
  Node* node = Get();
  return node ? static_cast<float>(node->Duration()) : 0.f;
}

void TweenHandle::Kill(bool complete) {
  if (Node* node = Get()) _runner->Kill(*node, complete);
}

// The runner skips a paused node before adding to its clock, so Play resumes from the same
// position without a jump.
void TweenHandle::Pause() {
  if (Node* node = Get()) node->playing = false;
}

void TweenHandle::Play() {
  if (Node* node = Get()) node->playing = true;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
  // The delay is subtracted from the position to get the played time, so changing it on a started
  // node would shift what has already been played.
  if (Node* node = Get(); node && !node->Started()) node->delay = std::max(seconds, 0.f);
  return *this;
}

TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
  if (Node* node = Get(); node && !node->Started()) {
    // Any negative count becomes -1 and 0 becomes 1: -5 loops forever, 0 runs once, 3 runs three
    // times.
    node->loops = count < 0 ? -1 : std::max(count, 1);
    node->loopType = type;
  }
  return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (auto* tween = dynamic_cast<TweenNode*>(Get())) {
    tween->ease = ease;
    // A curve takes precedence over the named ease when rendering, so it has to be cleared for the
    // new ease to show.
    tween->curve = nullptr;
  }
  return *this;
}

TweenHandle& TweenHandle::SetEase(EaseCurve curve) {
  if (auto* tween = dynamic_cast<TweenNode*>(Get())) tween->curve = std::move(curve);
  return *this;
}

TweenHandle& TweenHandle::SetRelative(bool relative) {
  if (auto* tween = dynamic_cast<TweenNode*>(Get())) tween->driver->SetRelative(relative);
  return *this;
}

TweenHandle& TweenHandle::From(float start) {
  if (Node* node = Get()) SetFromValue(node, start);
  return *this;
}

TweenHandle& TweenHandle::From(int start) {
  if (Node* node = Get()) SetFromValue(node, start);
  return *this;
}

TweenHandle& TweenHandle::From(Vec3 start) {
  if (Node* node = Get()) SetFromValue(node, start);
  return *this;
}

TweenHandle& TweenHandle::SetUpdate(UpdateType type) {
  if (Node* node = Get()) node->updateType = type;
  return *this;
}

// hasOwner tells a node that never had an owner from one whose owner is gone. An empty Ref
// therefore counts as a dead owner and ends the tween instead of detaching it.
TweenHandle& TweenHandle::SetOwner(Ref<Object> owner) {
  if (Node* node = Get()) {
    node->owner = std::move(owner);
    node->hasOwner = true;
  }
  return *this;
}

TweenHandle& TweenHandle::OnStart(std::function<void()> fn) {
  if (Node* node = Get()) node->onStart = std::move(fn);
  return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> fn) {
  if (Node* node = Get()) node->onUpdate = std::move(fn);
  return *this;
}

TweenHandle& TweenHandle::OnStepComplete(std::function<void()> fn) {
  if (Node* node = Get()) node->onStepComplete = std::move(fn);
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
  if (Node* node = Get()) node->onComplete = std::move(fn);
  return *this;
}

SequenceNode* Sequence::Seq() const { return dynamic_cast<SequenceNode*>(Get()); }

bool Sequence::Place(double atTime, TweenHandle item, bool updateLastStart) {
  SequenceNode* seq = Seq();
  Node* child = item.Get();
  if (!seq || !child || item._runner != _runner) {
    log::Warning("tween: a sequence item must be a live tween of the same runner");
    return false;
  }
  if (!_runner->Adopt(*seq, *child, atTime)) return false;
  // Updated only after a successful adoption, so a refused item does not move the point where the
  // next Join lands.
  if (updateLastStart) seq->lastStart = atTime;
  return true;
}

Sequence& Sequence::Append(TweenHandle item) {
  // Duration covers the child that ends last, not the latest one added: after items spanning 0 to
  // 2 and 1 to 4, the next one starts at 4.
  if (SequenceNode* seq = Seq()) Place(seq->Duration(), item, true);
  return *this;
}

Sequence& Sequence::Join(TweenHandle item) {
  if (SequenceNode* seq = Seq()) Place(seq->lastStart, item, true);
  return *this;
}

Sequence& Sequence::Insert(float atTime, TweenHandle item) {
  Place(std::max(atTime, 0.f), item, true);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  // lastStart stays as it was, so a Join after an interval still lines up with the item before the
  // interval.
  if (SequenceNode* seq = Seq(); seq && !seq->Started()) seq->end = seq->Duration() + std::max(seconds, 0.f);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (SequenceNode* seq = Seq()) InsertCallback(static_cast<float>(seq->Duration()), std::move(fn));
  return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> fn) {
  // Checked before the node is made, so a stale sequence creates nothing in the runner.
  if (!Seq()) return *this;
  TweenHandle callback = _runner->Add(std::make_unique<CallbackNode>(std::move(fn)));
  if (!Place(std::max(atTime, 0.f), callback, false)) callback.Kill();  // never a loose callback
  return *this;
}

}  // namespace engine::tween
