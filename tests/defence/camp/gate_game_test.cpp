// The real game's gate: the level's gate has the camp's health and shows its damage in stages;
// hurt to nothing during play, it ends the round in the failed state and its screen.
#include <gtest/gtest.h>

#include "defence/camp/camp_components.h"
#include "defence/camp/camp_scene_components.h"
#include "defence/health/health.h"
#include "frame/states/game_states.h"
#include "platform/prefs/memory_store.h"
#include "screens/ui_core/screen_components.h"
#include "support/game_scene.h"

namespace mh {
namespace {

class GateGame : public ::testing::Test {
 protected:
  GateGame() { game.engine.SetPrefs(std::make_unique<engine::prefs::MemoryStore>()); }

  engine::ecs::Entity Gate() {
    engine::ecs::World& world = *game.Runner()->World();
    for (int frame = 0; frame < 120; ++frame) {
      for (engine::ecs::Entity e : world.Filter<GateTag, Health, GateVisual>().End()) return e;
      game.Frames(1);
    }
    return engine::ecs::Entity::Null();
  }
  testsupport::GameScene game;
};

TEST_F(GateGame, TheGateHurtToNothingDuringPlayFailsTheRound) {
  ASSERT_TRUE(game.Run());
  const engine::ecs::Entity gate = Gate();
  ASSERT_FALSE(gate.IsNull()) << "the level has a gate";
  engine::ecs::World& world = *game.Runner()->World();
  game.Frames(2);
  EXPECT_FLOAT_EQ(world.Get<Health>(gate).MaxHealth, 1000);
  GateVisualComponent* visual = world.Get<GateVisual>(gate).Component.Get();
  ASSERT_NE(visual, nullptr);
  EXPECT_EQ(visual->Stage(), 0);

  world.Add<ChangeHealthSignal>(gate).Value = -1000;
  game.Frames(1);
  EXPECT_TRUE(world.Filter<RoundFailedState>().End().Empty()) << "before the round is played nothing is lost";

  StateFactory::CreateState<GamePlayState>(world);
  game.Frames(1);
  world.Get<Health>(gate).SetCurrentHealth(1000);
  world.Add<ChangeHealthSignal>(gate).Value = -400;
  game.Frames(1);
  EXPECT_EQ(visual->Stage(), 1) << "the top planks go first";
  EXPECT_TRUE(world.Filter<RoundFailedState>().End().Empty());
  // A hit locks the regeneration, as an enemy's does, so the gate stays at 0 in the frame it falls.
  world.Add<ChangeHealthSignal>(gate).Value = -1000;
  world.GetOrAdd<LockHealthRestore>(gate).RemainingTime = 5;
  game.Frames(2);
  EXPECT_EQ(visual->Stage(), 3) << "only the posts and the sill are left";
  EXPECT_FALSE(world.Filter<RoundFailedState>().End().Empty()) << "the round is lost";
  bool failedScreen = false;
  for (engine::ecs::Entity e : world.Filter<UIScreen>().End()) {
    const UIScreen& screen = world.Get<UIScreen>(e);
    failedScreen |= screen.Active && screen.ID == static_cast<int>(MainScreens::RoundFailed);
  }
  EXPECT_TRUE(failedScreen) << "its screen shows";
}

}  // namespace
}  // namespace mh
