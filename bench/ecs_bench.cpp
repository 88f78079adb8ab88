// The ECS against plain vectors doing the same work, in pairs (BM_Ecs_X beside BM_Vector_X), so
// one run shows what the sparse sets cost. The passes over a filter (all of 100,000 entities
// matching, and half of them) are run three ways: a plain loop reading Pool::Get, Filter::With,
// and a textbook sparse set (a dense list of entities and components per type, a view walking
// the smaller list and looking the other up by its sparse array), as the well-known sparse-set
// ECS libraries lay it out: none of them is packaged for this machine, so its layout stands in.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "peer_report.h"
#include "platform/ecs/world.h"

namespace {

using engine::ecs::Entity;
using engine::ecs::Filter;
using engine::ecs::Pool;
using engine::ecs::World;
using engine::ecs::WorldConfig;

struct Position {
  float x = 0;
  float y = 0;
};
struct Velocity {
  float dx = 0;
  float dy = 0;
};
struct Stunned {
  int frames = 0;
};

constexpr int kEntities = 100000;

WorldConfig BigWorld() {
  WorldConfig config;
  config.entities = kEntities;
  config.componentsPerPool = kEntities;
  config.entitiesPerFilter = kEntities;
  return config;
}

// kEntities entities with a Position; every `every`-th one has a Velocity too.
void AddMovers(World& world, int every) {
  for (int i = 0; i < kEntities; ++i) {
    const Entity e = world.NewEntity();
    world.Add<Position>(e);
    if (i % every == 0) world.Add<Velocity>(e) = {1.0f, 0.5f};
  }
}

void BM_Ecs_Iterate2(benchmark::State& state) {
  World world(BigWorld());
  AddMovers(world, 1);
  Filter& moving = world.Filter<Position, Velocity>().End();
  Pool<Position>& positions = world.GetPool<Position>();
  Pool<Velocity>& velocities = world.GetPool<Velocity>();
  for (auto _ : state) {
    for (Entity e : moving) {
      Position& p = positions.Get(e);
      const Velocity& v = velocities.Get(e);
      p.x += v.dx;
      p.y += v.dy;
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_Ecs_Iterate2);

void BM_Ecs_Iterate2_With(benchmark::State& state) {
  World world(BigWorld());
  AddMovers(world, 1);
  Filter& moving = world.Filter<Position, Velocity>().End();
  Pool<Position>& positions = world.GetPool<Position>();
  Pool<Velocity>& velocities = world.GetPool<Velocity>();
  for (auto _ : state) {
    for (auto [e, p, v] : moving.With(positions, velocities)) {
      p.x += v.dx;
      p.y += v.dy;
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_Ecs_Iterate2_With);

// One sparse set per component type: entities and their components side by side in dense
// arrays, an entity's place in them in a sparse array by id.
template <class T>
struct SparseSet {
  static constexpr uint32_t kAbsent = ~0u;
  std::vector<uint32_t> sparse;
  std::vector<uint32_t> entities;
  std::vector<T> components;

  T& Emplace(uint32_t e, T value) {
    if (e >= sparse.size()) sparse.resize(e + 1, kAbsent);
    sparse[e] = static_cast<uint32_t>(entities.size());
    entities.push_back(e);
    components.push_back(value);
    return components.back();
  }
  [[nodiscard]] bool Contains(uint32_t e) const { return e < sparse.size() && sparse[e] != kAbsent; }
  T& Get(uint32_t e) { return components[sparse[e]]; }
};

// A two-type view: walks the smaller set, skips entities the other lacks.
template <class A, class B, class F>
void EachOfBoth(SparseSet<A>& a, SparseSet<B>& b, F&& f) {
  if (a.entities.size() <= b.entities.size()) {
    for (std::size_t i = 0; i < a.entities.size(); ++i) {
      const uint32_t e = a.entities[i];
      if (b.Contains(e)) f(a.components[i], b.Get(e));
    }
  } else {
    for (std::size_t i = 0; i < b.entities.size(); ++i) {
      const uint32_t e = b.entities[i];
      if (a.Contains(e)) f(a.Get(e), b.components[i]);
    }
  }
}

void SparseSetPass(benchmark::State& state, int every) {
  SparseSet<Position> positions;
  SparseSet<Velocity> velocities;
  int matching = 0;
  for (uint32_t i = 0; i < kEntities; ++i) {
    positions.Emplace(i, {});
    if (i % every == 0) {
      velocities.Emplace(i, {1.0f, 0.5f});
      ++matching;
    }
  }
  for (auto _ : state) {
    EachOfBoth(positions, velocities, [](Position& p, const Velocity& v) {
      p.x += v.dx;
      p.y += v.dy;
    });
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * matching);
}
void BM_SparseSet_Iterate2(benchmark::State& state) { SparseSetPass(state, 1); }
BENCHMARK(BM_SparseSet_Iterate2);

void BM_Vector_Iterate2(benchmark::State& state) {
  std::vector<Position> positions(kEntities);
  std::vector<Velocity> velocities(kEntities, Velocity{1.0f, 0.5f});
  for (auto _ : state) {
    for (std::size_t i = 0; i < positions.size(); ++i) {
      positions[i].x += velocities[i].dx;
      positions[i].y += velocities[i].dy;
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_Vector_Iterate2);

// Every entity has a Position, every other one a Velocity too: the filter matches half of them.
World& HalfMovingWorld() {
  static World* world = [] {
    auto* w = new World(BigWorld());
    AddMovers(*w, 2);
    return w;
  }();
  return *world;
}

void BM_Ecs_IterateHalf(benchmark::State& state) {
  World& world = HalfMovingWorld();
  Filter& moving = world.Filter<Position, Velocity>().End();
  Pool<Position>& positions = world.GetPool<Position>();
  Pool<Velocity>& velocities = world.GetPool<Velocity>();
  for (auto _ : state) {
    for (Entity e : moving) {
      Position& p = positions.Get(e);
      const Velocity& v = velocities.Get(e);
      p.x += v.dx;
      p.y += v.dy;
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * moving.Count());
}
BENCHMARK(BM_Ecs_IterateHalf);

void BM_Ecs_IterateHalf_With(benchmark::State& state) {
  World& world = HalfMovingWorld();
  Filter& moving = world.Filter<Position, Velocity>().End();
  Pool<Position>& positions = world.GetPool<Position>();
  Pool<Velocity>& velocities = world.GetPool<Velocity>();
  for (auto _ : state) {
    for (auto [e, p, v] : moving.With(positions, velocities)) {
      p.x += v.dx;
      p.y += v.dy;
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * moving.Count());
}
BENCHMARK(BM_Ecs_IterateHalf_With);

void BM_SparseSet_IterateHalf(benchmark::State& state) { SparseSetPass(state, 2); }
BENCHMARK(BM_SparseSet_IterateHalf);

// The hand-written equivalent: every entity's values in vectors by id, and a list of the ids
// that move.
void BM_Vector_IterateHalf(benchmark::State& state) {
  std::vector<Position> positions(kEntities);
  std::vector<Velocity> velocities(kEntities, Velocity{1.0f, 0.5f});
  std::vector<uint32_t> moving;
  for (uint32_t i = 0; i < kEntities; i += 2) moving.push_back(i);
  for (auto _ : state) {
    for (uint32_t i : moving) {
      positions[i].x += velocities[i].dx;
      positions[i].y += velocities[i].dy;
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(moving.size()));
}
BENCHMARK(BM_Vector_IterateHalf);

// Adds a component to every entity, then removes it again (with a filter watching it).
void BM_Ecs_AddRemove(benchmark::State& state) {
  World world(BigWorld());
  std::vector<Entity> entities;
  for (int i = 0; i < kEntities; ++i) {
    entities.push_back(world.NewEntity());
    world.Add<Position>(entities.back());
  }
  Filter& stunned = world.Filter<Position, Stunned>().End();
  Pool<Stunned>& pool = world.GetPool<Stunned>();
  for (auto _ : state) {
    for (Entity e : entities) pool.Add(e).frames = 3;
    for (Entity e : entities) pool.Del(e);
    benchmark::DoNotOptimize(stunned.Count());
  }
  state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_Ecs_AddRemove);

void BM_Vector_AddRemove(benchmark::State& state) {
  // The hand-written equivalent: a flag and a value per entity, and a list of who has it.
  std::vector<uint8_t> has(kEntities, 0);
  std::vector<Stunned> values(kEntities);
  std::vector<uint32_t> list;
  list.reserve(kEntities);
  for (auto _ : state) {
    for (uint32_t i = 0; i < kEntities; ++i) {
      has[i] = 1;
      values[i].frames = 3;
      list.push_back(i);
    }
    for (uint32_t i = 0; i < kEntities; ++i) {
      has[i] = 0;
      values[i] = Stunned{};
    }
    list.clear();
    benchmark::DoNotOptimize(list.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_Vector_AddRemove);

// Creates entities with one component, then destroys them all.
void BM_Ecs_CreateDestroy(benchmark::State& state) {
  World world(BigWorld());
  std::vector<Entity> entities(kEntities);
  Filter& all = world.Filter<Position>().End();
  for (auto _ : state) {
    for (Entity& e : entities) {
      e = world.NewEntity();
      world.Add<Position>(e).x = 1;
    }
    for (Entity e : entities) world.DelEntity(e);
    benchmark::DoNotOptimize(all.Count());
  }
  state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_Ecs_CreateDestroy);

void BM_Vector_CreateDestroy(benchmark::State& state) {
  std::vector<Position> positions;
  positions.reserve(kEntities);
  for (auto _ : state) {
    for (int i = 0; i < kEntities; ++i) positions.push_back(Position{1, 0});
    while (!positions.empty()) positions.pop_back();
    benchmark::DoNotOptimize(positions.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_Vector_CreateDestroy);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithPeers(argc, argv,
                             {{"BM_Ecs_Iterate2", "BM_Vector_Iterate2"},
                              {"BM_Ecs_Iterate2_With", "BM_Vector_Iterate2"},
                              {"BM_Ecs_Iterate2_With", "BM_SparseSet_Iterate2"},
                              {"BM_Ecs_IterateHalf", "BM_Vector_IterateHalf"},
                              {"BM_Ecs_IterateHalf_With", "BM_Vector_IterateHalf"},
                              {"BM_Ecs_IterateHalf_With", "BM_SparseSet_IterateHalf"},
                              {"BM_Ecs_AddRemove", "BM_Vector_AddRemove"},
                              {"BM_Ecs_CreateDestroy", "BM_Vector_CreateDestroy"}});
}
