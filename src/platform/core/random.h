#pragma once
// The one seeded random generator of a run (PCG32): the same seed gives the same numbers on every
// platform, which deterministic headless runs rely on.
#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { Seed(seed); }
  void Seed(std::uint64_t seed) {
    _state = 0;
    Next();
    _state += seed;
    Next();
  }
  std::uint32_t Next() {
    std::uint64_t old = _state;
    _state = old * 6364136223846793005ULL + 1442695040888963407ULL;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
  }
  // In [min, max) for max > min; min otherwise.
  int Range(int min, int max) {
    if (max <= min) return min;
    auto span = static_cast<std::uint32_t>(max - min);
    return min + static_cast<int>(Next() % span);
  }
  // In [min, max].
  float Range(float min, float max) { return min + (max - min) * Value(); }
  // In [0, 1].
  float Value() { return static_cast<float>(Next() >> 8) / static_cast<float>(1u << 24); }

 private:
  std::uint64_t _state = 0;
};

}  // namespace engine
