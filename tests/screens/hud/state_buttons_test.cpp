/*
 * Drives the two HUD button components with real touches and checks the state entities they put
 * into the world. The fixture builds a canvas with one stretched button; a test adds the component
 * under test to that button, calls Init with the world, then taps and counts entities through
 * filters. No systems run here, so what a tap creates stays in the world until the test deletes
 * it.
 */
#include <gtest/gtest.h>

#include "frame/states/game_states.h"
#include "platform/ecs/world.h"
#include "platform/input/pointer_input.h"
#include "platform/scene/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "screens/hud/state_buttons.h"
#include "support/temp_assets.h"

namespace mh::state_buttons_test {

// A full-screen button on a canvas, as the start screen has.
class StateButtons : public ::testing::Test {
 protected:
  StateButtons() {
    canvasObject.AddComponent<engine::ui::Canvas>();
    canvasObject.AddComponent<engine::ui::RectTransform>();
    buttonObject.GetTransform().SetParent(&canvasObject.GetTransform(), false);
    // Anchors from 0 to 1 stretch the button over its parent, so the fixed touch point in Tap()
    // lands on it.
    auto& rect = buttonObject.AddComponent<engine::ui::RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    buttonObject.AddComponent<engine::ui::Image>();
    buttonObject.AddComponent<engine::ui::Button>();
  }
  void Tap() {
    auto& pointer = engine.Extension<engine::input::PointerInput>();
    // Press and release at the same point make one click, and no engine frame has to run in
    // between.
    pointer.Down({270, 480});
    pointer.Up({270, 480});
  }
  // Counts entities that carry both components; a GamePlayState without the GameState tag would
  // not show up.
  int States() { return static_cast<int>(world.Filter<GamePlayState, GameState>().End().Count()); }

  // Declaration order matters: the engine reads the root of assets, and both scene objects come
  // from the engine.
  testsupport::TempAssets assets;
  engine::Engine engine{{assets.Root(), 1}};
  engine::ecs::World world;
  engine::SceneObject& canvasObject = engine.CreateObject("canvas");
  engine::SceneObject& buttonObject = engine.CreateObject("tap");
};

TEST_F(StateButtons, TapToStartStartsTheRoundOnce) {
  auto& tts = buttonObject.AddComponent<TTSButton>();
  Tap();
  EXPECT_EQ(States(), 0) << "not initialised by its screen: no world, nothing happens";
  tts.Init(world, engine::ecs::Entity::Null());
  Tap();
  EXPECT_EQ(States(), 1);
  Tap();
  Tap();
  EXPECT_EQ(States(), 1) << "further touches while the start screen hides start nothing more";
}

TEST_F(StateButtons, AStateTransitionButtonEntersItsStateOnClick) {
  // Captureless lambdas convert to plain function pointers, which lets checks for three different
  // component types share one list.
  const std::vector<std::pair<StateTransitionButton::States, bool (*)(engine::ecs::World&, engine::ecs::Entity)>> cases = {
      {StateTransitionButton::States::NextLevelState, [](engine::ecs::World& w, engine::ecs::Entity e) { return w.Has<NextLevelState>(e); }},
      {StateTransitionButton::States::RestartRoundState, [](engine::ecs::World& w, engine::ecs::Entity e) { return w.Has<RestartRoundState>(e); }},
      {StateTransitionButton::States::RoundFailedState, [](engine::ecs::World& w, engine::ecs::Entity e) { return w.Has<RoundFailedState>(e); }},
  };
  auto& button = buttonObject.AddComponent<StateTransitionButton>();
  button.Init(world, engine::ecs::Entity::Null());
  for (const auto& [state, has] : cases) {
    button.SetState(state);
    Tap();
    auto& entered = world.Filter<GameState, StateEnter>().End();
    ASSERT_EQ(entered.Count(), 1u);
    engine::ecs::Entity e = entered.First();
    EXPECT_TRUE(has(world, e));
    // Without this the entity of the previous row would still match the filter and the next count
    // would be 2.
    world.DelEntity(e);
  }
}

}  // namespace mh::state_buttons_test
