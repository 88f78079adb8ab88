// Cached world poses: after any change up the chain (a setter, re-parenting) a descendant whose
// world values were read before reads values bit-identical to composing the chain afresh; the
// change stamp tells apart objects a change reached from those it did not.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "platform/scene/engine.h"
#include "support/temp_assets.h"

namespace engine {
namespace {

// The world values composed from the local ones on every call, as the engine did before caching.
struct Fresh {
  static Mat4 World(const Transform& t) { return t.Parent() ? World(*t.Parent()) * t.LocalMatrix() : t.LocalMatrix(); }
  static Vec3 Position(const Transform& t) {
    return t.Parent() ? World(*t.Parent()).MultiplyPoint(t.LocalPosition()) : t.LocalPosition();
  }
  static Quat Rotation(const Transform& t) { return t.Parent() ? Rotation(*t.Parent()) * t.LocalRotation() : t.LocalRotation(); }
  static Vec3 Scale(const Transform& t) {
    return t.Parent() ? engine::Scale(Scale(*t.Parent()), t.LocalScale()) : t.LocalScale();
  }
};

template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// root > middle > leaf, and a second root to move things under.
struct Chain {
  Chain() {
    root = &Make("root", nullptr, {1, 2, 3}, {10, 20, 30}, {2, 2, 2});
    middle = &Make("middle", root, {0.5f, -1, 2}, {-40, 15, 5}, {1, 3, 1});
    leaf = &Make("leaf", middle, {2, 0, 1}, {0, -70, 45}, {0.5f, 1, 2});
    other = &Make("other", nullptr, {-7, 0, 4}, {0, 33, 0}, {1, 1, 1});
  }
  Transform& Make(const std::string& name, Transform* parent, Vec3 p, Vec3 euler, Vec3 s) {
    Transform& t = engine.CreateObject(name).GetTransform();
    if (parent) t.SetParent(parent, false);
    t.SetLocalPosition(p);
    t.SetLocalRotation(Quat::Euler(euler));
    t.SetLocalScale(s);
    return t;
  }
  static void ExpectFresh(const Transform& t) {
    EXPECT_TRUE(SameBits(t.Position(), Fresh::Position(t))) << t.Object().Name();
    EXPECT_TRUE(SameBits(t.Rotation(), Fresh::Rotation(t))) << t.Object().Name();
    EXPECT_TRUE(SameBits(t.LossyScale(), Fresh::Scale(t))) << t.Object().Name();
    EXPECT_TRUE(SameBits(t.LocalToWorld(), Fresh::World(t))) << t.Object().Name();
  }

  testsupport::TempAssets assets;
  Engine engine{{assets.Root()}};
  Transform* root;
  Transform* middle;
  Transform* leaf;
  Transform* other;
};

class TransformCacheTest : public ::testing::Test, protected Chain {
 protected:
  using Chain::ExpectFresh;
};

struct Change {
  const char* name;
  std::function<void(Transform& root, Transform& middle, Transform& other)> apply;
};

TEST_F(TransformCacheTest, EveryChangeUpTheChainReachesACachedDescendant) {
  const Change changes[] = {
      {"root moved", [](Transform& r, Transform&, Transform&) { r.SetLocalPosition({5, 5, 5}); }},
      {"root turned", [](Transform& r, Transform&, Transform&) { r.SetLocalRotation(Quat::Euler({0, 90, 0})); }},
      {"middle scaled", [](Transform&, Transform& m, Transform&) { m.SetLocalScale({3, 1, 0.5f}); }},
      {"root placed in world", [](Transform& r, Transform&, Transform&) { r.SetPosition({-1, 0, 9}); }},
      {"middle turned in world", [](Transform&, Transform& m, Transform&) { m.SetRotation(Quat::Euler({5, 6, 7})); }},
      {"middle re-parented, world kept", [](Transform&, Transform& m, Transform& o) { m.SetParent(&o, true); }},
      {"middle re-parented, local kept", [](Transform&, Transform& m, Transform& o) { m.SetParent(&o, false); }},
      {"middle made a root", [](Transform&, Transform& m, Transform&) { m.SetParent(nullptr, false); }},
      {"new parent moved after the move",
       [](Transform&, Transform& m, Transform& o) {
         m.SetParent(&o, false);
         (void)m.Position();
         o.SetLocalPosition({0, 100, 0});
       }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    Chain fixture;  // a fresh chain for each change
    Chain::ExpectFresh(*fixture.leaf);  // reads, so every value below is cached
    const Vec3 before = fixture.leaf->Position();
    const std::uint32_t stamp = fixture.leaf->ChangeStamp();
    c.apply(*fixture.root, *fixture.middle, *fixture.other);
    Chain::ExpectFresh(*fixture.leaf);
    Chain::ExpectFresh(*fixture.middle);
    EXPECT_GT(fixture.leaf->ChangeStamp(), stamp);
    if (std::string(c.name) != "middle re-parented, world kept") {
      EXPECT_FALSE(SameBits(before, fixture.leaf->Position())) << "the change must move the leaf to test anything";
    }
  }
}

TEST_F(TransformCacheTest, TheStampGrowsOnlyWhereAChangeReaches) {
  ExpectFresh(*leaf);
  ExpectFresh(*other);
  const std::uint32_t leafStamp = leaf->ChangeStamp(), otherStamp = other->ChangeStamp(),
                      rootStamp = root->ChangeStamp();

  leaf->SetLocalPosition(leaf->LocalPosition());  // the same bits: nothing changed
  root->SetLocalRotation(root->LocalRotation());
  EXPECT_EQ(leaf->ChangeStamp(), leafStamp);
  EXPECT_EQ(root->ChangeStamp(), rootStamp);

  middle->SetLocalPosition({0, 0, 0});
  EXPECT_GT(leaf->ChangeStamp(), leafStamp) << "a child of the changed object";
  EXPECT_EQ(root->ChangeStamp(), rootStamp) << "the parent is not moved by its child";
  EXPECT_EQ(other->ChangeStamp(), otherStamp) << "another tree";

  // Two changes before any read still leave the leaf stale, and its stamp ahead of a cache taken
  // between them.
  const std::uint32_t between = leaf->ChangeStamp();
  root->SetLocalPosition({9, 9, 9});
  EXPECT_GE(leaf->ChangeStamp(), between);
  ExpectFresh(*leaf);
  root->SetLocalPosition({8, 8, 8});
  EXPECT_GT(leaf->ChangeStamp(), between);
  ExpectFresh(*leaf);
}

TEST_F(TransformCacheTest, MinusZeroIsAChange) {
  // -0 equals 0 but may give other bits downstream: the cache must not treat it as the same value.
  root->SetLocalPosition({0, 0, 0});
  (void)leaf->Position();
  const std::uint32_t stamp = leaf->ChangeStamp();
  root->SetLocalPosition({-0.f, 0, 0});
  EXPECT_GT(leaf->ChangeStamp(), stamp);
  ExpectFresh(*leaf);
}

}  // namespace
}  // namespace engine
