// The physics step as the game drives it (engine frames of exactly one fixed step, the world
// reached through Engine::Extension): kinematic walkers crossing trigger zones, and dynamic bodies
// falling onto a ground box and resting on it. Time per iteration is time per physics step,
// contact events included.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench_assets.h"
#include "peer_report.h"
#include "platform/core/random.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/contact_listener.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"

namespace {

using namespace engine;
using namespace engine::physics;

constexpr float kStep = 0.02f;

const char* const kBuildSettings = R"({"scenes": [], "fixedDeltaTime": 0.02, "layers": ["Default", "Player", "Zone"]})";

// A closed loop of its own for each walker (two circles of different periods).
struct Path {
  Vec3 centre;
  float radiusA = 0, radiusB = 0, speedA = 0, speedB = 0, phase = 0;
  [[nodiscard]] Vec3 At(float t) const {
    return centre + Vec3{radiusA * std::cos(speedA * t + phase) + radiusB * std::cos(speedB * t), 0,
                         radiusA * std::sin(speedA * t + phase) + radiusB * std::sin(speedB * t)};
  }
};

// A kinematic walker on a random loop of its own at `height`, in the middle third of the area.
Rigidbody& AddWalker(Engine& engine, Random& random, int index, float area, float height, Path& path) {
  SceneObject& o = engine.CreateObject("walker" + std::to_string(index));
  o.SetLayer(engine.LayerIndex("Player"));
  o.AddComponent<SphereCollider>().radius = 0.4f;
  auto& body = o.AddComponent<Rigidbody>();
  body.isKinematic = true;
  path.centre = {random.Range(-area / 3, area / 3), height, random.Range(-area / 3, area / 3)};
  path.radiusA = random.Range(3.f, 12.f);
  path.radiusB = random.Range(1.f, 5.f);
  path.speedA = random.Range(0.1f, 0.4f);
  path.speedB = random.Range(0.5f, 1.5f);
  path.phase = random.Range(0.f, 6.28f);
  return body;
}

// Walks its path through MovePosition, from FixedUpdate, as game code would.
class Walker : public Component {
 public:
  Path path;
  float t = 0;
  Rigidbody* body = nullptr;

 protected:
  void FixedUpdate() override {
    t += kStep;
    body->MovePosition(path.At(t));
  }
};

// What a floor zone does with its events: counts who stands in it.
class ZoneCounter : public Component, public IContactListener {
 public:
  long inside = 0;
  long events = 0;
  void OnTriggerEnter(Collider&) override {
    ++inside;
    ++events;
  }
  void OnTriggerExit(Collider&) override {
    --inside;
    ++events;
  }
};

// Walkers on random loops through zones; `components` says whether each walker moves itself
// from a FixedUpdate (the game's way: the time includes driving 300 components) or is moved by
// the benchmark loop (nearly only the physics step is timed).
void WalkersThroughZones(benchmark::State& state, bool components) {
  const int walkers = static_cast<int>(state.range(0));
  const int zones = static_cast<int>(state.range(1));
  bench::Assets assets(kBuildSettings);
  Engine engine({assets.root, 1});
  engine.ReadBuildSettings();
  Random random(42);
  const float area = 60;  // metres across
  std::vector<ZoneCounter*> counters;
  for (int i = 0; i < zones; ++i) {
    SceneObject& o = engine.CreateObject("zone" + std::to_string(i));
    o.SetLayer(engine.LayerIndex("Zone"));
    o.GetTransform().SetLocalPosition({random.Range(-area / 2, area / 2), 0, random.Range(-area / 2, area / 2)});
    if (i % 2) {
      auto& box = o.AddComponent<BoxCollider>();
      box.size = {random.Range(2.f, 8.f), 2, random.Range(2.f, 8.f)};
      box.isTrigger = true;
      o.GetTransform().SetLocalRotation(Quat::Euler({0, random.Range(0.f, 90.f), 0}));
    } else {
      auto& sphere = o.AddComponent<SphereCollider>();
      sphere.radius = random.Range(1.f, 4.f);
      sphere.isTrigger = true;
    }
    counters.push_back(&o.AddComponent<ZoneCounter>());
  }
  std::vector<Path> paths;
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < walkers; ++i) {
    Path path;
    Rigidbody& body = AddWalker(engine, random, i, area, 0, path);
    SceneObject& o = body.Owner();
    if (components) {
      auto& w = o.AddComponent<Walker>();
      w.body = &body;
      w.path = path;
    }
    paths.push_back(path);
    bodies.push_back(&body);
  }
  PhysicsWorld& world = engine.Extension<PhysicsWorld>();
  float t = 0;
  auto frame = [&] {
    t += kStep;
    if (!components)
      for (std::size_t i = 0; i < bodies.size(); ++i) bodies[i]->MovePosition(paths[i].At(t));
    engine.Frame(kStep);
  };
  for (int i = 0; i < 50; ++i) frame();  // past the first steps' enters
  long stepsBefore = world.StepCount();
  long eventsBefore = 0;
  for (auto* c : counters) eventsBefore += c->events;
  long touching = 0;
  for (auto _ : state) {
    frame();
    touching += static_cast<long>(world.TouchingPairCount());
  }
  long events = -eventsBefore;
  for (auto* c : counters) events += c->events;
  long steps = world.StepCount() - stepsBefore;
  if (steps != static_cast<long>(state.iterations())) state.SkipWithError("one physics step per frame expected");
  state.counters["zoneEventsPerStep"] = benchmark::Counter(static_cast<double>(events) / static_cast<double>(steps));
  state.counters["touchingPairs"] = benchmark::Counter(static_cast<double>(touching) / static_cast<double>(steps));
}

