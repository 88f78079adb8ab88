#pragma once
// The per-engine tween runner (engine.Extension<TweenRunner>()): owns every tween and sequence
// and advances the live ones once per frame from an engine frame hook (after time advances,
// before Update), each by the scaled or unscaled frame time as it asks.
// - Update order is creation order; tweens created during an update start on the next frame.
// - A tween whose owner object died is killed before it is touched, without any callback.
// - Finished tweens are killed. Killing (from anywhere, callbacks included, the running tween
//   too) marks the tween and frees its slot at once, so handles go stale immediately; its memory
//   is released only at the end of the runner's update, so nothing in flight is freed.
// - A released value tween is destroyed then, but the memory of its node and driver is kept
//   (up to kMaxSpares of each) for later tweens of the same kinds: a tween started over and over
//   (a struck enemy's punch) allocates nothing once the runner has warmed up.
//
// Opacity/fill tweens for widgets are one line on the generic core, e.g.
//   runner.To([&w] { return w.opacity; }, [&w](float v) { w.opacity = v; }, 0.f, 0.3f).SetOwner(&w);
// or, for a plain field of an Object, ToField(runner, widget, &Widget::opacity, 0.f, 0.3f).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/vec.h"
#include "platform/scene/scene_fwd.h"
#include "platform/tween/tween_handle.h"
#include "platform/tween/tween_node.h"

namespace engine::tween {

class TweenRunner {
 public:
  explicit TweenRunner(Engine& engine);
  ~TweenRunner();
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  [[nodiscard]] Engine& GetEngine() const { return *_engine; }

  // From the getter's value when the tween starts to `end` over `duration` seconds.
  TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
  TweenHandle To(std::function<int()> getter, std::function<void(int)> setter, int end, float duration);
  TweenHandle To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end, float duration);
  // A tween with its own driver (punch, shake, anything game-specific).
  TweenHandle Start(std::unique_ptr<Driver> driver, float duration, Ease ease = Ease::OutQuad);
  // A driver of type D for Start, built in the kept memory of a released driver of that type when
  // there is one.
  template <class D, class... Args>
  [[nodiscard]] std::unique_ptr<Driver> MakeDriver(Args&&... args) {
    static_assert(std::is_base_of_v<Driver, D> && std::is_final_v<D>, "a driver type kept by its exact type");
    void* memory = TakeSpare(_spareDrivers, typeid(D));
    if (!memory) return std::make_unique<D>(std::forward<Args>(args)...);
    try {
      return std::unique_ptr<Driver>(::new (memory) D(std::forward<Args>(args)...));
    } catch (...) {
      ::operator delete(memory);
      throw;
    }
  }
  [[nodiscard]] Sequence CreateSequence();

  void KillAll(bool complete = false);
  // Kills the tweens owned by `owner`; returns how many.
  int KillOwnedBy(const Object& owner, bool complete = false);
  // Live tweens and sequences, children included.
  [[nodiscard]] std::size_t ActiveCount() const { return _slots.size() - _free.size(); }

 private:
  friend class TweenHandle;
  friend class Sequence;
  struct Slot {
    Node* node = nullptr;
    std::unique_ptr<Node> owned;  // empty once a sequence owns the node
    std::uint32_t generation = 1;
  };

  // The memory of a destroyed object, kept for another of the same type.
  struct Spare {
    const std::type_info* type;
    void* memory;
  };
  static constexpr std::size_t kMaxSpares = 256;
  static void* TakeSpare(std::vector<Spare>& spares, const std::type_info& type);
  // Destroys a released node, keeping a value tween's memory and its driver's.
  void Release(std::unique_ptr<Node> node);

  TweenHandle Add(std::unique_ptr<Node> node);
  [[nodiscard]] Node* Find(std::uint32_t slot, std::uint32_t generation) const;
  void Kill(Node& node, bool complete);
  bool Adopt(SequenceNode& sequence, Node& child, double atTime);
  void Tick();

  Engine* _engine;
  std::vector<Slot> _slots;
  std::vector<std::uint32_t> _free;
  std::vector<Node*> _order;  // creation order, killed entries dropped after each update
  std::vector<std::unique_ptr<Node>> _graveyard;
  std::vector<void*> _spareNodes;  // TweenNode is final: every one fits any
  std::vector<Spare> _spareDrivers;
};

// A tween of a float/int/Vec3 field of an object; an Object is also made the tween's owner.
template <class T, class V>
TweenHandle ToField(TweenRunner& runner, T& object, V T::*field, std::type_identity_t<V> end, float duration) {
  T* target = &object;
  TweenHandle handle = runner.To(std::function<V()>([target, field] { return target->*field; }),
                                 std::function<void(V)>([target, field](V v) { target->*field = v; }), end, duration);
  if constexpr (std::is_base_of_v<Object, T>) handle.SetOwner(Ref<Object>(static_cast<Object*>(target)));
  return handle;
}

}  // namespace engine::tween
