/*
 * Builds drivers that displace a Vec3 around its captured value and hands them to the runner as
 * ordinary tweens. Vec3Driver owns the reading and writing, and its subclasses supply only the
 * displacement for a given progress. The tween node calls Capture once as the tween begins and
 * Apply on its renders after that, so the displacement is relative to the value at that moment,
 * not to the value when the tween was created.
 */
#include "platform/tween/punch_shake.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/math/vec.h"
#include "platform/scene/engine.h"
#include "platform/tween/tween_runner.h"

namespace engine::tween {
namespace {

class Vec3Driver : public Driver {
 public:
  Vec3Driver(std::function<Vec3()> getter, std::function<void(Vec3)> setter)
      : _getter(std::move(getter)), _setter(std::move(setter)) {}
  void Capture() override { _start = _getter ? _getter() : Vec3{}; }
  // An ease that overshoots the range also takes the first branch, so progress below 0 or above 1
  // writes the plain start and Offset only sees values strictly between them.
  void Apply(float progress) override {
    if (!_setter) return;
    // The ends write the start itself, so the object comes back exactly.
    if (progress <= 0 || progress >= 1)
      _setter(_start);
    else
      _setter(_start + Offset(progress));
  }

 protected:
  virtual Vec3 Offset(float t) const = 0;

 private:
  std::function<Vec3()> _getter;
  std::function<void(Vec3)> _setter;
  Vec3 _start;
};

class PunchDriver final : public Vec3Driver {
 public:
  PunchDriver(std::function<Vec3()> g, std::function<void(Vec3)> s, Vec3 punch, int vibrato, float elasticity)
      : Vec3Driver(std::move(g), std::move(s)),
        _punch(punch),
        _vibrato(static_cast<float>(std::max(vibrato, 1))),
        _elasticity(std::clamp(elasticity, 0.f, 1.f)) {}

 protected:
  // With vibrato 10, t = 0.05 gives sin(pi / 2) = 1 and an offset of 0.95 punch; t = 0.15 gives
  // -1, which becomes -0.85 punch times the elasticity.
  Vec3 Offset(float t) const override {
    float swing = std::sin(kPi * _vibrato * t);
    if (swing < 0) swing *= _elasticity;
    return _punch * (swing * (1 - t));
  }

 private:
  Vec3 _punch;
  float _vibrato;
  float _elasticity;
};

Vec3 RandomDirection(Random& random) {
  // A draw of length 0.01 or less is rejected because normalising it would be unstable. Eight
  // failed draws fall back to a fixed direction, so the loop is bounded.
  for (int i = 0; i < 8; ++i) {
    Vec3 v{random.Range(-1.f, 1.f), random.Range(-1.f, 1.f), random.Range(-1.f, 1.f)};
    if (v.SqrLength() > 1e-4f) return v.Normalized();
  }
  return Vec3::Right();
}

class ShakeDriver final : public Vec3Driver {
 public:
  // The whole path is drawn here, so later loops, yoyo and rewinding replay the same offsets
  // without drawing again.
  ShakeDriver(std::function<Vec3()> g, std::function<void(Vec3)> s, Vec3 strength, int vibrato, float randomness,
              Random& random)
      : Vec3Driver(std::move(g), std::move(s)) {
    const int count = std::max(vibrato, 1);
    const float turn = std::clamp(randomness, 0.f, 180.f) / 180.f;
    Vec3 dir = RandomDirection(random);
    _offsets.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      if (i > 0) {
        // A turn of 0.5 (90 degrees) goes halfway from the exact reverse to a random direction.
        // The two can cancel out, and then the plain reverse stands in for a vector too short to
        // normalise.
        Vec3 next = Lerp(-dir, RandomDirection(random), turn);
        dir = next.SqrLength() > 1e-8f ? next.Normalized() : -dir;
      }
      // With 4 offsets the factors are 1, 0.75, 0.5 and 0.25.
      const float decay = 1 - static_cast<float>(i) / static_cast<float>(count);
      _offsets.push_back(Scale(dir, strength) * decay);
    }
  }

 protected:
  // Straight lines from zero through every offset and back to zero, evenly spaced in time.
  Vec3 Offset(float t) const override {
    // 4 offsets make 5 segments: t = 0.5 gives x = 2.5, so i = 2, u = 0.5, and the result lies
    // midway between _offsets[1] and _offsets[2].
    const float segments = static_cast<float>(_offsets.size() + 1);
    const float x = t * segments;
    const auto i = static_cast<std::size_t>(std::min(std::floor(x), segments - 1));
    const float u = x - static_cast<float>(i);
    const Vec3 a = i == 0 ? Vec3{} : _offsets[i - 1];
    const Vec3 b = i < _offsets.size() ? _offsets[i] : Vec3{};
    return Lerp(a, b, u);
  }

 private:
  std::vector<Vec3> _offsets;
};

}  // namespace

TweenHandle Punch(TweenRunner& runner, std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 punch,
                  float duration, int vibrato, float elasticity) {
  return runner.Start(runner.MakeDriver<PunchDriver>(std::move(getter), std::move(setter), punch, vibrato, elasticity),
                      duration, Ease::Linear);
}

TweenHandle Shake(TweenRunner& runner, std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 strength,
                  float duration, int vibrato, float randomness) {
  return runner.Start(runner.MakeDriver<ShakeDriver>(std::move(getter), std::move(setter), strength, vibrato, randomness,
                                                    runner.GetEngine().GetRandom()),
                      duration, Ease::Linear);
}

}  // namespace engine::tween
