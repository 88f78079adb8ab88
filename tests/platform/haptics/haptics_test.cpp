/*
 * Checks the haptic presets from number to playback: which numbers map to a preset, what shape
 * each vibration pattern must have, and what a default Haptics object records and logs when
 * presets are played.
 */
#include <gtest/gtest.h>

#include "platform/haptics/haptics.h"
#include "platform/log/log.h"

namespace engine {
namespace {

TEST(Haptics, PresetNumbersAreThePhonesAndNoneIsOutsideTheSet) {
  struct Case {
    int number;
    bool known;
    HapticPreset preset;
  };
  // Known numbers run from 0 to 8, so -1 and 9 are the nearest values outside on either side.
  for (Case c : {Case{0, true, HapticPreset::Selection}, Case{4, true, HapticPreset::LightImpact},
                 Case{7, true, HapticPreset::RigidImpact}, Case{8, true, HapticPreset::SoftImpact},
                 Case{-1, false, {}}, Case{9, false, {}}}) {
    // Starts at a preset that no case expects, so a call that returns true without setting it
    // still fails.
    HapticPreset found = HapticPreset::Success;
    EXPECT_EQ(PresetFromNumber(c.number, found), c.known) << c.number;
    if (c.known) {
      EXPECT_EQ(found, c.preset) << c.number;
    }
  }
}

TEST(Haptics, EveryPatternStartsWithAPulseAndHasAStrength) {
  for (int i = 0; i < kHapticPresetCount; ++i) {
    const HapticPattern& pattern = PatternOf(static_cast<HapticPreset>(i));
    SCOPED_TRACE(std::string(NameOf(static_cast<HapticPreset>(i))));
    ASSERT_FALSE(pattern.milliseconds.empty());
    // Even positions are pulses and odd ones pauses, so an odd length such as 3 (on, pause, on)
    // ends on a pulse.
    EXPECT_EQ(pattern.milliseconds.size() % 2, 1u) << "on, pause, on...: it ends with a pulse";
    for (int ms : pattern.milliseconds) EXPECT_GT(ms, 0);
    EXPECT_GT(pattern.strength, 0.f);
    EXPECT_LE(pattern.strength, 1.f);
  }
}

TEST(Haptics, TheDefaultBackendLogsAndRecordsEachPreset) {
  log::ScopedLogCapture log;
  Haptics haptics;
  haptics.Play(HapticPreset::SoftImpact);
  haptics.Play(HapticPreset::RigidImpact);
  EXPECT_EQ(haptics.VibrationCount(), 2);
  EXPECT_EQ(haptics.Played(), (std::vector<HapticPreset>{HapticPreset::SoftImpact, HapticPreset::RigidImpact}));
  EXPECT_TRUE(log.Contains("Haptics: soft impact"));
}

}  // namespace
}  // namespace engine
