// The player's speeds in the real game: fast inside the camp's safe zone, slow outside, and a speed
// upgrade bought outside gives the slow base speed plus its bonus; the light shrink of a player who
// leaves part grown continues from where it is.
#include <gtest/gtest.h>

#include "defence/camp/camp_components.h"
#include "defence/player/player_components.h"
#include "defence/player/player_scene_components.h"
#include "economy/resources/interactor_tags.h"
#include "economy/save_load/idle_game_save_loader.h"
#include "economy/upgrades/upgrade_completed_signal.h"
#include "economy/upgrades/upgrades_data.h"
#include "frame/states/game_states.h"
#include "npc/navigation/navigation_components.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/prefs/memory_store.h"
#include "support/game_scene.h"

namespace mh {
namespace {

// Runs the real game scene frame by frame and reads the player's agent speed and light diameter
// after warping the agent in and out of the camp. Each test runs the game, waits in Player() until
// the player is complete, creates GamePlayState and steps three frames before it measures.
// Preferences go to a memory store before the game runs, and the upgrade levels, reached through
// static calls, are forgotten after each test so that none leaks into the next.
constexpr int kSpeedUpgrade = static_cast<int>(UpgradeType::PlayerMovementSpeedUpgradeId);

class PlayerSpeedGame : public ::testing::Test {
 protected:
  PlayerSpeedGame() { game.engine.SetPrefs(std::make_unique<engine::prefs::MemoryStore>()); }
  ~PlayerSpeedGame() override { IdleGameSaveLoader::Forget(); }

  // Looks before it steps, so no frame is spent when the player is already there. After 120 frames
  // without a match it gives the null entity, which callers must check.
  engine::ecs::Entity Player() {
    engine::ecs::World& world = *game.Runner()->World();
    for (int frame = 0; frame < 120; ++frame) {
      for (engine::ecs::Entity e : world.Filter<PlayerInteractorTag, Navigation, PlayerLight>().End()) return e;
      game.Frames(1);
    }
    return engine::ecs::Entity::Null();
  }
  engine::navigation::NavAgent* Agent(engine::ecs::Entity player) {
    const Navigation& navigation = game.Runner()->World()->Get<Navigation>(player);
    return navigation.Agent ? navigation.Agent->Agent() : nullptr;
  }
  testsupport::GameScene game;
};

TEST_F(PlayerSpeedGame, FastInTheLightSlowInTheDarkAndAnUpgradeAddsToTheSpeedWhereThePlayerIs) {
  ASSERT_TRUE(game.Run());
  const engine::ecs::Entity player = Player();
  ASSERT_FALSE(player.IsNull());
  engine::ecs::World& world = *game.Runner()->World();
  StateFactory::CreateState<GamePlayState>(world);
  game.Frames(3);
  const Navigation& navigation = world.Get<Navigation>(player);
  engine::navigation::NavAgent* agent = Agent(player);
  ASSERT_NE(agent, nullptr);

  // A warp moves the agent at once, with no walk, so two frames are enough for the zone tag and
  // the speed to follow.
  ASSERT_TRUE(agent->Warp({-20, 0, -24}));  // west, out of the camp's zone
  game.Frames(2);
  ASSERT_FALSE(world.Has<InSafeZoneTag>(player));
  EXPECT_FLOAT_EQ(agent->speed, navigation.MinSpeedWithoutUpgrades);
  ASSERT_TRUE(world.Has<LightChange>(player)) << "the light starts to shrink";

  // The level is set before the bonus is read and before the signal is sent, so both speak of
  // level 1.
  ASSERT_TRUE(IdleGameSaveLoader::SetUpgradeLevel(kSpeedUpgrade, 1));
  const float bonus = UpgradesData::GetUpgradeValue(kSpeedUpgrade);
  // With a bonus of 0 the next speed check would pass even if the upgrade did nothing.
  ASSERT_GT(bonus, 0);
  world.Add<UpgradeCompletedSignal>(world.NewEntity()) = {kSpeedUpgrade, 1};
  game.Frames(1);
  EXPECT_FLOAT_EQ(agent->speed, navigation.MinSpeedWithoutUpgrades + bonus) << "the slow base plus the bonus";

  ASSERT_TRUE(agent->Warp({0, 0, -24}));  // back in the camp
  game.Frames(2);
  ASSERT_TRUE(world.Has<InSafeZoneTag>(player));
  // No second signal is sent: the bonus has to survive the change of base speed.
  EXPECT_FLOAT_EQ(agent->speed, navigation.MaxSpeedWithoutUpgrades + bonus);
}

TEST_F(PlayerSpeedGame, AShrinkStartedPartGrownContinuesFromTheCurrentLight) {
  ASSERT_TRUE(game.Run());
  const engine::ecs::Entity player = Player();
  ASSERT_FALSE(player.IsNull());
  engine::ecs::World& world = *game.Runner()->World();
  StateFactory::CreateState<GamePlayState>(world);
  game.Frames(3);
  PlayerLightComponent* light = world.Get<PlayerLight>(player).Component.Get();
  ASSERT_NE(light, nullptr);
  // The light stands half grown (6 of 2 to 10) in the camp when the player steps out.
  engine::navigation::NavAgent* agent = Agent(player);
  ASSERT_NE(agent, nullptr);
  // A change already under way would make the same check after the warp prove nothing.
  ASSERT_FALSE(world.Has<LightChange>(player));
  light->SetMaskDiameter(6);
  ASSERT_TRUE(agent->Warp({-20, 0, -24}));
  game.Frames(2);
  ASSERT_TRUE(world.Has<LightChange>(player));
  EXPECT_NEAR(light->CurrentLightDiameter(), 6, 0.05) << "no jump back to full";
  game.Frames(60);
  // Together the two bounds show a shrink that goes on but slowly: below 6, yet nowhere near the
  // small end of 2.
  EXPECT_LT(light->CurrentLightDiameter(), 6);
  EXPECT_GT(light->CurrentLightDiameter(), 5.5);
}

}  // namespace
}  // namespace mh
