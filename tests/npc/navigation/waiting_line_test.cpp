// The waiting line's places: index 0 at the line start, each next one an offset further along the
// start's forward axis; entities not in the line get -1 and the line's own position.
#include <gtest/gtest.h>

#include "npc/navigation/navigation_components.h"
#include "npc/navigation/waiting_line_component.h"
#include "platform/ecs/world.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "support/temp_assets.h"

namespace mh {
namespace {

using engine::Vec3;

TEST(WaitingLineTest, PlacesFollowTheStartsForwardAxis) {
  testsupport::TempAssets assets;
  engine::Engine engine{{assets.Root()}};
  engine::ecs::World world;
  engine::SceneObject& lineObject = engine.CreateObject("line");
  lineObject.GetTransform().SetPosition({9, 0, 9});
  engine::SceneObject& start = engine.CreateObject("start");
  start.GetTransform().SetPosition({1, 0, 2});
  start.GetTransform().SetRotation(engine::Quat::AngleAxis(90, Vec3::Up()));  // forward is +x
  engine::SceneObject& look = engine.CreateObject("look");
  look.GetTransform().SetRotation(engine::Quat::AngleAxis(180, Vec3::Up()));
  auto& line = lineObject.AddComponent<WaitingLineComponent>();
  line.SetTransforms(&start, &look);
  line.linePeopleOffset = 1.5f;

  engine::ecs::Entity owner = world.NewEntity();
  line.EntityInit(owner, world, true);
  EXPECT_EQ(world.Get<WaitingLine>(owner).Line.Get(), &line);

  engine::ecs::Entity a = world.NewEntity(), b = world.NewEntity(), c = world.NewEntity(), outsider = world.NewEntity();
  line.AddToLine(a);
  line.AddToLine(b);
  line.AddToLine(c);
  line.AddToLine(a);  // already in
  EXPECT_EQ(line.Size(), 3);
  EXPECT_EQ(line.GetIndexInLine(c), 2);
  EXPECT_EQ(line.GetIndexInLine(outsider), -1);

  const Vec3 first = line.GetPositionInLine(a), third = line.GetPositionInLine(c);
  EXPECT_NEAR(Distance(first, {1, 0, 2}), 0.f, 1e-5f);
  EXPECT_NEAR(Distance(third, {1 + 2 * 1.5f, 0, 2}), 0.f, 1e-5f);
  EXPECT_NEAR(Distance(line.GetPositionInLine(outsider), {9, 0, 9}), 0.f, 1e-5f);
  EXPECT_NEAR(line.GetTargetRotation().z, -1.f, 1e-5f);

  line.Remove(a);
  line.Remove(outsider);  // not in the line: nothing
  EXPECT_FALSE(line.Has(a));
  EXPECT_EQ(line.GetIndexInLine(b), 0) << "later people move up";
  EXPECT_EQ(line.Size(), 2);
}

}  // namespace
}  // namespace mh