void BM_WalkersThroughZones(benchmark::State& state) { WalkersThroughZones(state, true); }
void BM_WalkersThroughZones_StepOnly(benchmark::State& state) { WalkersThroughZones(state, false); }
BENCHMARK(BM_WalkersThroughZones)->Args({300, 30})->Args({1000, 100})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WalkersThroughZones_StepOnly)->Args({300, 30})->Args({1000, 100})->Unit(benchmark::kMicrosecond);

void BM_FallingBodiesOnGround(benchmark::State& state) {
  const int bodies = static_cast<int>(state.range(0));
  bench::Assets assets(kBuildSettings);
  Engine engine({assets.root, 1});
  engine.ReadBuildSettings();
  SceneObject& ground = engine.CreateObject("ground");
  ground.GetTransform().SetLocalPosition({0, -0.5f, 0});
  ground.AddComponent<BoxCollider>().size = {40, 1, 40};
  Random random(7);
  for (int i = 0; i < bodies; ++i) {
    SceneObject& o = engine.CreateObject("body" + std::to_string(i));
    o.GetTransform().SetLocalPosition({random.Range(-15.f, 15.f), random.Range(1.f, 8.f), random.Range(-15.f, 15.f)});
    if (i % 2) o.AddComponent<BoxCollider>().size = {0.6f, 0.6f, 0.6f};
    else o.AddComponent<SphereCollider>().radius = 0.3f;
    auto& rb = o.AddComponent<Rigidbody>();
    rb.angularVelocity = {random.Range(-3.f, 3.f), random.Range(-3.f, 3.f), random.Range(-3.f, 3.f)};
  }
  PhysicsWorld& world = engine.Extension<PhysicsWorld>();
  // Falling for the first steps, resting after about 1.3 s; the state is measured as it comes.
  long touching = 0;
  for (auto _ : state) {
    engine.Frame(kStep);
    touching += static_cast<long>(world.TouchingPairCount());
  }
  state.counters["touchingPairs"] =
      benchmark::Counter(static_cast<double>(touching) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FallingBodiesOnGround)->Arg(100)->Unit(benchmark::kMicrosecond);

// A defence level as the coming waves will see it: 150 static boxes (walls, rocks, pads) grouped
// under area objects of one level root, and 50 kinematic bodies walking through it. Static
// colliders neither move nor pair with each other, so their cost per step should be near zero:
// they stay in the broad phase from step to step. Beside it, the same level gathered again on
// every step (the plain path the kept one must agree with), and the level with one wall shaking
// on every step (as a rock does while it is mined: updated in place, within its cells).
// Before the transforms cached their world pose and colliders their body, beside after, medians
// of three: 150 static / 50 walkers: 43.2 us -> 23.7 us;  600 / 50: 138 us -> 65.4 us.
void StaticLevelWithWalkers(benchmark::State& state, bool gatherEveryStep, bool shakeAWall) {
  const int statics = static_cast<int>(state.range(0));
  const int walkers = static_cast<int>(state.range(1));
  bench::Assets assets(kBuildSettings);
  Engine engine({assets.root, 1});
  engine.ReadBuildSettings();
  Random random(5);
  const float area = 60;
  SceneObject& ground = engine.CreateObject("ground");
  ground.GetTransform().SetLocalPosition({0, -0.5f, 0});
  ground.AddComponent<BoxCollider>().size = {80, 1, 80};
  SceneObject& level = engine.CreateObject("level");
  std::vector<Transform*> areas;
  Transform* wall = nullptr;
  for (int i = 0; i < 6; ++i) {
    SceneObject& a = engine.CreateObject("area" + std::to_string(i));
    a.GetTransform().SetParent(&level.GetTransform(), false);
    a.GetTransform().SetLocalPosition({random.Range(-5.f, 5.f), 0, random.Range(-5.f, 5.f)});
    areas.push_back(&a.GetTransform());
  }
  for (int i = 0; i < statics; ++i) {
    SceneObject& o = engine.CreateObject("wall" + std::to_string(i));
    o.GetTransform().SetParent(areas[static_cast<std::size_t>(i) % areas.size()], false);
    o.GetTransform().SetLocalPosition({random.Range(-area / 2, area / 2), 0.5f, random.Range(-area / 2, area / 2)});
    o.GetTransform().SetLocalRotation(Quat::Euler({0, random.Range(0.f, 90.f), 0}));
    o.AddComponent<BoxCollider>().size = {random.Range(0.5f, 3.f), 1, random.Range(0.5f, 3.f)};
    wall = &o.GetTransform();
  }
  std::vector<Path> paths;
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < walkers; ++i) {
    Path path;
    Rigidbody& body = AddWalker(engine, random, i, area, 0.5f, path);
    paths.push_back(path);
    bodies.push_back(&body);
  }
  PhysicsWorld& world = engine.Extension<PhysicsWorld>();
  world.SetRebuildStaticsEveryStep(gatherEveryStep);
  float t = 0;
  auto frame = [&] {
    t += kStep;
    for (std::size_t i = 0; i < bodies.size(); ++i) bodies[i]->MovePosition(paths[i].At(t));
    if (shakeAWall) wall->SetLocalPosition(wall->LocalPosition() + Vec3{std::sin(40 * t) * 0.01f, 0, 0});
    engine.Frame(kStep);
  };
  for (int i = 0; i < 50; ++i) frame();
  long touching = 0;
  const long rebuildsBefore = world.StaticRebuildCount();
  for (auto _ : state) {
    frame();
    touching += static_cast<long>(world.TouchingPairCount());
  }
  const auto steps = static_cast<double>(state.iterations());
  state.counters["touchingPairs"] = benchmark::Counter(static_cast<double>(touching) / steps);
  state.counters["staticGathers/step"] =
      benchmark::Counter(static_cast<double>(world.StaticRebuildCount() - rebuildsBefore) / steps);
}
void BM_StaticLevelWithWalkers(benchmark::State& state) { StaticLevelWithWalkers(state, false, false); }
void BM_StaticLevelWithWalkers_GatherEveryStep(benchmark::State& state) { StaticLevelWithWalkers(state, true, false); }
void BM_StaticLevelWithWalkers_AWallShaking(benchmark::State& state) { StaticLevelWithWalkers(state, false, true); }
BENCHMARK(BM_StaticLevelWithWalkers)->Args({150, 50})->Args({600, 50})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StaticLevelWithWalkers_GatherEveryStep)->Args({150, 50})->Args({600, 50})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StaticLevelWithWalkers_AWallShaking)->Args({150, 50})->Args({600, 50})->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithPeers(
      argc, argv,
      {{"BM_StaticLevelWithWalkers/150/50", "BM_StaticLevelWithWalkers_GatherEveryStep/150/50"},
       {"BM_StaticLevelWithWalkers/600/50", "BM_StaticLevelWithWalkers_GatherEveryStep/600/50"},
       {"BM_StaticLevelWithWalkers_AWallShaking/600/50", "BM_StaticLevelWithWalkers_GatherEveryStep/600/50"},
       {"BM_WalkersThroughZones_StepOnly/300/30", "BM_WalkersThroughZones/300/30"}});
}
