// The broad phase reports every overlapping pair of boxes with an active one in it exactly once,
// the same pairs as testing all against all, whatever the sizes (huge boxes kept out of the grid
// included) and the cell size; static pairs never come up.
// Two hashes paired with each other meet every overlapping pair across them exactly once, also
// after boxes moved within the cells they were put in.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/core/random.h"
#include "platform/physics/spatial_hash.h"

namespace engine::physics {
namespace {

using Pairs = std::map<std::pair<std::uint32_t, std::uint32_t>, int>;

Pairs Reported(const std::vector<Aabb>& boxes, const std::vector<bool>& active, float cell) {
  SpatialHash hash;
  hash.Reset(cell);
  for (std::size_t i = 0; i < boxes.size(); ++i) hash.Insert(boxes[i], active[i]);
  hash.Build();
  EXPECT_EQ(hash.Count(), boxes.size());
  Pairs seen;
  hash.ForEachPair([&](std::uint32_t i, std::uint32_t j) {
    EXPECT_LT(i, j);
    ++seen[{i, j}];
  });
  return seen;
}

TEST(SpatialHashTest, EveryOverlappingPairWithAnActiveBoxComesExactlyOnce) {
  Random random(7);
  std::vector<Aabb> boxes;
  std::vector<bool> active;
  for (int i = 0; i < 300; ++i) {
    Vec3 c{random.Range(-40.f, 40.f), random.Range(-5.f, 5.f), random.Range(-40.f, 40.f)};
    // Mostly small boxes, some spanning many cells, a few oversized (a ground, a big zone).
    float size = i % 50 == 0 ? random.Range(30.f, 90.f) : i % 7 == 0 ? random.Range(3.f, 9.f) : random.Range(0.1f, 2.f);
    Vec3 e{size * random.Range(0.2f, 1.f), size * random.Range(0.2f, 1.f), size * random.Range(0.2f, 1.f)};
    boxes.push_back({c - e, c + e});
    active.push_back(i % 3 != 0);
  }
  Pairs expected;
  int staticPairs = 0;
  for (std::uint32_t i = 0; i < boxes.size(); ++i)
    for (std::uint32_t j = i + 1; j < boxes.size(); ++j)
      if (boxes[i].Overlaps(boxes[j])) {
        if (active[i] || active[j]) expected[{i, j}] = 1;
        else ++staticPairs;
      }
  ASSERT_GT(expected.size(), 300u) << "the scene must have overlaps for the test to mean anything";
  ASSERT_GT(staticPairs, 10) << "and static pairs to leave out";
  for (float cell : {1.f, 4.f, 16.f}) {
    SCOPED_TRACE("cell size " + std::to_string(cell));
    EXPECT_EQ(Reported(boxes, active, cell), expected);
  }
}

TEST(SpatialHashTest, TwoHashesMeetEveryOverlappingPairAcrossThemOnceAsBoxesMoveWithinTheirCells) {
  Random random(9);
  auto randomBox = [&](int i) {
    Vec3 c{random.Range(-40.f, 40.f), random.Range(-5.f, 5.f), random.Range(-40.f, 40.f)};
    float size = i % 40 == 0 ? random.Range(30.f, 90.f) : i % 7 == 0 ? random.Range(3.f, 9.f) : random.Range(0.1f, 2.f);
    Vec3 e{size * random.Range(0.2f, 1.f), size * random.Range(0.2f, 1.f), size * random.Range(0.2f, 1.f)};
    return Aabb{c - e, c + e};
  };
  std::vector<Aabb> stored;
  for (int i = 0; i < 300; ++i) stored.push_back(randomBox(i));
  std::vector<Aabb> queries;
  for (int i = 0; i < 200; ++i) queries.push_back(randomBox(i + 1));  // oversized ones too (i + 1 = 40, 80...)
  for (float cell : {1.f, 4.f, 16.f}) {
    SCOPED_TRACE("cell size " + std::to_string(cell));
    SpatialHash hash;
    hash.Reset(cell);
    for (const Aabb& b : stored) hash.Insert(b, false, cell * 0.1f);
    hash.Build();
    // Boxes moved a little: some keep to the cells they were put in, the others stay where they were.
    std::vector<Aabb> now = stored;
    int moved = 0;
    for (std::uint32_t i = 0; i < now.size(); i += 2) {
      const Vec3 d{random.Range(-0.3f, 0.3f) * cell, 0, random.Range(-0.3f, 0.3f) * cell};
      if (hash.TryMove(i, now[i].Translated(d))) {
        now[i] = now[i].Translated(d);
        ++moved;
      }
      EXPECT_EQ(hash.Box(i).min.x, now[i].min.x);
    }
    EXPECT_GT(moved, 30);
    EXPECT_LT(moved, 150) << "and some must not";
    SpatialHash moving;
    moving.Reset(cell);
    for (const Aabb& q : queries) moving.Insert(q, true);
    moving.Build();
    Pairs seen, expected;
    moving.ForEachPairWith(hash, [&](std::uint32_t i, std::uint32_t j) { ++seen[{i, j}]; });
    for (std::uint32_t i = 0; i < queries.size(); ++i)
      for (std::uint32_t j = 0; j < now.size(); ++j)
        if (queries[i].Overlaps(now[j])) expected[{i, j}] = 1;
    EXPECT_EQ(seen, expected);
    const std::size_t met = expected.size();
    EXPECT_GT(met, 200u) << "the queries must overlap boxes for the test to mean anything";
  }
}

TEST(SpatialHashTest, BoxesOnEitherSideOfTheOriginAndFarAlongEachAxisAreKeptApart) {
  std::vector<Aabb> boxes{{{-1, -1, -1}, {1, 1, 1}},
                          {{4095, -1, -1}, {4097, 1, 1}},
                          {{-4097, -1, -1}, {-4095, 1, 1}},
                          {{-1, 4095, -1}, {1, 4097, 1}},
                          {{-1, -1, -4097}, {1, 1, -4095}},
                          {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}};
  Pairs seen = Reported(boxes, std::vector<bool>(boxes.size(), true), 4);
  EXPECT_EQ(seen, (Pairs{{{0, 5}, 1}}));
}

}  // namespace
}  // namespace engine::physics
