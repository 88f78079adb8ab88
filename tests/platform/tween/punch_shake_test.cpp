// Punch and shake: they move away from the start, stay within their strength, come back exactly
// to the start, and shakes repeat exactly for the same seed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/tween/punch_shake.h"
#include "platform/tween/transform_tweens.h"
#include "tween_fixture.h"

namespace tweentest {
namespace {

using engine::Vec3;
using engine::tween::TweenHandle;

class PunchShakeTest : public TweenTest {};

TEST_F(PunchShakeTest, PunchesAndShakesComeBackExactlyToTheStart) {
  using Maker = TweenHandle (*)(engine::tween::TweenRunner&, engine::Transform&);
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing; their auto
    // parameters take their types from this signature.
    Maker make;
    bool scale;
    float reach;  // no offset component may exceed this
  };
  const Case cases[] = {
      {"PunchScale",
       [](auto& r, auto& t) {
         return engine::tween::PunchScale(r, t, Vec3{0.3f, 0.3f, 0}, 0.5f);
       },
       true, 0.3f},
      {"PunchPosition",
       [](auto& r, auto& t) {
         return engine::tween::PunchPosition(r, t, Vec3{0, 2, 0}, 0.7f, 6, 0.5f);
       },
       false, 2.f},
      {"ShakePosition",
       [](auto& r, auto& t) {
         return engine::tween::ShakePosition(r, t, Vec3{1, 1, 0}, 0.6f);
       },
       false, 1.f},
      {"ShakeScale",
       [](auto& r, auto& t) {
         return engine::tween::ShakeScale(r, t, Vec3{0.2f, 0.2f, 0.2f}, 0.4f, 20, 180);
       },
       true, 0.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new object for each case, so the check that the other property is untouched starts from
    // default values.
    engine::SceneObject& obj = engine.CreateObject(c.name);
    engine::Transform& t = obj.GetTransform();
    // Values such as 0.1 and 1.1 have no exact binary form, so adding and subtracting offsets
    // could miss the start by a rounding error. The exact comparison below would show that.
    const Vec3 start = c.scale ? Vec3{1.1f, 0.7f, 1.3f} : Vec3{0.1f, -3.3f, 7.7f};
    if (c.scale) t.SetLocalScale(start);
    else t.SetLocalPosition(start);
    TweenHandle h = c.make(Runner(), t);
    float farthest = 0;
    // One frame at a time, so that each written offset is measured. The last sample comes after
    // the tween has ended, when the offset should be zero.
    while (h.IsActive()) {
      Run(1);
      const Vec3 v = c.scale ? t.LocalScale() : t.LocalPosition();
      const Vec3 d = v - start;
      farthest = std::max({farthest, std::abs(d.x), std::abs(d.y), std::abs(d.z)});
    }
    // Without a lower bound, a tween that never moved would pass the other checks.
    EXPECT_GT(farthest, c.reach * 0.2f) << "it moved";
    // The small slack covers rounding in v - start, not a real overshoot.
    EXPECT_LE(farthest, c.reach * 1.0001f);
    EXPECT_EQ(c.scale ? t.LocalScale() : t.LocalPosition(), start);
    EXPECT_EQ(c.scale ? t.LocalPosition() : t.LocalScale(), c.scale ? Vec3{} : Vec3::One()) << "the other is untouched";
  }
}

TEST_F(PunchShakeTest, ZeroElasticityNeverSwingsPastTheStart) {
  Vec3 v{};
  std::vector<Vec3> path;
  engine::tween::Punch(
      Runner(), [&] { return v; },
      [&](Vec3 x) {
        v = x;
        path.push_back(x);
      },
      Vec3{0, 1, 0}, 0.5f, 8, 0.f);
  Run(40);
  // Half a second at 60 frames a second is about 30 writes. The check makes sure there is a path
  // to look at before its points are judged.
  ASSERT_GT(path.size(), 20u);
  // A path that stays at zero would satisfy the bound in the loop, so the test also needs proof of
  // a real upward swing.
  bool wentUp = false;
  for (const Vec3& p : path) {
    EXPECT_GE(p.y, 0.f);
    wentUp = wentUp || p.y > 0.3f;
  }
  EXPECT_TRUE(wentUp);
  EXPECT_EQ(v, Vec3{});
}

// The path of a camera shake in an engine seeded with `seed`.
std::vector<Vec3> ShakePath(unsigned long long seed) {
  // Each call builds its own folder and engine, so no random state carries over between calls and
  // the seed is the only input that differs.
  testsupport::TempAssets assets;
  engine::Engine e({assets.Root(), seed});
  auto& runner = e.Extension<engine::tween::TweenRunner>();
  Vec3 offset{};
  std::vector<Vec3> path;
  engine::tween::Shake(
      runner, [&] { return offset; },
      [&](Vec3 x) {
        offset = x;
        path.push_back(x);
      },
      Vec3{0.5f, 0.5f, 0.5f}, 0.5f, 12, 90);
  // 40 frames are about 0.67 s, enough to play the half-second shake to its end.
  for (int i = 0; i < 40; ++i) e.Frame(1.f / 60);
  return path;
}

TEST(ShakeDeterminismTest, TheSameSeedShakesTheSameWayBitForBit) {
  const std::vector<Vec3> a = ShakePath(7), b = ShakePath(7), c = ShakePath(8);
  // Checked with ASSERT because the loop indexes b by the length of a.
  ASSERT_EQ(a.size(), b.size());
  ASSERT_FALSE(a.empty());
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Compares bytes, since == would treat 0.0 and -0.0 as equal.
    EXPECT_EQ(std::memcmp(&a[i], &b[i], sizeof(Vec3)), 0) << i;
  }
  EXPECT_NE(a, c) << "another seed shakes differently";
}

}  // namespace
}  // namespace tweentest
