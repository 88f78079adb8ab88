// The floor zones' labels in the real level: each pad says what it is, and its text stands on the
// screen where its point on the pad appears, so it follows the pad as the camera moves; a label
// whose point lies behind the camera is hidden, and shown again once in front.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "economy/visualisation/world_point_label.h"
#include "composition/game_content.h"
#include "platform/camera/camera.h"
#include "platform/content/asset_database.h"
#include "platform/host/engine_content.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_root.h"
#include "support/game_scene.h"
#include "support/temp_assets.h"

namespace mh {
namespace {

// Checks labels pinned to points in the world against the camera's own projection, first in the
// real level and then in a small scene with one pad. Both tests give this size to the UI root and
// to WorldToScreenPoint, as the two results can be compared only if they use the same screen. The
// first looks up each zone by name once the game has settled; the second moves the pad in front of
// and behind the camera, with a frame after each move.
constexpr int kWidth = 540, kHeight = 960;

// Returns the first object with exactly this name that is active along with its parents, so
// inactive namesakes are passed over. The result is null when there is none, and callers have to
// check it.
engine::SceneObject* FindObject(engine::Engine& engine, const std::string& name) {
  for (engine::SceneObject* o : engine.AllObjects())
    if (o->Name() == name && o->ActiveInHierarchy()) return o;
  return nullptr;
}

TEST(ZoneLabelGameTest, EachPadSaysWhatItIsWhereItLiesOnTheScreen) {
  testsupport::GameScene game;
  // The size is set before the game runs, so the labels are laid out for it from the first frame.
  game.engine.Extension<engine::ui::UiRoot>().SetScreenSize({kWidth, kHeight});
  ASSERT_TRUE(game.Run());
  game.Frames(120);  // the level is spawned and the camera has settled on the camp
  const engine::camera::Camera* camera = engine::camera::Camera::Main(game.engine);
  ASSERT_NE(camera, nullptr);

  struct Case {
    const char* zone;
    const char* text;
    float padHalf;  // half the pad's side (metres)
  } cases[] = {
      {"TurretSlot0", "Turret", 1.5f}, {"TurretSlot1", "Turret", 1.5f}, {"TurretSlot2", "Turret", 1.5f},
      {"TurretSlot3", "Turret", 1.5f}, {"Farm0", "Farm", 3.f},          {"UpgradeStoreZone", "Store", 1.5f},
  };
  for (const Case& c : cases) {
    // Adds the zone's name to failure messages, since the same checks run for all six zones.
    SCOPED_TRACE(c.zone);
    engine::SceneObject* zone = FindObject(game.engine, c.zone);
    ASSERT_NE(zone, nullptr);
    // The label hangs somewhere below the zone object, so the search goes through its children.
    const WorldPointLabel* label = zone->GetComponentInChildren<WorldPointLabel>();
    ASSERT_NE(label, nullptr) << "the zone has no label";
    ASSERT_NE(label->Label(), nullptr);
    EXPECT_EQ(label->Label()->text, c.text);
    EXPECT_TRUE(label->Label()->Owner().ActiveInHierarchy()) << "shown: the camp lies in front of the camera";

    const engine::Vec3 anchor = label->Anchor();
    const engine::Vec3 centre = zone->GetTransform().Position();
    // Each axis is checked on its own because the pad is square. The label may sit off centre, by
    // up to 1.5 m on a turret pad and 3 m on the farm.
    EXPECT_LE(std::fabs(anchor.x - centre.x), c.padHalf) << "on the pad";
    EXPECT_LE(std::fabs(anchor.z - centre.z), c.padHalf) << "on the pad";
    EXPECT_LT(std::fabs(anchor.y - centre.y), 0.5f) << "on the ground, not floating";

    // The projection is repeated here from the anchor, and the text's centre may differ from it by
    // one pixel.
    const engine::Vec3 screen = camera->WorldToScreenPoint(anchor, kWidth, kHeight);
    const engine::ui::Vec2 at = label->Label()->ScreenRect().Center();
    EXPECT_NEAR(at.x, screen.x, 1.f);
    EXPECT_NEAR(at.y, screen.y, 1.f);
  }
}

// The camera stands at z -10 and looks along +z. With the offset of -1 the label's point lies at z
// 4, then -21, then 7, so only the middle step puts it behind the camera. The last position
// differs from the first, so a label that came back at its old place on the screen would fail.
TEST(WorldPointLabelTest, HidesBehindTheCameraAndComesBackInFront) {
  testsupport::TempAssets assets;
  assets.Write("pad.json", R"({"objects": [
    {"id": "camera", "position": [0, 5, -10], "components": [{"type": "Camera"}]},
    {"id": "pad", "position": [0, 0, 5]},
    {"id": "canvas", "parent": "pad", "components": [{"type": "Canvas"}, {"type": "RectTransform"},
      {"type": "WorldPointLabel", "_label": {"ref": "label/Text"}, "_offset": [0, 0, -1]}]},
    {"id": "label", "parent": "canvas", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0]}, {"type": "Text", "text": "Store"}]}]})");
  engine::Engine engine{{assets.Root(), 1}};
  engine::RegisterEngineContent(engine.Registry());
  RegisterGameContent(engine.Registry());
  engine.Extension<engine::ui::UiRoot>().SetScreenSize({kWidth, kHeight});
  engine.Instantiate(engine.Assets().Load<engine::content::Template>("pad.json"));
  engine::SceneObject* pad = nullptr;
  engine::ui::Text* text = nullptr;
  for (engine::SceneObject* o : engine.AllObjects()) {
    // The label component is on the canvas, so the pad to be moved is its parent.
    if (o->GetComponent<WorldPointLabel>()) pad = &o->GetTransform().Parent()->Object();
    if (auto* t = o->GetComponent<engine::ui::Text>()) text = t;
  }
  ASSERT_NE(pad, nullptr);
  ASSERT_NE(text, nullptr);
  struct Step {
    float padZ;
    bool shown;
  } steps[] = {{5, true}, {-20, false}, {8, true}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.padZ);
    pad->GetTransform().SetPosition({0, 0, step.padZ});
    // The label follows the pad during a frame, so one has to run after each move before anything
    // is read.
    engine.Frame(1.f / 60.f);
    EXPECT_EQ(text->Owner().ActiveSelf(), step.shown);
    // While the label is hidden, its position on the screen is not checked.
    if (!step.shown) continue;
    // The expected point is worked out from the pad's position and the offset of -1 instead of
    // from Anchor(), so an error in the anchor would show up too.
    const engine::Vec3 screen =
        engine::camera::Camera::Main(engine)->WorldToScreenPoint({0, 0, step.padZ - 1}, kWidth, kHeight);
    EXPECT_NEAR(text->ScreenRect().Center().x, screen.x, 0.5f);
    EXPECT_NEAR(text->ScreenRect().Center().y, screen.y, 0.5f);
  }
}

}  // namespace
}  // namespace mh
