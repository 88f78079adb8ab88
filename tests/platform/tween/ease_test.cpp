// Easing curves: known values of the standard set, exact ends, the In/Out/InOut relations of
// Penner's families, names, and keyframe curves.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/tween/ease.h"

namespace engine::tween {
namespace {

struct Known {
  Ease ease;
  float t;
  float expected;
};

TEST(EaseTest, KnownValues) {
  // c3 is c1 + 1 so that c3 * t^3 - c1 * t^2 is 1 at t = 1. At t = 0.5 it gives 0.3376975 -
  // 0.425395 = -0.0876975, the dip below zero expected of InBack.
  const float c1 = 1.70158f, c3 = c1 + 1;
  // The InOutBounce pair is symmetric about the middle: 0.1171875 at 0.25 and 1 - 0.1171875 =
  // 0.8828125 at 0.75.
  const Known cases[] = {
      {Ease::Linear, 0.25f, 0.25f},
      {Ease::Linear, 0.7f, 0.7f},
      {Ease::InQuad, 0.25f, 0.25f * 0.25f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutCubic, 0.25f, 1 - 0.75f * 0.75f * 0.75f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InBack, 0.25f, c3 * 0.25f * 0.25f * 0.25f - c1 * 0.25f * 0.25f},
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::InOutBounce, 0.25f, 0.1171875f},
      {Ease::InOutBounce, 0.5f, 0.5f},
      {Ease::InOutBounce, 0.75f, 0.8828125f},
      {Ease::OutElastic, 0.1f, 1.25f},  // 2^-1 * sin(pi/6) + 1: the first overshoot
      {Ease::OutBounce, 1 / 2.75f, 1.f},
      {Ease::InOutSine, 0.5f, 0.5f},
  };
  for (const Known& k : cases)
    EXPECT_NEAR(Evaluate(k.ease, k.t), k.expected, 1e-5f) << EaseName(k.ease) << " at " << k.t;
}

TEST(EaseTest, EveryEaseStartsAtZeroEndsAtOneAndIsContinuousThere) {
  // Relies on the enumerators running from 0 to kEaseCount - 1 without gaps.
  for (int i = 0; i < kEaseCount; ++i) {
    auto ease = static_cast<Ease>(i);
    SCOPED_TRACE(std::string(EaseName(ease)));
    // Compared exactly, not within a tolerance, so that a tween which ends at t = 1 can land on
    // its end value without a rounding error.
    EXPECT_EQ(Evaluate(ease, 0.f), 0.f);
    EXPECT_EQ(Evaluate(ease, 1.f), 1.f);
    // The tolerance is this wide because of the circular curves, which are vertical at one end:
    // OutCirc at 1e-4 is already about 0.0141. A jump at either end would still be caught.
    EXPECT_NEAR(Evaluate(ease, 1e-4f), 0.f, 0.02f);
    EXPECT_NEAR(Evaluate(ease, 1 - 1e-4f), 1.f, 0.02f);
  }
  EXPECT_EQ(Evaluate(Ease::OutElastic, 0.f), 0.f);
  EXPECT_EQ(Evaluate(Ease::OutElastic, 1.f), 1.f);
}

// Penner's families: Out mirrors In, and InOut is In squeezed into the first half. (Back and
// Elastic use a different overshoot/period for InOut, so only their Out is checked.)
TEST(EaseTest, OutMirrorsInAndInOutIsInOnTheFirstHalf) {
  struct Family {
    Ease in, out, inOut;
    bool inOutFromIn;
  };
  const Family families[] = {
      {Ease::InSine, Ease::OutSine, Ease::InOutSine, true},
      {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, true},
      {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, true},
      {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart, true},
      {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, true},
      {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, true},
      {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc, true},
      {Ease::InBack, Ease::OutBack, Ease::InOutBack, false},
      {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, false},
      {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, true},
  };
  for (const Family& f : families) {
    SCOPED_TRACE(std::string(EaseName(f.in)));
    for (float t : {0.1f, 0.2f, 0.35f, 0.45f, 0.6f, 0.8f, 0.95f}) {
      // With InQuad at t = 0.2, Out must be 1 - 0.8 * 0.8 = 0.36.
      EXPECT_NEAR(Evaluate(f.out, t), 1 - Evaluate(f.in, 1 - t), 1e-5f) << t;
      if (f.inOutFromIn && t < 0.5f) {
        // With InQuad at t = 0.2, InOut must be 0.4 * 0.4 / 2 = 0.08, and the line below expects
        // 0.92 at the mirrored time 0.8.
        EXPECT_NEAR(Evaluate(f.inOut, t), Evaluate(f.in, 2 * t) / 2, 1e-5f) << t;
        EXPECT_NEAR(Evaluate(f.inOut, 1 - t), 1 - Evaluate(f.in, 2 * t) / 2, 1e-5f) << t;
      }
    }
  }
}

TEST(EaseTest, NamesRoundTripAndUnknownNamesAreRejected) {
  for (int i = 0; i < kEaseCount; ++i) {
    auto ease = static_cast<Ease>(i);
    ASSERT_FALSE(EaseName(ease).empty());
    EXPECT_EQ(ParseEase(EaseName(ease)), ease);
  }
  EXPECT_EQ(ParseEase("InOutBounce"), Ease::InOutBounce);
  // Parsing is case-sensitive and takes the whole string: neither a wrong case, an empty name nor
  // a valid name with a letter added may match.
  EXPECT_FALSE(ParseEase("inoutbounce").has_value());
  EXPECT_FALSE(ParseEase("").has_value());
  EXPECT_FALSE(ParseEase("OutBounceX").has_value());
}

TEST(EaseTest, KeyframeCurveInterpolatesLinearlyAndIsFlatOutside) {
  // Given out of order on purpose.
  EaseCurve curve = KeyframeCurve({{1.f, 0.f}, {0.f, 0.f}, {0.5f, 1.f}});
  // Once sorted, the keys rise from 0 at time 0 to 1 at 0.5 and fall to 0 at 1, so 0.25 and 0.75
  // both lie halfway along a slope.
  EXPECT_FLOAT_EQ(curve(0.25f), 0.5f);
  EXPECT_FLOAT_EQ(curve(0.5f), 1.f);
  EXPECT_FLOAT_EQ(curve(0.75f), 0.5f);
  // Before the first key and after the last one the curve holds that key's value; it does not
  // extend the slope.
  EXPECT_FLOAT_EQ(curve(-1.f), 0.f);
  EXPECT_FLOAT_EQ(curve(2.f), 0.f);
  // No keys at all gives the identity curve, not a constant.
  EaseCurve linear = KeyframeCurve({});
  EXPECT_FLOAT_EQ(linear(0.3f), 0.3f);
}

}  // namespace
}  // namespace engine::tween
