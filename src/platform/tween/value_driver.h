#pragma once
// The driver of a plain value tween: reads the start through a getter when the tween starts,
// then writes start..end mixed by the eased progress through a setter.
// - The mix is start*(1-p) + end*p, so progress 0 and 1 give the start and end values exactly.
// - Ints are mixed in double and rounded to nearest.
// - Relative: `end` is an offset added to the start. From: the start is the given value, not the
//   getter's (the getter may then be empty).
#include <cmath>
#include <functional>

#include "platform/math/vec.h"
#include "platform/tween/tween_node.h"

namespace engine::tween {

inline float Mix(float a, float b, float p) { return a * (1 - p) + b * p; }
inline int Mix(int a, int b, float p) {
  double q = p;
  return static_cast<int>(std::lround(static_cast<double>(a) * (1 - q) + static_cast<double>(b) * q));
}
inline Vec3 Mix(Vec3 a, Vec3 b, float p) { return {Mix(a.x, b.x, p), Mix(a.y, b.y, p), Mix(a.z, b.z, p)}; }

template <class T>
class ValueDriver final : public Driver {
 public:
  ValueDriver(std::function<T()> getter, std::function<void(T)> setter, T end)
      : _getter(std::move(getter)), _setter(std::move(setter)), _end(end) {}

  void SetFrom(T start) {
    _from = start;
    _hasFrom = true;
  }
  void SetRelative(bool relative) override { _relative = relative; }
  void Capture() override {
    _start = _hasFrom ? _from : (_getter ? _getter() : T{});
    _target = _relative ? _start + _end : _end;
  }
  void Apply(float progress) override {
    if (_setter) _setter(Mix(_start, _target, progress));
  }

 private:
  std::function<T()> _getter;
  std::function<void(T)> _setter;
  T _end;
  T _start{};
  T _target{};
  T _from{};
  bool _hasFrom = false;
  bool _relative = false;
};

}  // namespace engine::tween
