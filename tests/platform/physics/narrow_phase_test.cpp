// The narrow phase for every pair of shape kinds: pairs set up exactly touching, then moved apart
// or together by a small gap, must report the gap (signed) and a normal pointing from the second
// shape to the first, whichever way round they are given.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/physics/narrow_phase.h"

namespace engine::physics {
namespace {

// Half the diagonal of a unit square is kRoot2 / 2, about 0.707, so that is how far a box with
// half size 0.5 reaches along an axis once it is turned 45 degrees.
const float kRoot2 = std::sqrt(2.f);

// The test slides b by away * gap from distance zero, so `away` has to be of unit length for the
// reported distance to equal the gap.
struct TouchCase {
  std::string name;
  WorldShape a, b;  // exactly touching
  Vec3 away;        // moving b this way parts them
};

std::vector<TouchCase> TouchingPairs() {
  Quat z45 = Quat::AngleAxis(45, {0, 0, 1});
  Quat x45 = Quat::AngleAxis(45, {1, 0, 0});
  Quat y45 = Quat::AngleAxis(45, {0, 1, 0});
  Vec3 half{0.5f, 0.5f, 0.5f};
  // Shifting the box centre by `half` puts its nearest corner at the unit vector `diagonal`,
  // exactly on the surface of the sphere of radius 1.
  Vec3 diagonal = Vec3{1, 1, 1}.Normalized();
  // The numbers make the surfaces meet: spheres of radius 1 and 2 with centres 3 apart share the
  // point x = 1. In the crossed edges case the first box has an edge along z at y = 0.707 and the
  // second, centred at 1.414, has one along x at the same height, so they meet in a single point
  // and no face normal is involved.
  return {
      {"sphere-sphere", WorldShape::Sphere({}, 1), WorldShape::Sphere({3, 0, 0}, 2), {1, 0, 0}},
      {"sphere-capsule side", WorldShape::Sphere({}, 0.5f), WorldShape::Capsule({1.5f, -1, 0}, {1.5f, 1, 0}, 1),
       {1, 0, 0}},
      {"sphere-capsule end", WorldShape::Sphere({}, 0.5f), WorldShape::Capsule({0, 1.5f, 0}, {0, 3, 0}, 1), {0, 1, 0}},
      {"capsule-capsule crossed", WorldShape::Capsule({-1, 0, 0}, {1, 0, 0}, 0.5f),
       WorldShape::Capsule({0, 1, -1}, {0, 1, 1}, 0.5f), {0, 1, 0}},
      {"capsule-capsule parallel", WorldShape::Capsule({0, -1, 0}, {0, 1, 0}, 0.5f),
       WorldShape::Capsule({1, -2, 0}, {1, 0.5f, 0}, 0.5f), {1, 0, 0}},
      {"sphere-box face", WorldShape::Sphere({}, 0.5f), WorldShape::Box({1, 0, 0}, {}, half), {1, 0, 0}},
      {"sphere-box corner", WorldShape::Sphere({}, 1), WorldShape::Box(diagonal + half, {}, half), diagonal},
      {"sphere-turned box edge", WorldShape::Sphere({0.5f * kRoot2 + 0.5f, 0, 0}, 0.5f), WorldShape::Box({}, z45, half),
       {-1, 0, 0}},
      {"capsule-box lying on it", WorldShape::Capsule({-1, 1, 0}, {1, 1, 0}, 0.5f),
       WorldShape::Box({}, {}, {1, 0.5f, 1}), {0, -1, 0}},
      {"capsule-box end against a side", WorldShape::Capsule({2, 0, 0}, {3, 1, 0}, 1), WorldShape::Box({}, {}, {1, 1, 1}),
       {-1, 0, 0}},
      {"box-box faces", WorldShape::Box({}, {}, half), WorldShape::Box({1, 0, 0}, {}, half), {1, 0, 0}},
      {"box-box edge on face", WorldShape::Box({}, {}, half), WorldShape::Box({0.5f + 0.5f * kRoot2, 0, 0}, y45, half),
       {1, 0, 0}},
      {"box-box crossed edges", WorldShape::Box({}, z45, half), WorldShape::Box({0, kRoot2, 0}, x45, half), {0, 1, 0}},
  };
}

TEST(NarrowPhaseTest, PairsJustApartDoNotTouchAndPairsJustOverlappingDo) {
  for (const TouchCase& c : TouchingPairs()) {
    // A negative gap pushes the shapes 0.01 into each other, a positive one leaves 0.01 of air.
    for (float gap : {-0.01f, 0.01f}) {
      SCOPED_TRACE(c.name + " with a gap of " + std::to_string(gap));
      WorldShape b = c.b.Translated(c.away * gap);
      Contact contact;
      // With a margin of zero only real overlap counts, so the result must follow the sign of the
      // gap.
      bool touching = FindContact(c.a, b, 0.f, contact);
      EXPECT_EQ(touching, gap < 0);
      // Within a margin wider than the gap the contact is reported, with the gap as its distance.
      ASSERT_TRUE(FindContact(c.a, b, 0.02f, contact));
      EXPECT_NEAR(contact.distance, gap, 1e-4f);
      EXPECT_GT(Dot(contact.normal, -c.away), 0.999f) << "normal from b towards a";
      // This moves the untouched c.b, not the shifted b, so the separation is 0.03 in both passes
      // and exceeds the 0.02 margin.
      EXPECT_FALSE(FindContact(c.a, c.b.Translated(c.away * 0.03f), 0.02f, contact)) << "beyond the margin";

      Contact reversed;
      // Swapping the arguments must keep the distance and flip the normal, whichever order the
      // pair's routine works in.
      EXPECT_EQ(FindContact(b, c.a, 0.f, reversed), touching);
      ASSERT_TRUE(FindContact(b, c.a, 0.02f, reversed));
      EXPECT_NEAR(reversed.distance, gap, 1e-4f);
      EXPECT_GT(Dot(reversed.normal, c.away), 0.999f);
      EXPECT_EQ(Overlaps(c.a, b), touching);
    }
  }
}

// The first shape sits above the second in these cases, so the normal is +y. Two spheres
// overlapping from 0.4 to 0.5 give the middle, 0.45, while the sphere on a box gives a point on
// the box's top, 0.5.
TEST(NarrowPhaseTest, ContactPointLiesBetweenTheShapes) {
  struct Case {
    std::string name;
    WorldShape a, b;
    Vec3 point;
  };
  Vec3 half{0.5f, 0.5f, 0.5f};
  std::vector<Case> cases{
      {"sphere-sphere", WorldShape::Sphere({0, 0.9f, 0}, 0.5f), WorldShape::Sphere({}, 0.5f), {0, 0.45f, 0}},
      {"sphere on a box", WorldShape::Sphere({0.2f, 0.9f, 0}, 0.5f), WorldShape::Box({}, {}, half), {0.2f, 0.5f, 0}},
      // A box lying flat on a wide one: the middle of its bottom face, halfway into the overlap.
      {"box on a box", WorldShape::Box({1, 0.9f, 0}, {}, half), WorldShape::Box({}, {}, {5, 0.5f, 5}), {1, 0.45f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Contact contact;
    ASSERT_TRUE(FindContact(c.a, c.b, 0.f, contact));
    EXPECT_NEAR(contact.point.x, c.point.x, 1e-4f);
    EXPECT_NEAR(contact.point.y, c.point.y, 1e-4f);
    EXPECT_NEAR(contact.point.z, c.point.z, 1e-4f);
    EXPECT_NEAR(contact.normal.y, 1.f, 1e-4f);
  }
}

TEST(NarrowPhaseTest, ShapesInsideEachOtherReportTheWayOutThroughTheNearestFace) {
  Vec3 half{0.5f, 0.5f, 0.5f};
  WorldShape box = WorldShape::Box({}, {}, half);
  struct Case {
    std::string name;
    WorldShape inner;
    // A sphere of radius 0.1 at x = 0.3 is 0.2 from the +x face, so it must travel 0.2 + 0.1 and
    // the distance is -0.3.
    float distance;  // minus the depth along the nearest face, minus the round part
    Vec3 normal;
  };
  std::vector<Case> cases{
      {"sphere near +x", WorldShape::Sphere({0.3f, 0, 0}, 0.1f), -(0.5f - 0.3f) - 0.1f, {1, 0, 0}},
      {"sphere near -z", WorldShape::Sphere({0.1f, 0, -0.4f}, 0.05f), -(0.5f - 0.4f) - 0.05f, {0, 0, -1}},
      {"capsule whose nearest point is near -y", WorldShape::Capsule({0, -0.35f, -0.1f}, {0, -0.35f, 0.1f}, 0.05f),
       -(0.5f - 0.35f) - 0.05f, {0, -1, 0}},
      {"box deep in +y", WorldShape::Box({0, 0.3f, 0}, {}, {0.1f, 0.1f, 0.1f}), -(0.5f + 0.1f - 0.3f), {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Contact contact;
    // The inner shape goes first, so the normal points from the box towards it, which here is the
    // direction that frees it.
    ASSERT_TRUE(FindContact(c.inner, box, 0.f, contact));
    EXPECT_NEAR(contact.distance, c.distance, 1e-5f);
    EXPECT_NEAR(Dot(contact.normal, c.normal), 1.f, 1e-5f);
  }
}

TEST(NarrowPhaseTest, SegmentClosestPointsAreTheTrueOnes) {
  struct Case {
    std::string name;
    Vec3 p1, q1, p2, q2;
    float distance;
  };
  // The point case has a segment of zero length, which must not lead to a division by zero. In the
  // skew case the closest points are (1, 0, 0) and (3, 0, 1), a difference of (2, 0, 1) and so a
  // distance of sqrt(5).
  std::vector<Case> cases{
      {"crossing at right angles", {-1, 0, 0}, {1, 0, 0}, {0.5f, 2, -1}, {0.5f, 2, 1}, 2},
      {"parallel, overlapping spans", {0, 0, 0}, {0, 4, 0}, {3, 1, 0}, {3, 2, 0}, 3},
      {"end to end", {0, 0, 0}, {1, 0, 0}, {4, 0, 0}, {5, 0, 0}, 3},
      {"point and segment", {2, 2, 0}, {2, 2, 0}, {0, 0, 0}, {4, 0, 0}, 2},
      {"skew, clamped at one end", {0, 0, 0}, {1, 0, 0}, {3, -1, 1}, {3, 1, 1}, std::sqrt(5.f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting outside 0 to 1 makes the range checks fail if an output is never written.
    float s = -1, t = -1;
    ClosestOfSegments(c.p1, c.q1, c.p2, c.q2, s, t);
    EXPECT_GE(s, 0.f);
    EXPECT_LE(s, 1.f);
    EXPECT_GE(t, 0.f);
    EXPECT_LE(t, 1.f);
    // The distance is compared instead of s and t, because parallel segments have many equally
    // close pairs of points.
    EXPECT_NEAR(Distance(Lerp(c.p1, c.q1, s), Lerp(c.p2, c.q2, t)), c.distance, 1e-5f);
  }
}

}  // namespace
}  // namespace engine::physics
