/*
 * Owns the tween nodes, advances them once per frame and recycles their memory. A slot gives
 * handles a stable index, and its generation changes on each kill so that old handles stop
 * matching. _order keeps the update order and also lists adopted children, which Tick passes over
 * because their sequence drives them. Kill only marks a node and parks its memory, since the node
 * may still be on the call stack; Tick clears _order and then empties the graveyard once the
 * updates are done.
 */
#include "platform/tween/tween_runner.h"

#include <algorithm>

#include "platform/log/log.h"
#include "platform/scene/engine.h"
#include "platform/tween/value_driver.h"

namespace engine::tween {

TweenRunner::TweenRunner(Engine& engine) : _engine(&engine) {
  // The runner is an engine extension, so it outlives the engine's frame hooks.
  engine.AddFrameHook([this] { Tick(); });
}

TweenRunner::~TweenRunner() {
  _graveyard.clear();
  // The objects in these blocks were destroyed in Release, so just the raw memory is left to free.
  for (void* memory : _spareNodes) ::operator delete(memory);
  for (const Spare& spare : _spareDrivers) ::operator delete(spare.memory);
}

// A block is reused only for the exact type it was allocated for, which guarantees its size and
// alignment.
void* TweenRunner::TakeSpare(std::vector<Spare>& spares, const std::type_info& type) {
  for (std::size_t i = spares.size(); i-- > 0;)
    if (*spares[i].type == type) {
      void* memory = spares[i].memory;
      spares.erase(spares.begin() + static_cast<std::ptrdiff_t>(i));
      return memory;
    }
  return nullptr;
}

void TweenRunner::Release(std::unique_ptr<Node> node) {
  auto* tween = dynamic_cast<TweenNode*>(node.get());
  if (!tween || _spareNodes.size() >= kMaxSpares) return;  // freed with the pointer
  if (Driver* driver = tween->driver.release()) {
    if (_spareDrivers.size() < kMaxSpares) {
      // Both the type and the address of the complete object come from the live driver, so they
      // must be read before its destructor runs.
      const std::type_info& type = typeid(*driver);
      void* memory = dynamic_cast<void*>(driver);
      driver->~Driver();
      _spareDrivers.push_back({&type, memory});
    } else {
      delete driver;
    }
  }
  // Ownership is given up before the explicit destructor call; otherwise the unique_ptr would
  // destroy the node a second time on return.
  node.release();
  tween->~TweenNode();
  _spareNodes.push_back(tween);
}

TweenHandle TweenRunner::Add(std::unique_ptr<Node> node) {
  std::uint32_t index;
  if (!_free.empty()) {
    // A reused slot keeps the generation that Kill raised, so handles to its previous node do not
    // match the new one.
    index = _free.back();
    _free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(_slots.size());
    _slots.emplace_back();
  }
  Slot& slot = _slots[index];
  node->slot = index;
  slot.node = node.get();
  slot.owned = std::move(node);
  _order.push_back(slot.node);
  return TweenHandle(this, index, slot.generation);
}

TweenHandle TweenRunner::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                            float duration) {
  return Start(MakeDriver<ValueDriver<float>>(std::move(getter), std::move(setter), end), duration);
}

TweenHandle TweenRunner::To(std::function<int()> getter, std::function<void(int)> setter, int end, float duration) {
  return Start(MakeDriver<ValueDriver<int>>(std::move(getter), std::move(setter), end), duration);
}

TweenHandle TweenRunner::To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end, float duration) {
  return Start(MakeDriver<ValueDriver<Vec3>>(std::move(getter), std::move(setter), end), duration);
}

TweenHandle TweenRunner::Start(std::unique_ptr<Driver> driver, float duration, Ease ease) {
  std::unique_ptr<TweenNode> node;
  if (!_spareNodes.empty()) {
    void* memory = _spareNodes.back();
    _spareNodes.pop_back();
    // Constructs the node in a recycled block, which fits because Release stores only TweenNode
    // memory there. Negative durations become 0.
    node.reset(::new (memory) TweenNode(std::move(driver), std::max(duration, 0.f)));
  } else {
    node = std::make_unique<TweenNode>(std::move(driver), std::max(duration, 0.f));
  }
  node->ease = ease;
  return Add(std::move(node));
}

