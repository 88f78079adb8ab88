/*
 * Turns a position on a node's timeline into renders and callbacks. The runner calls GoTo on root
 * nodes, and a sequence calls it on its children with its own local time minus their start, so
 * nested timelines recurse through the same code. GoTo compares the new position with the stored
 * one to find the direction and the loop ends crossed, and LocalAt folds the played time into a
 * single loop. The new position is stored before anything is rendered or fired, so callbacks
 * already see it.
 */
#include "platform/tween/tween_node.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::tween {
namespace {
// More loop ends than this in one update (a tiny looping tween after a long frame) are skipped.
constexpr long kMaxLoopEndsPerUpdate = 1000;
}  // namespace

// A delay of 1 with 3 loops of 2 seconds gives 7.
double Node::Total() const {
  if (Infinite() && !parent) return std::numeric_limits<double>::infinity();
  return delay + Duration() * (Infinite() ? 1 : loops);
}

double Node::LocalAt(double active) const {
  const double d = Duration();
  if (d <= 0) return 0;
  long loop = static_cast<long>(std::floor(active / d));
  const int count = Infinite() && !parent ? -1 : (Infinite() ? 1 : loops);
  // At the very end the division points one loop too far: 3 loops of 2 seconds at active 6 give
  // loop 3, which is pulled back to 2 so that local is 2, the end, and not 0.
  if (count >= 0 && loop >= count) loop = count - 1;
  if (loop < 0) loop = 0;
  double local = std::clamp(active - static_cast<double>(loop) * d, 0.0, d);
  if (loopType == LoopType::Yoyo && loop % 2 == 1) local = d - local;
  return local;
}

// The flag is set before the callbacks run. An OnUpdate that kills the node also suppresses
// OnComplete, since Fire tests killed.
void Node::Finish() {
  _completed = true;
  Fire(onUpdate);
  Fire(onComplete);
}

void Node::GoTo(double target) {
  if (killed) return;
  const bool before = target < 0;
  const double total = Total();
  const double pos = before ? 0.0 : std::min(target, total);
  if (pos == _pos && before == _before) return;
  // "Before the node" and its time 0 are both stored as 0, and only _before separates them. A
  // first GoTo(0) thus counts as forward, which lets a callback placed at 0 in a sequence fire.
  const bool forward = pos > _pos || (pos == _pos && _before && !before);
  const double oldPos = _before ? -1.0 : _pos;
  _pos = pos;
  _before = before;

  if (!forward) {
    // Cleared so the node can complete again when replayed. _started stays set, so a replay
    // neither captures new start values nor fires OnStart again.
    _completed = false;
    if (!_started) return;
    if (before)
      RewindToStart();
    else
      RenderLocal(LocalAt(std::max(pos - delay, 0.0)));
    Fire(onUpdate);
    return;
  }

  const double active = pos - delay;
  if (active < 0) return;  // still waiting out the delay
  if (!_started) {
    _started = true;
    Begin();
    if (killed) return;
    Fire(onStart);
    if (killed) return;
  }
  if (_completed) return;
  const double d = Duration();
  const int count = Infinite() && !parent ? -1 : (Infinite() ? 1 : loops);
  const bool yoyo = loopType == LoopType::Yoyo;

  if (d <= 0) {
    // Instant: every loop happens now.
    const int n = count < 0 ? 1 : std::max(count, 1);
    for (int k = 0; k < n; ++k) {
      if (k > 0 && !yoyo) RestartLoop();
      if (killed) return;
      RenderLocal(0);
      Fire(onStepComplete);
      if (killed) return;
    }
    Finish();
    return;
  }

  const bool finished = count >= 0 && pos >= total;
  const double oldActive = std::max(oldPos - delay, 0.0);
  // Going from 0.5 to 2.3 with 1-second loops gives first = 1 and last = 2: two loop ends are
  // played, then the final render lands at 0.3 in a Restart tween.
  long first = static_cast<long>(std::floor(oldActive / d)) + 1;
  long last = finished ? count : static_cast<long>(std::floor(active / d));
  if (count >= 0) last = std::min<long>(last, count);
  if (last - first > kMaxLoopEndsPerUpdate) first = last - kMaxLoopEndsPerUpdate;
  for (long k = first; k <= last; ++k) {
    // The end of loop k-1, then the loop callbacks, then (Restart) the next loop from its start.
    RenderLocal(yoyo && (k - 1) % 2 == 1 ? 0 : d);
    if (killed) return;
    Fire(onStepComplete);
    if (killed) return;
    if (count >= 0 && k == count) {
      Finish();
      return;
    }
    if (!yoyo) RestartLoop();
    if (killed) return;
  }
  RenderLocal(LocalAt(active));
  Fire(onUpdate);
}

void Node::CompleteNow() {
  if (killed || _completed) return;
  if (!Infinite() || parent) {
    GoTo(Total());
    return;
  }
  const double d = Duration();
  const double active = Played();
  const double loop = d > 0 ? std::floor(active / d) : 0;
  GoTo(delay + (loop + 1) * d);
  // With a duration above zero GoTo never finishes an endless root node, so that is done here. A
  // zero duration has already finished inside GoTo.
  if (!killed && !_completed) Finish();
}

void TweenNode::RenderLocal(double local) {
  const float t = duration > 0 ? static_cast<float>(local / duration) : 1.f;
  driver->Apply(curve ? curve(t) : Evaluate(ease, t));
}

double SequenceNode::Duration() const {
  double d = end;
  for (const Child& c : children) d = std::max(d, c.start + c.node->Total());
  return d;
}

void SequenceNode::RenderLocal(double local) {
  // Going backward visits the children in reverse, so where two write the same property the
  // earlier one has the last word.
  const bool forward = local >= _lastLocal;
  _lastLocal = local;
  const std::size_t n = children.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Child& c = children[forward ? i : n - 1 - i];
    if (c.node->killed) continue;
    if (!c.node->OwnerAlive()) {
      if (killSilently) killSilently(*c.node);
      continue;
    }
    c.node->GoTo(local - c.start);
    if (killed) return;
  }
}

void SequenceNode::RewindToStart() {
  // Makes the next render count as forward. The children rewind last to first, so a property
  // shared by several ends on the start value of the earliest.
  _lastLocal = -1;
  for (std::size_t i = children.size(); i-- > 0;) {
    const Child& c = children[i];
    if (c.node->killed || !c.node->OwnerAlive()) continue;
    c.node->GoTo(-1);
    if (killed) return;
  }
}

}  // namespace engine::tween
