// World pose queries on deep hierarchies (a carrier's stack, a turret's barrel under its base and
// slot): the time per query of the deepest object's world position, with the chain left alone
// (the common case: read many times a frame) and with its root moved before every query (every
// cached value below it is stale, the worst case).
//
// Before world values were cached (every read composed the chain), run beside the cached build
// on the same (busy) machine:
//   Unchanged       /4 163 ns -> 0.46 ns, /16 853 ns -> 0.60 ns, /64 2769 ns -> 0.63 ns
//   AfterRootMoved  /4 135 ns -> 193 ns,  /16 694 ns -> 875 ns,  /64 3030 ns -> 4079 ns
// A stale link recomputes its position, rotation and scale as well as the matrix the old read
// needed, and the move marks the chain; reads outnumber moves many times over in a frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_assets.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"

namespace {

using namespace engine;

const char* const kBuildSettings = R"({"scenes": [], "fixedDeltaTime": 0.02, "layers": ["Default"]})";

struct Chain {
  explicit Chain(int depth) : engine({assets.root, 1}) {
    Transform* parent = nullptr;
    for (int i = 0; i < depth; ++i) {
      Transform& t = engine.CreateObject("link" + std::to_string(i)).GetTransform();
      if (parent) t.SetParent(parent, false);
      t.SetLocalPosition({0.1f * static_cast<float>(i), 1, 0});
      t.SetLocalRotation(Quat::Euler({0, 10, 5}));
      links.push_back(&t);
      parent = &t;
    }
  }
  bench::Assets assets{kBuildSettings};
  Engine engine;
  std::vector<Transform*> links;
};

void BM_WorldPositionUnchanged(benchmark::State& state) {
  Chain chain(static_cast<int>(state.range(0)));
  Transform& leaf = *chain.links.back();
  for (auto _ : state) benchmark::DoNotOptimize(leaf.Position());
}
BENCHMARK(BM_WorldPositionUnchanged)->Arg(4)->Arg(16)->Arg(64);

void BM_WorldPositionAfterRootMoved(benchmark::State& state) {
  Chain chain(static_cast<int>(state.range(0)));
  Transform& root = *chain.links.front();
  Transform& leaf = *chain.links.back();
  float x = 0;
  for (auto _ : state) {
    x += 0.001f;
    root.SetLocalPosition({x, 0, 0});
    benchmark::DoNotOptimize(leaf.Position());
  }
}
BENCHMARK(BM_WorldPositionAfterRootMoved)->Arg(4)->Arg(16)->Arg(64);

}  // namespace
