// The camp's rules that the gate and turret systems ask for: the destruction stage at a health
// ratio and whether a turret is at its top level.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "defence/config/camps_config.h"

namespace mh {
namespace {

struct StageCase {
  std::vector<float> percents;
  float ratio;
  int stage;
};
// Test names show the case, not its bytes (stable from build to build).
void PrintTo(const StageCase& c, std::ostream* out) {
  *out << "stages " << ::testing::PrintToString(c.percents) << " at " << c.ratio;
}

class DestructionStageTest : public ::testing::TestWithParam<StageCase> {};

TEST_P(DestructionStageTest, StageIsTheBandHoldingTheRatio) {
  CampsConfig config;
  config.DestructionStagesPercents = GetParam().percents;
  EXPECT_EQ(config.GetDestructinStageIndex(GetParam().ratio), GetParam().stage) << "ratio " << GetParam().ratio;
}

const std::vector<float> kStages = {1.f, 0.66f, 0.33f, 0.f};

INSTANTIATE_TEST_SUITE_P(Table, DestructionStageTest,
                         ::testing::Values(
                             // Each band is (P[i+1], P[i]]: the upper bound belongs to it, the lower one to the next.
                             StageCase{kStages, 1.f, 0}, StageCase{kStages, 0.9f, 0}, StageCase{kStages, 0.66f, 1},
                             StageCase{kStages, 0.5f, 1}, StageCase{kStages, 0.33f, 2}, StageCase{kStages, 0.0001f, 2},
                             // Nothing lies below the last bound: a destroyed gate shows the last stage.
                             StageCase{kStages, 0.f, 3}, StageCase{kStages, -0.25f, 3},
                             // Above the first bound no band matches either, so it is the last stage too.
                             StageCase{kStages, 1.5f, 3},
                             // Without stages there is only stage 0; with one, every ratio shows it.
                             StageCase{{}, 0.5f, 0}, StageCase{{}, 0.f, 0}, StageCase{{1.f}, 0.5f, 0},
                             StageCase{{1.f}, 2.f, 0}, StageCase{{1.f, 0.5f}, 0.75f, 0},
                             StageCase{{1.f, 0.5f}, 0.5f, 1}, StageCase{{1.f, 0.5f}, 0.25f, 1}));

struct MaxLevelCase {
  int levels;  // entries in the turret table
  int level;
  bool max;
};
void PrintTo(const MaxLevelCase& c, std::ostream* out) { *out << c.levels << " levels, level " << c.level; }

class TurretMaxLevelTest : public ::testing::TestWithParam<MaxLevelCase> {};

TEST_P(TurretMaxLevelTest, MaxOnceThereIsNoEntryForTheLevel) {
  CampsConfig config;
  config.Turrets.Parameters.resize(static_cast<std::size_t>(GetParam().levels));
  EXPECT_EQ(config.IsTurretMaxLevel(GetParam().level), GetParam().max)
      << GetParam().levels << " levels, level " << GetParam().level;
}

INSTANTIATE_TEST_SUITE_P(Table, TurretMaxLevelTest,
                         ::testing::Values(MaxLevelCase{0, 0, true}, MaxLevelCase{0, 3, true},
                                           MaxLevelCase{5, 0, false}, MaxLevelCase{5, 4, false},
                                           MaxLevelCase{5, 5, true}, MaxLevelCase{5, 9, true},
                                           MaxLevelCase{1, 0, false}, MaxLevelCase{1, 1, true}));

}  // namespace
}  // namespace mh