Sequence TweenRunner::CreateSequence() {
  auto node = std::make_unique<SequenceNode>();
  // A child whose owner died is killed without completing, so its OnComplete does not fire.
  node->killSilently = [this](Node& child) { Kill(child, false); };
  TweenHandle h = Add(std::move(node));
  return Sequence(this, h._slot, h._generation);
}

Node* TweenRunner::Find(std::uint32_t slot, std::uint32_t generation) const {
  if (slot >= _slots.size() || _slots[slot].generation != generation) return nullptr;
  Node* node = _slots[slot].node;
  return node && !node->killed ? node : nullptr;
}

// Completing runs user callbacks, which may kill this same node, hence the second test. Marking
// the node before going on to its children makes a repeated call return at once.
void TweenRunner::Kill(Node& node, bool complete) {
  if (node.killed) return;
  if (complete && node.OwnerAlive()) {
    node.CompleteNow();
    if (node.killed) return;  // its own OnComplete killed it
  }
  node.killed = true;
  node.ForEachChild([this](Node& child) { Kill(child, false); });
  Slot& slot = _slots[node.slot];
  slot.node = nullptr;
  // An adopted child has no memory in its slot: it stays allocated inside its sequence and is
  // freed with it.
  if (slot.owned) _graveyard.push_back(std::move(slot.owned));
  ++slot.generation;
  _free.push_back(node.slot);
}

bool TweenRunner::Adopt(SequenceNode& sequence, Node& child, double atTime) {
  if (sequence.Started()) {
    log::Warning("tween: a sequence cannot change once it has started");
    return false;
  }
  if (child.parent || child.Started()) {
    log::Warning("tween: only a fresh tween that is in no sequence can be added to a sequence");
    return false;
  }
  // Walks up the ancestors to catch indirect cycles too: if A already contains B, adding A to B is
  // refused because A is found above B.
  for (Node* n = &sequence; n; n = n->parent)
    if (n == &child) {
      log::Warning("tween: a sequence cannot contain itself");
      return false;
    }
  Slot& slot = _slots[child.slot];
  // Only the ownership moves. The slot still points at the child, so handles to it keep working
  // inside the sequence.
  sequence.owned.push_back(std::move(slot.owned));
  child.parent = &sequence;
  sequence.children.push_back({&child, std::max(atTime, 0.0)});
  return true;
}

void TweenRunner::KillAll(bool complete) {
  // Completion callbacks can start tweens, which append to _order. The fixed count leaves those
  // alone, and indexing stays valid if the vector reallocates.
  const std::size_t n = _order.size();
  for (std::size_t i = 0; i < n; ++i)
    if (!_order[i]->killed && !_order[i]->parent) Kill(*_order[i], complete);
}

// Also reaches owned children inside sequences, whose sequence then carries on without them. A
// node already killed along with its sequence earlier in the pass is not counted.
int TweenRunner::KillOwnedBy(const Object& owner, bool complete) {
  int count = 0;
  const std::size_t n = _order.size();
  for (std::size_t i = 0; i < n; ++i) {
    Node* node = _order[i];
    if (!node->killed && node->hasOwner && node->owner.Get() == &owner) {
      Kill(*node, complete);
      ++count;
    }
  }
  return count;
}

void TweenRunner::Tick() {
  const Time& time = _engine->GetTime();
  const std::size_t n = _order.size();  // tweens made during this update wait for the next
  for (std::size_t i = 0; i < n; ++i) {
    Node* node = _order[i];
    if (node->killed || node->parent || !node->playing) continue;
    if (!node->OwnerAlive()) {
      Kill(*node, false);
      continue;
    }
    const float dt = node->updateType == UpdateType::Unscaled ? time.unscaledDeltaTime : time.deltaTime;
    // A stopped time scale gives 0 and leaves the node untouched, so OnUpdate does not fire;
    // written this way the test also rejects NaN.
    if (!(dt > 0)) continue;
    node->clock += dt;
    node->GoTo(node->clock);
    // OnComplete has already fired inside GoTo, so the node is removed without completing it
    // again.
    if (!node->killed && node->Completed()) Kill(*node, false);
  }
  // This reads each node's killed flag, so it must come before the graveyard is emptied and that
  // memory is freed or reused.
  std::erase_if(_order, [](const Node* node) { return node->killed; });
  for (std::unique_ptr<Node>& node : _graveyard) Release(std::move(node));
  _graveyard.clear();
}

}  // namespace engine::tween
