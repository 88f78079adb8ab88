// Scene objects made and destroyed in bulk, as a level (or a mined rock's hundred units) does: the
// cost per object must stay flat as the count grows, or a big level takes quadratic time to leave.
// Each row prints the time per object; its peer is the same count's creation.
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

// A component the engine drives every frame, so each object is in its running list.
class Ticker : public Component {
 public:
  long ticks = 0;

 protected:
  void Update() override { ++ticks; }
};

std::vector<SceneObject*> Make(Engine& engine, int count) {
  std::vector<SceneObject*> objects;
  objects.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    SceneObject& o = engine.CreateObject("unit");
    o.AddComponent<Ticker>();
    o.AddComponent<Ticker>();
    objects.push_back(&o);
  }
  return objects;
}

void BM_CreateObjects(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  bench::Assets assets(kBuildSettings);
  Engine engine({assets.root, 1});
  engine.ReadBuildSettings();
  for (auto _ : state) {
    std::vector<SceneObject*> objects = Make(engine, count);
    state.PauseTiming();
    for (SceneObject* o : objects) engine.Destroy(*o);
    engine.Frame(0.02f);
    state.ResumeTiming();
  }
  state.counters["perObject"] = benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                                               benchmark::Counter::kInvert);
}

void BM_DestroyObjects(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  bench::Assets assets(kBuildSettings);
  Engine engine({assets.root, 1});
  engine.ReadBuildSettings();
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<SceneObject*> objects = Make(engine, count);
    engine.Frame(0.02f);  // every component woken and running
    state.ResumeTiming();
    for (SceneObject* o : objects) engine.Destroy(*o);
    engine.Frame(0.02f);
  }
  state.counters["perObject"] = benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                                               benchmark::Counter::kInvert);
}

BENCHMARK(BM_CreateObjects)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DestroyObjects)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace
