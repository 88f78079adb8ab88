// Transforms: world pose through a chain of parents, re-parenting with and without keeping the
// world pose, sibling order and lookup by path.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/scene/engine.h"
#include "support/temp_assets.h"

namespace engine {
namespace {

// Builds small object hierarchies in an engine with no scene files and checks world poses, parent
// links, sibling order and path lookup. Make creates each object from a local pose, and the tests
// compare what the Transform reports with values composed by hand or read before a change. Poses
// are compared within a tolerance, since they pass through trigonometry and matrix products;
// links, names and indices are compared exactly.
constexpr float kEps = 1e-4f;

void ExpectNear(Vec3 actual, Vec3 expected, float eps = kEps) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

// Same rotation: they turn the three axes alike (q and -q are one rotation).
void ExpectSameRotation(Quat actual, Quat expected, float eps = kEps) {
  for (Vec3 axis : {Vec3::Right(), Vec3::Up(), Vec3::Forward()}) ExpectNear(actual * axis, expected * axis, eps);
}

// Local to the parent, or to the world for a root. The angles are in degrees.
struct Pose {
  Vec3 position;
  Vec3 euler;
  Vec3 scale;
};

class TransformTest : public ::testing::Test {
 protected:
  Transform& Make(const std::string& name, const Pose& pose, Transform* parent = nullptr) {
    Transform& t = engine.CreateObject(name).GetTransform();
    // Attached before the setters run and without keeping the world pose, so the values set below
    // are taken relative to the parent as they stand.
    if (parent) t.SetParent(parent, false);
    t.SetLocalPosition(pose.position);
    t.SetLocalRotation(Quat::Euler(pose.euler));
    t.SetLocalScale(pose.scale);
    return t;
  }
  // In sibling order, which is what the order tests compare.
  std::vector<std::string> ChildNames(const Transform& t) const {
    std::vector<std::string> out;
    for (const Transform* c : t.Children()) out.push_back(c->Object().Name());
    return out;
  }

