// World pose queries on deep hierarchies (a carrier's stack, a turret's barrel under its base and
// slot): the time per query of the deepest object's world position, with the chain left alone
// (the common case: read many times a frame) and with its root moved before every query (every
// cached value below it is stale, the worst case).
//
// Before world values were cached (every read composed the chain), on the same machine:
//   Unchanged/4 142 ns, /16 636 ns, /64 2562 ns; AfterRootMoved/4 119 ns, /16 687 ns, /64 2590 ns.
// Cached: Unchanged about 0.75 ns at any depth; AfterRootMoved/4 186 ns, /16 871 ns, /64 3467 ns
// (a stale link recomputes its whole world pose, not only the matrix the old read needed).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"

namespace {

using namespace engine;

class Assets {
 public:
  Assets() {
    std::string pattern = (std::filesystem::temp_directory_path() / "murkhold-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    root = pattern;
    std::ofstream(root / "build_settings.json") << R"({"scenes": [], "fixedDeltaTime": 0.02, "layers": ["Default"]})";
  }
  ~Assets() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  std::filesystem::path root;
};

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
  Assets assets;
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
