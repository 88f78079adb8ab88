// Rotations: Euler angles (z, then x, then y) and back, and LookRotation.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/math/vec.h"

namespace engine {
namespace {

constexpr float kEps = 1e-3f;

std::string Show(Vec3 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

void ExpectNear(Vec3 actual, Vec3 expected, float eps = kEps) {
  EXPECT_NEAR(actual.x, expected.x, eps) << Show(actual) << " vs " << Show(expected);
  EXPECT_NEAR(actual.y, expected.y, eps) << Show(actual) << " vs " << Show(expected);
  EXPECT_NEAR(actual.z, expected.z, eps) << Show(actual) << " vs " << Show(expected);
}

void ExpectSameRotation(Quat actual, Quat expected, float eps = kEps) {
  for (Vec3 axis : {Vec3::Right(), Vec3::Up(), Vec3::Forward()}) ExpectNear(actual * axis, expected * axis, eps);
}

float Wrap360(float degrees) {
  float w = std::fmod(degrees, 360.f);
  return w < 0 ? w + 360.f : w;
}

// Angle difference on the circle, so 359.9 and 0.1 are close.
float AngleGap(float a, float b) {
  float d = std::fabs(Wrap360(a) - Wrap360(b));
  return std::fmin(d, 360.f - d);
}

TEST(RotationTest, EulerTurnsAboutZThenXThenY) {
  struct Case {
    Vec3 euler;
    Vec3 axis;
    Vec3 expected;
  };
  const std::vector<Case> cases = {
      {{0, 90, 0}, Vec3::Forward(), {1, 0, 0}},   // yaw: ahead turns to the right
      {{90, 0, 0}, Vec3::Forward(), {0, -1, 0}},  // pitch: ahead tilts down
      {{0, 0, 90}, Vec3::Right(), {0, 1, 0}},     // roll: right turns up
      // Pitch before yaw: ahead goes down, and turning about y leaves down as it is.
      {{90, 90, 0}, Vec3::Forward(), {0, -1, 0}},
      // Roll before yaw: up goes to the left, and the yaw then takes left to ahead.
      {{0, 90, 90}, Vec3::Up(), {0, 0, 1}},
      // Roll before pitch: right goes up, and the pitch then takes up to ahead.
      {{90, 0, 90}, Vec3::Right(), {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("euler " + Show(c.euler) + " applied to " + Show(c.axis));
    ExpectNear(Quat::Euler(c.euler) * c.axis, c.expected);
  }
}

TEST(RotationTest, EulerAnglesGiveBackTheAnglesARotationWasMadeFrom) {
  // Angles already in the range EulerAngles answers in (pitch within a quarter turn): the same
  // three angles come back, each in [0, 360).
  const std::vector<Vec3> canonical = {
      {0, 0, 0},     {30, 0, 0},    {0, 45, 0},    {0, 0, 60},      {10, 20, 30},  {-30, 200, -10},
      {80, -170, 5}, {-85, 359, 1}, {45, 90, 180}, {-60, 270, 300}, {5, -5, -179},
  };
  for (Vec3 angles : canonical) {
    SCOPED_TRACE("euler " + Show(angles));
    Vec3 back = Quat::Euler(angles).EulerAngles();
    for (float v : {back.x, back.y, back.z}) {
      EXPECT_GE(v, 0.f);
      EXPECT_LT(v, 360.f);
    }
    EXPECT_LT(AngleGap(back.x, angles.x), kEps * 100);
    EXPECT_LT(AngleGap(back.y, angles.y), kEps * 100);
    EXPECT_LT(AngleGap(back.z, angles.z), kEps * 100);
  }
}

TEST(RotationTest, EulerAnglesOfAnyRotationRebuildTheSameRotation) {
  // Pitch past a quarter turn and straight up or down (where yaw and roll share one axis) have
  // other angles than the ones given, but they must describe the same rotation.
  const std::vector<Vec3> any = {
      {120, 0, 0},   {-100, 30, 40},  {90, 0, 0},      {-90, 0, 0},     {90, 45, 0},
      {-90, 10, 70}, {180, 180, 180}, {720, -45, 400}, {135, 225, 315},
  };
  for (Vec3 angles : any) {
    SCOPED_TRACE("euler " + Show(angles));
    Quat q = Quat::Euler(angles);
    Vec3 back = q.EulerAngles();
    EXPECT_TRUE(back.x <= 90.f + kEps || back.x >= 270.f - kEps) << "pitch " << back.x;
    ExpectSameRotation(Quat::Euler(back), q);
  }
}

TEST(RotationTest, LookRotationTurnsAheadToTheDirection) {
  const std::vector<Vec3> directions = {
      {0, 0, 1},         {0, 0, -1}, {1, 0, 0},  {-1, 0, 0},     {1, 2, 3},
      {-0.3f, 0.1f, -5}, {0, 1, 0},  {0, -1, 0}, {0.001f, 1, 0}, {-2, -7, 0.5f},
  };
  for (Vec3 d : directions) {
    SCOPED_TRACE("direction " + Show(d));
    Quat q = Quat::LookRotation(d);
    EXPECT_NEAR(std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w), 1.f, kEps);
    ExpectNear(q * Vec3::Forward(), d.Normalized());
    Vec3 up = q * Vec3::Up();
    Vec3 right = q * Vec3::Right();
    EXPECT_NEAR(Dot(up, d.Normalized()), 0.f, kEps);
    EXPECT_NEAR(Dot(right, d.Normalized()), 0.f, kEps);
    bool vertical = std::fabs(d.Normalized().y) > 1 - 1e-6f;
    if (!vertical) {
      // Up stays as close to world up as the direction allows: the right axis is level.
      EXPECT_NEAR(right.y, 0.f, kEps);
      EXPECT_GT(up.y, 0.f);
    }
  }
}

TEST(RotationTest, LookRotationKeepsTheGivenUpWhenItCan) {
  struct Case {
    Vec3 forward;
    Vec3 up;
  };
  const std::vector<Case> cases = {
      {{0, 0, 1}, {1, 0, 0}},
      {{1, 0, 0}, {0, 0, -1}},
      {{0, -1, 0}, {0, 0, 1}},
      {{1, 1, 0}, {-1, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("forward " + Show(c.forward) + " up " + Show(c.up));
    Quat q = Quat::LookRotation(c.forward, c.up);
    ExpectNear(q * Vec3::Forward(), c.forward.Normalized());
    ExpectNear(q * Vec3::Up(), c.up.Normalized());
  }
}

TEST(RotationTest, LookRotationAgreesWithYawAndPitch) {
  // Looking along the forward axis of an Euler rotation without roll gives that rotation back.
  for (Vec3 angles : {Vec3{0, 30, 0}, Vec3{-20, 135, 0}, Vec3{45, -60, 0}, Vec3{10, 180, 0}}) {
    SCOPED_TRACE("euler " + Show(angles));
    Quat q = Quat::Euler(angles);
    ExpectSameRotation(Quat::LookRotation(q * Vec3::Forward()), q);
  }
}

}  // namespace
}  // namespace engine
