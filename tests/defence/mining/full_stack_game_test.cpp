// A player with a full stack in the real game scene: it goes on mining, the units it cannot take
// lie apart on the ground outside their rock, drawn plainly in the dark outside the camp, and the
// stack says "MAX" above it; once it has room again it picks up the units in reach and the label
// goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <vector>

#include "defence/mining/mining_components.h"
#include "defence/player/joystick_pilot.h"
#include "economy/resources/inventory.h"
#include "economy/resources/resource_unit.h"
#include "economy/resources/resources_config.h"
#include "economy/transfer/transfer_components.h"
#include "economy/visualisation/stack_full_label.h"
#include "frame/views/scene_view.h"
#include "platform/camera/camera.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/render_check.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_root.h"
#include "support/game_scene.h"

namespace mh::mining_test {
namespace {

using engine::Vec3;
using engine::ecs::Entity;

constexpr int kWidth = 540, kHeight = 960;

class FullStackGame : public ::testing::Test {
 protected:
  void SetUp() override {
    game.engine.Extension<engine::ui::UiRoot>().SetScreenSize({kWidth, kHeight});
    ASSERT_TRUE(pilot.StartPlaying());
    player = pilot.Player();
    inventory = world().Get<ResourceInventory>(player).InventoryComponent.Get();
    ASSERT_NE(inventory, nullptr);
    label = world().Get<SceneView>(player).SceneObject->GetComponent<StackFullLabel>();
    ASSERT_NE(label, nullptr) << "the player's template carries the full-stack label";
  }

  engine::ecs::World& world() { return pilot.World(); }

  // The nearest iron deposit that is not mined out, or null.
  Entity NextIron() {
    Entity best = Entity::Null();
    float bestDistance = std::numeric_limits<float>::max();
    for (Entity e : world().Filter<Mineable, SceneView>().Exc<MineableRespawnTag>().End()) {
      if (world().Get<Mineable>(e).Type != ResourcesType::Iron) continue;
      const float d = (world().Get<SceneView>(e).SceneTransform->Position() - pilot.Position()).SqrLength();
      if (d < bestDistance) bestDistance = d, best = e;
    }
    return best;
  }

  // Walks up to the deposit, turns to it and waits until it is mined out.
  bool MineOut(Entity deposit) {
    const Vec3 rock = world().Get<SceneView>(deposit).SceneTransform->Position();
    const Vec3 towards = Vec3{rock.x - pilot.Position().x, 0, rock.z - pilot.Position().z}.Normalized();
    Vec3 before;
    if (!pilot.Grid().SamplePosition(rock - towards * 2.f, 1.f, before) || !pilot.WalkTo(before)) return false;
    pilot.Push(towards, 3);
    for (int frame = 0; frame < 60 * 15 && !world().Has<MineableRespawnTag>(deposit); ++frame) game.Frames(1);
    game.Frames(30);  // the last drops are spawned and the pickups land
    return world().Has<MineableRespawnTag>(deposit);
  }

  std::vector<Entity> Lying() {
    auto& ground = world().Filter<ResourceUnit, OnGroundResourceTag, SceneView>().Exc<BelongsTo>().End();
    return {ground.Entities().begin(), ground.Entities().end()};
  }
  Vec3 PositionOf(Entity e) { return world().Get<SceneView>(e).SceneTransform->Position(); }

  testsupport::GameScene game;
  testsupport::JoystickPilot pilot{game};
  Entity player = Entity::Null();
  InventoryComponent* inventory = nullptr;
  StackFullLabel* label = nullptr;
};

TEST_F(FullStackGame, TheDropsLieInViewAndTheStackSaysMaxUntilThereIsRoom) {
  EXPECT_FALSE(label->Shown());
  for (int rocks = 0; rocks < 6 && (inventory->HasFreeSpace(1) || Lying().empty()); ++rocks) {
    const Entity deposit = NextIron();
    ASSERT_FALSE(deposit.IsNull());
    ASSERT_TRUE(MineOut(deposit)) << "rock " << rocks;
  }
  ASSERT_FALSE(inventory->HasFreeSpace(1)) << "the stack is full";
  const std::vector<Entity> lying = Lying();
  ASSERT_FALSE(lying.empty()) << "mining went on with a full stack";

  // Apart, and outside every rock (the largest of which has a radius of 0.9 m here).
  std::vector<Vec3> rocks;
  for (Entity e : world().Filter<Mineable, SceneView>().End()) rocks.push_back(PositionOf(e));
  for (std::size_t i = 0; i < lying.size(); ++i) {
    const Vec3 at = PositionOf(lying[i]);
    for (const Vec3& rock : rocks) EXPECT_GT(engine::Distance(at, rock), 1.f) << "unit " << i << " lies in a rock";
    for (std::size_t j = 0; j < i; ++j) EXPECT_GT(engine::Distance(at, PositionOf(lying[j])), 0.3f) << i << ", " << j;
  }

  // "MAX" over the stack.
  ASSERT_TRUE(label->Shown());
  auto* text = world().Get<SceneView>(player).SceneObject->GetComponentInChildren<engine::ui::Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "MAX");
  EXPECT_TRUE(text->Owner().ActiveInHierarchy());
  engine::camera::Camera* camera = engine::camera::Camera::Main(game.engine);
  ASSERT_NE(camera, nullptr);
  const Vec3 body = camera->WorldToScreenPoint(pilot.Position(), kWidth, kHeight);
  const Vec3 anchor = camera->WorldToScreenPoint(label->Anchor(), kWidth, kHeight);
  const engine::ui::Rect rect = text->Owner().GetComponent<engine::ui::RectTransform>()->ScreenRect();
  EXPECT_NEAR(rect.Center().x, anchor.x, 1.f);
  EXPECT_NEAR(rect.min.y, anchor.y, 1.f) << "standing on the point above the stack";
  EXPECT_GT(rect.min.y, body.y + 40) << "above the player on the screen";

