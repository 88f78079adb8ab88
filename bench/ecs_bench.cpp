// The ECS against plain vectors doing the same work, in pairs (BM_Ecs_X beside BM_Vector_X), so
// one run shows what the sparse sets cost.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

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

void BM_Ecs_Iterate2(benchmark::State& state) {
  World world(BigWorld());
  for (int i = 0; i < kEntities; ++i) {
    const Entity e = world.NewEntity();
    world.Add<Position>(e);
    world.Add<Velocity>(e) = {1.0f, 0.5f};
  }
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
