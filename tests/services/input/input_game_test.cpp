// The touch input in the real game scene: on the game-play screen a touch shows the joystick panel
// under it and its drag moves the knob. (What the providers build, and with which configuration,
// is the order test's table.)
#include <gtest/gtest.h>

#include "platform/input/pointer_input.h"
#include "platform/ui/rect_transform.h"
#include "screens/ui_core/screen_components.h"
#include "services/input/joystick_data.h"
#include "services/input/joystick_panel.h"
#include "support/game_scene.h"

namespace mh {
namespace {

TEST(InputGameTest, OnTheGamePlayScreenATouchShowsTheJoystickUnderIt) {
  testsupport::GameScene game;
  ASSERT_TRUE(game.Run());
  engine::ecs::World& world = *game.Runner()->World();
  auto& pointer = game.engine.Extension<engine::input::PointerInput>();
  game.Frames(60);  // the level spawns and the start screen shows
  pointer.Down({270, 480});
  game.Frames(2);
  pointer.Up({270, 480});
  game.Frames(5);
  auto& panels = world.Filter<JoystickPanelView>().End();
  ASSERT_EQ(panels.Count(), 1u) << "the game-play screen's panel";
  JoystickPanel* panel = world.Get<JoystickPanelView>(panels.First()).View.Get();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->BodyShown());

  pointer.Down({270, 160});  // the lower half of the screen
  game.Frames(1);
  EXPECT_TRUE(panel->BodyShown());
  pointer.Move({270, 260});
  game.Frames(2);
  auto& joysticks = world.Filter<JoystickData>().End();
  ASSERT_EQ(joysticks.Count(), 1u);
  EXPECT_NEAR(world.Get<JoystickData>(joysticks.First()).Input.y, 100.f / 128.f, 1e-5f);
  EXPECT_NEAR(panel->Handle()->anchoredPosition.y, 100.f, 1e-3f);
  pointer.Up({270, 260});
  game.Frames(1);
  EXPECT_FALSE(panel->BodyShown());
}

}  // namespace
}  // namespace mh