  testsupport::TempAssets assets;
  Engine engine{{assets.Root()}};
};

// The world pose of the last link of a chain, composed by hand: a point of a child is scaled,
// rotated, then moved by each parent in turn, from the nearest one out.
struct ChainCase {
  const char* name;
  std::vector<Pose> chain;  // root first
};

TEST_F(TransformTest, WorldPoseIsComposedThroughTheParentChain) {
  const std::vector<ChainCase> cases = {
      {"translation only", {{{1, 2, 3}, {0, 0, 0}, {1, 1, 1}}, {{4, 5, 6}, {0, 0, 0}, {1, 1, 1}}}},
      {"parent turned a quarter about y", {{{1, 0, 0}, {0, 90, 0}, {1, 1, 1}}, {{0, 0, 2}, {0, 0, 0}, {1, 1, 1}}}},
      {"parent scaled", {{{0, 0, 0}, {0, 0, 0}, {2, 3, 4}}, {{1, 1, 1}, {0, 0, 0}, {0.5f, 0.5f, 0.5f}}}},
      {"three links, all turned and scaled",
       {{{1, -2, 3}, {10, 20, 30}, {2, 2, 2}},
        {{0.5f, 1, -1}, {-40, 15, 5}, {1, 3, 1}},
        {{2, 0, 1}, {0, -70, 45}, {0.5f, 1, 2}}}},
  };
  for (const ChainCase& c : cases) {
    SCOPED_TRACE(c.name);
    Transform* parent = nullptr;
    // Each link becomes the parent of the next, so after the loop the pointer holds the last one,
    // the leaf. Chains from earlier cases stay in the engine as separate trees.
    for (std::size_t i = 0; i < c.chain.size(); ++i) parent = &Make(c.name + std::to_string(i), c.chain[i], parent);
    Transform& leaf = *parent;

    Vec3 position = Vec3::Zero();
    Quat rotation = Quat::Identity();
    Vec3 scale = Vec3::One();
    // Runs from the leaf to the root. In the quarter-turn case the child gives (0, 0, 2); the
    // parent turns that into (2, 0, 0) and adds its own (1, 0, 0), giving (3, 0, 0).
    for (auto it = c.chain.rbegin(); it != c.chain.rend(); ++it) {
      position = it->position + Quat::Euler(it->euler) * Scale(it->scale, position);
      rotation = Quat::Euler(it->euler) * rotation;
      // Scales multiply per axis and ignore the rotations between the links. For the three-link
      // case that gives (1, 6, 4).
      scale = Scale(it->scale, scale);
    }
    ExpectNear(leaf.Position(), position);
    ExpectSameRotation(leaf.Rotation(), rotation);
    ExpectNear(leaf.LossyScale(), scale);
    // The leaf's own origin sent through its matrix must land on its position, which ties the
    // matrix to the separately read pose.
    ExpectNear(leaf.LocalToWorld().MultiplyPoint(Vec3::Zero()), position);
    ExpectNear(leaf.Forward(), rotation * Vec3::Forward());
  }
}

TEST_F(TransformTest, ParentTurnedAQuarterMovesChildOntoItsRight) {
  // Turning 90 degrees about +y takes +z to +x: a child 2 ahead of the parent ends up 2 to its right.
  Transform& parent = Make("parent", {{1, 0, 0}, {0, 90, 0}, {1, 1, 1}});
  Transform& child = Make("child", {{0, 0, 2}, {0, 0, 0}, {1, 1, 1}}, &parent);
  ExpectNear(child.Position(), {3, 0, 0});
  ExpectNear(child.Forward(), {1, 0, 0});
}

TEST_F(TransformTest, SettingTheWorldPoseOfAChildSolvesForItsLocalPose) {
  Transform& parent = Make("parent", {{1, 2, 3}, {0, 45, 0}, {2, 2, 2}});
  Transform& child = Make("child", {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}}, &parent);
  child.SetPosition({-4, 1, 7});
  // Turning the child after placing it must not shift it, which is why the position is read only
  // after both setters.
  child.SetRotation(Quat::Euler({10, 20, 30}));
  ExpectNear(child.Position(), {-4, 1, 7});
  ExpectSameRotation(child.Rotation(), Quat::Euler({10, 20, 30}));
  // The local pose is what the parent's pose maps onto that world pose.
  ExpectNear(parent.LocalToWorld().MultiplyPoint(child.LocalPosition()), {-4, 1, 7});
}

struct ReparentCase {
  const char* name;
  bool worldPositionStays;
};

TEST_F(TransformTest, SetParentKeepsEitherTheWorldOrTheLocalPose) {
  for (ReparentCase c : {ReparentCase{"world stays", true}, ReparentCase{"local stays", false}}) {
    SCOPED_TRACE(c.name);
    Transform& oldParent = Make(std::string("old ") + c.name, {{-3, 1, 0}, {0, -30, 0}, {1, 1, 1}});
    // Turned and scaled unlike the old parent, so the two modes give different results. The scale
    // is the same on all axes, so the child's old world scale can be met exactly, with a local
    // scale of 0.5.
    Transform& newParent = Make(std::string("new ") + c.name, {{5, 0, 2}, {0, 90, 20}, {2, 2, 2}});
    Transform& child = Make(std::string("child ") + c.name, {{1, 2, 3}, {15, 0, 0}, {1, 1, 1}}, &oldParent);
    // Both poses are read before the move, because afterwards one of them can no longer be had
    // from the child.
    const Vec3 worldBefore = child.Position();
    const Quat worldRotationBefore = child.Rotation();
    const Vec3 worldScaleBefore = child.LossyScale();
    const Vec3 localBefore = child.LocalPosition();
    const Quat localRotationBefore = child.LocalRotation();

    child.SetParent(&newParent, c.worldPositionStays);

    ASSERT_EQ(child.Parent(), &newParent);
    EXPECT_TRUE(child.IsChildOf(newParent));
    EXPECT_FALSE(child.IsChildOf(oldParent));
    // The child was its only one, so the old list must now be empty.
    EXPECT_TRUE(oldParent.Children().empty());
    if (c.worldPositionStays) {
      ExpectNear(child.Position(), worldBefore);
      ExpectSameRotation(child.Rotation(), worldRotationBefore);
      ExpectNear(child.LossyScale(), worldScaleBefore);
    } else {
      ExpectNear(child.LocalPosition(), localBefore);
      ExpectSameRotation(child.LocalRotation(), localRotationBefore);
      // With the local pose kept, the world position follows the new parent: the same local point
      // sent through its matrix.
      ExpectNear(child.Position(), newParent.LocalToWorld().MultiplyPoint(localBefore));
    }
  }
}

TEST_F(TransformTest, DetachingToTheRootKeepsTheWorldPoseAndMakesARootObject) {
  Transform& parent = Make("parent", {{1, 1, 1}, {0, 90, 0}, {3, 3, 3}});
  Transform& child = Make("child", {{1, 0, 0}, {0, 0, 0}, {1, 1, 1}}, &parent);
  const Vec3 world = child.Position();
  Scene* scene = child.Object().GetScene();
  ASSERT_NE(scene, nullptr);
  // Asks the scene again at each call, because the list of roots changes between the two checks.
  auto isRoot = [&] {
    const auto& roots = scene->RootObjects();
    return std::find(roots.begin(), roots.end(), &child.Object()) != roots.end();
  };
  EXPECT_FALSE(isRoot());
  child.SetParent(nullptr, true);
  EXPECT_EQ(child.Parent(), nullptr);
  EXPECT_TRUE(isRoot());
  ExpectNear(child.Position(), world);
  // The parent's scale of 3 moves into the child's own scale, as a root has no parent left to
  // supply it.
  ExpectNear(child.LocalScale(), {3, 3, 3});
}

TEST_F(TransformTest, SetParentRefusesToMakeACycle) {
  Transform& a = Make("a", {{}, {}, {1, 1, 1}});
  Transform& b = Make("b", {{}, {}, {1, 1, 1}}, &a);
  Transform& c = Make("c", {{}, {}, {1, 1, 1}}, &b);
  // c is a grandchild of a, so this would close a loop in which a walk up the parents never ends.
  // The call leaves a as a root, and so does the attempt to parent it to itself.
  a.SetParent(&c);
  EXPECT_EQ(a.Parent(), nullptr);
  a.SetParent(&a);
  EXPECT_EQ(a.Parent(), nullptr);
  // The refused calls must leave the existing links as they were.
  EXPECT_EQ(c.Parent(), &b);
}

TEST_F(TransformTest, ChildrenKeepTheOrderTheyWereAttachedInUntilMoved) {
  Transform& parent = Make("parent", {{}, {}, {1, 1, 1}});
  for (const char* name : {"a", "b", "c", "d"}) Make(name, {{}, {}, {1, 1, 1}}, &parent);
  EXPECT_EQ(ChildNames(parent), (std::vector<std::string>{"a", "b", "c", "d"}));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(parent.Children()[i]->SiblingIndex(), i);

  struct Move {
    const char* name;
    int index;
    std::vector<std::string> expected;
  };
  // The moves build on each other: each row starts from the order the row before it left. The
  // index counts places once the child has been taken out, so d moved to 2 in d, a, b, c leaves a,
  // b, c and lands between b and c.
  const std::vector<Move> moves = {
      {"d", 0, {"d", "a", "b", "c"}},
      {"d", 2, {"a", "b", "d", "c"}},
      {"a", 99, {"b", "d", "c", "a"}},  // past the end: last
      {"c", -5, {"c", "b", "d", "a"}},  // before the start: first
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(std::string(m.name) + " to " + std::to_string(m.index));
    parent.Find(m.name)->SetSiblingIndex(m.index);
    EXPECT_EQ(ChildNames(parent), m.expected);
    // Every sibling is checked, not just the moved one, since a move shifts the others too.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(parent.Children()[i]->SiblingIndex(), i);
  }

  // Moving a child to another parent takes it out of the first one's list and puts it last.
  Transform& other = Make("other", {{}, {}, {1, 1, 1}});
  Make("x", {{}, {}, {1, 1, 1}}, &other);
  parent.Find("b")->SetParent(&other);
  EXPECT_EQ(ChildNames(parent), (std::vector<std::string>{"c", "d", "a"}));
  EXPECT_EQ(ChildNames(other), (std::vector<std::string>{"x", "b"}));
}

TEST_F(TransformTest, RootObjectsHaveTheirSceneOrderAsSiblingIndex) {
  Transform& a = Make("a", {{}, {}, {1, 1, 1}});
  Transform& b = Make("b", {{}, {}, {1, 1, 1}});
  Transform& c = Make("c", {{}, {}, {1, 1, 1}});
  EXPECT_EQ(a.SiblingIndex(), 0);
  EXPECT_EQ(b.SiblingIndex(), 1);
  EXPECT_EQ(c.SiblingIndex(), 2);
  // b leaves the roots and becomes the first child of a, so its index is now counted among a's
  // children, and c closes the gap it left.
  b.SetParent(&a);
  EXPECT_EQ(b.SiblingIndex(), 0);
  EXPECT_EQ(c.SiblingIndex(), 1);
}

TEST_F(TransformTest, FindFollowsAPathOfNames) {
  Transform& camp = Make("Camp", {{}, {}, {1, 1, 1}});
  Transform& gate = Make("Gate", {{}, {}, {1, 1, 1}}, &camp);
  Transform& hinge = Make("Hinge", {{}, {}, {1, 1, 1}}, &gate);
  Transform& firstTower = Make("Tower", {{}, {}, {1, 1, 1}}, &camp);
  // Two children share a name on purpose, and only the second has a Flag, so a search that tried
  // every Tower would be caught.
  Transform& secondTower = Make("Tower", {{}, {}, {1, 1, 1}}, &camp);
  Transform& flag = Make("Flag", {{}, {}, {1, 1, 1}}, &secondTower);

  struct Case {
    std::string path;
    Transform* expected;
  };
  const std::vector<Case> cases = {
      {"Gate", &gate},
      {"Gate/Hinge", &hinge},
      {"Tower", &firstTower},   // first in sibling order
      {"Tower/Flag", nullptr},  // the path goes through the first Tower only
      {"Hinge", nullptr},       // not a direct child
      {"Gate/Hinge/Pin", nullptr},
      {"Camp", nullptr},  // the transform itself is not its own child
      {"", &camp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("path \"" + c.path + "\"");
    EXPECT_EQ(camp.Find(c.path), c.expected);
  }
  // Lookup follows the current sibling order, not the order of creation: with this Tower in front,
  // the path that gave null above now reaches its Flag.
  secondTower.SetSiblingIndex(0);
  EXPECT_EQ(camp.Find("Tower"), &secondTower);
  EXPECT_EQ(camp.Find("Tower/Flag"), &flag);
}

}  // namespace
}  // namespace engine
