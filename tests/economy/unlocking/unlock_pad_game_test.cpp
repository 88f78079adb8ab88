// The quarry's unlockable pad in the real game scene says what it costs: its price over the pad
// and, under it, a bar whose fill covers the bar exactly, so the paid part shows as its share.
#include <gtest/gtest.h>

#include "defence/player/joystick_pilot.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_root.h"
#include "support/game_scene.h"

namespace {

engine::SceneObject* Find(engine::Engine& engine, const std::string& name) {
  for (engine::SceneObject* o : engine.AllObjects())
    if (o->Name() == name && o->ActiveInHierarchy()) return o;
  return nullptr;
}

TEST(UnlockPadGame, ThePriceStandsOverThePadWithItsFillBarUnderIt) {
  testsupport::GameScene game;
  game.engine.Extension<engine::ui::UiRoot>().SetScreenSize({540, 960});
  testsupport::JoystickPilot pilot(game);
  ASSERT_TRUE(pilot.StartPlaying());
  game.Frames(2);
  engine::SceneObject* price = Find(game.engine, "UnlockPrice");
  engine::SceneObject* bar = Find(game.engine, "UnlockBar");
  engine::SceneObject* fill = Find(game.engine, "UnlockFill");
  ASSERT_TRUE(price && bar && fill) << "the pad's label is shown while the pad is in view";
  EXPECT_EQ(price->GetComponent<engine::ui::Text>()->text, "50");
  const engine::ui::Rect label = price->GetComponent<engine::ui::RectTransform>()->ScreenRect();
  const engine::ui::Rect under = bar->GetComponent<engine::ui::RectTransform>()->ScreenRect();
  const engine::ui::Rect filled = fill->GetComponent<engine::ui::RectTransform>()->ScreenRect();
  EXPECT_LE(under.Max().y, label.min.y) << "the bar stands under the price";
  EXPECT_FLOAT_EQ(under.size.x, label.size.x);
  EXPECT_FLOAT_EQ(filled.min.x, under.min.x) << "the fill covers the bar exactly";
  EXPECT_FLOAT_EQ(filled.min.y, under.min.y);
  EXPECT_FLOAT_EQ(filled.size.x, under.size.x);
  EXPECT_FLOAT_EQ(filled.size.y, under.size.y);
  EXPECT_FLOAT_EQ(fill->GetComponent<engine::ui::Image>()->FillAmount(), 0.f) << "nothing paid";
}

}  // namespace