  // The full stack spreads wide before it climbs: seen from the camera with the player walking
  // away from it (the stack on its back between the two), no unit nearer to the camera than the
  // head rises over the head's chin where it overlaps the head, so the stack never hides it.
  engine::SceneObject* head = nullptr;
  std::vector<engine::SceneObject*> cells;
  for (engine::SceneObject* o : game.engine.AllObjects()) {
    const engine::Transform* parent = o->GetTransform().Parent();
    if (o->Name() == "Head" && parent && parent->Object().Name() == "Player") head = o;
    if (o->Name().rfind("pileStorageCell", 0) == 0 && parent && parent->Object().Name().rfind("StackPile", 0) == 0)
      cells.push_back(o);
  }
  ASSERT_NE(head, nullptr);
  ASSERT_EQ(cells.size(), 20u) << "one cell a unit of the full stack";
  engine::Transform& character = head->GetTransform().Parent()->Object().GetTransform();
  const engine::Quat facing = character.Rotation();
  const Vec3 away = character.Position() - camera->GetTransform().Position();
  character.SetRotation(engine::Quat::LookRotation(Vec3{away.x, 0, away.z}.Normalized()));
  const Vec3 eye = camera->GetTransform().Position();
  const Vec3 headAt = head->GetTransform().Position();
  const Vec3 headOnScreen = camera->WorldToScreenPoint(headAt, kWidth, kHeight);
  const float chin = camera->WorldToScreenPoint(headAt - Vec3{0, 0.25f, 0}, kWidth, kHeight).y;
  const float headHalf = std::fabs(camera->WorldToScreenPoint(headAt + Vec3{0.25f, 0, 0}, kWidth, kHeight).x - headOnScreen.x);
  int inFront = 0;
  for (engine::SceneObject* cell : cells) {
    const Vec3 at = cell->GetTransform().Position();
    if (engine::Distance(at, eye) >= engine::Distance(headAt, eye)) continue;
    const Vec3 top = camera->WorldToScreenPoint(at + Vec3{0, 0.22f, 0}, kWidth, kHeight);
    const float unitHalf = std::fabs(camera->WorldToScreenPoint(at + Vec3{0.23f, 0.22f, 0}, kWidth, kHeight).x - top.x);
    if (std::fabs(top.x - headOnScreen.x) > headHalf + unitHalf) continue;
    ++inFront;
    EXPECT_LT(top.y, chin) << cell->Name() << " rises over the head";
  }
  std::printf("full stack: %d of %zu units between the camera and the head\n", inFront, cells.size());
  EXPECT_GE(inFront, 3) << "the stack is not between the camera and the head";
  character.SetRotation(facing);

  // Drawn: the units plainly brighter than the dark field they lie on, the label readable.
  auto context = std::make_unique<engine::render::OffscreenContext>(kWidth, kHeight);
  if (context->ok) {
    engine::render::Renderer renderer;
    context->MakeCurrent();
    renderer.Render(game.engine, kWidth, kHeight);
    const testsupport::Image frame{kWidth, kHeight, context->ReadPixels()};
    testsupport::SaveForInspection(frame, "full_stack");
    for (std::size_t i = 0; i < lying.size(); ++i) {
      const Vec3 s = camera->WorldToScreenPoint(PositionOf(lying[i]) + Vec3{0, 0.1f, 0}, kWidth, kHeight);
      ASSERT_GT(s.z, 0.f);
      EXPECT_GT(frame.PatchMedian(s.x, s.y, 1), 0.25f) << "unit " << i << " at " << s.x << ", " << s.y;
    }
    const std::vector<float> lum =
        frame.Luminances(static_cast<int>(rect.min.x), kHeight - static_cast<int>(rect.Max().y),
                         static_cast<int>(rect.Max().x), kHeight - 1 - static_cast<int>(rect.min.y));
    EXPECT_GT(testsupport::Image::Quantile(lum, 0.98f), 0.5f) << "the label's ink";
  }

  // Room again (as a bought capacity upgrade gives it): the units in reach are picked up.
  const auto& config = game.engine.Assets().Load<ResourcesConfig>("config/resources_config.json");
  inventory->maxInventoryCapacityWithoutUpgrades += static_cast<int>(lying.size()) + 5;
  game.Frames(60);
  EXPECT_FALSE(label->Shown());
  EXPECT_FALSE(text->Owner().ActiveSelf()) << "the label goes with the room";
  int inReach = 0;
  for (Entity e : Lying())
    inReach += engine::Distance(PositionOf(e), pilot.Position()) < config.resourceCollectionFromGroundRadius;
  EXPECT_EQ(inReach, 0) << "units in reach left lying";
  EXPECT_LT(Lying().size(), lying.size());
}

}  // namespace
}  // namespace mh::mining_test
