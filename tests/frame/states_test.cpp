#include <gtest/gtest.h>

#include "frame/states/game_states.h"
#include "frame/states/state_systems.h"
#include "platform/ecs/collection.h"
#include "platform/prefs/store.h"
#include "platform/scene/engine.h"
#include "screens/levels/level_components.h"
#include "screens/levels/progression_info.h"
#include "support/temp_assets.h"

namespace mh::states_test {

using engine::ecs::Entity;

class States : public ::testing::Test {
 protected:
  // GameInit, the clean-up and the next-level handler in their order, then the end-of-frame
  // removal of StateEnter.
  void Build() {
    systems.Add<GameInit>();
    systems.Add<StateCleanupSystem>();
    systems.Add<OnNextLevelEnter>();
    systems.DelHere<StateEnter>();
    systems.Init();
  }
  int Count(auto filter) { return static_cast<int>(filter.End().Count()); }

  testsupport::TempAssets assets;
  engine::Engine engine{{assets.Root(), 1}};
  engine::ecs::World world;
  engine::ecs::SystemCollection systems{world, "MHGame"};
};

TEST_F(States, CreateStateMakesOneEntityWithTheTagGameStateAndStateEnter) {
  Entity e = StateFactory::CreateState<RoundFailedState>(world);
  EXPECT_TRUE(world.Has<RoundFailedState>(e));
  EXPECT_TRUE(world.Has<GameState>(e));
  EXPECT_TRUE(world.Has<StateEnter>(e));
  EXPECT_EQ(world.ComponentCount(e), 3u);
}

TEST_F(States, GameInitEntersTheNextLevelWhichRequestsTheStoredLevelOnce) {
  engine.Prefs().SetInt(ProgressionInfo::CURRENT_LEVEL_SAVE_KEY, 3);
  Build();
  EXPECT_EQ(ProgressionInfo::CurrentLevel, 3);
  EXPECT_EQ(Count(world.Filter<NextLevelState, GameState, StateEnter>()), 1) << "made during initialisation";
  systems.Run();
  auto& requests = world.Filter<SpawnLevelSignal>().End();
  ASSERT_EQ(requests.Count(), 1u);
  EXPECT_EQ(world.Get<SpawnLevelSignal>(requests.First()).LevelID, 3);
  world.Del<SpawnLevelSignal>(requests.First());
  systems.Run();
  EXPECT_EQ(Count(world.Filter<SpawnLevelSignal>()), 0) << "only on entering the state";
  EXPECT_EQ(Count(world.Filter<NextLevelState, GameState>()), 1);
}

TEST_F(States, EnteringAStateDestroysTheOlderStateEntities) {
  Build();
  systems.Run();  // the first state has been entered
  Entity first = world.Filter<GameState>().End().First();
  Entity play = StateFactory::CreateState<GamePlayState>(world);
  systems.Run();
  EXPECT_FALSE(world.IsAlive(first));
  EXPECT_TRUE(world.IsAlive(play));
  EXPECT_FALSE(world.Has<StateEnter>(play)) << "the entry lasts one frame";
  systems.Run();
  EXPECT_TRUE(world.IsAlive(play)) << "without an entry nothing is cleaned";
}

}  // namespace mh::states_test
