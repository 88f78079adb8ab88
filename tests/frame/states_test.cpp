/*
 * Drives the game-state systems over a bare world and checks what entering a state leads to: level
 * and screen requests, stored progress, a joystick toggle, a fade. A state is an entity made by
 * StateFactory; its StateEnter lasts one Run, in which the clean-up and the handlers react to it.
 * The tests play the level spawner and the buttons themselves, by adding or deleting signals
 * between runs. Preferences must be written before Build, because GameInit reads the stored level
 * while the collection initialises.
 */
#include <gtest/gtest.h>

#include "economy/player/toggle_joystick_signal.h"
#include "frame/containers/mono_container.h"
#include "platform/ui/image.h"
#include "screens/hud/fade.h"
#include "frame/states/game_states.h"
#include "frame/states/state_systems.h"
#include "platform/ecs/collection.h"
#include "platform/prefs/store.h"
#include "platform/scene/engine.h"
#include "screens/levels/level_components.h"
#include "screens/levels/progression_info.h"
#include "screens/ui_core/screen_components.h"
#include "support/temp_assets.h"

namespace mh::states_test {

using engine::ecs::Entity;

// gtest builds a new fixture for each test, so entities and systems do not carry over.
// ProgressionInfo::CurrentLevel is no member of it and keeps its value between tests until Build
// sets it again.
class States : public ::testing::Test {
 protected:
  // GameInit, the clean-up and the next-level handler in their order, then the end-of-frame
  // removal of StateEnter.
  void Build() {
    // The restart handler has to stand before the next-level handler. The NextLevelState it leads
    // to carries a StateEnter that DelHere removes at the end of the same run, so a next-level
    // handler placed earlier would miss it and request no level.
    systems.Add<GameInit>();
    systems.Add<StateCleanupSystem>();
    systems.Add<OnRestartRoundEnter>();
    systems.Add<OnNextLevelEnter>();
    systems.Add<OnGamePlayStateEnter>();
    systems.Add<OnRoundCompletedEnter>();
    systems.Add<OnRoundFailedEnter>();
    systems.DelHere<StateEnter>();
    systems.Init();
  }
  // The screen requests made so far, as (layer, id), and forgets them.
  std::vector<std::pair<int, int>> TakeScreenRequests() {
    std::vector<std::pair<int, int>> out;
    for (Entity e : world.Filter<ShowScreenTag>().End()) {
      out.emplace_back(world.Get<ShowScreenTag>(e).Layer, world.Get<ShowScreenTag>(e).ID);
      world.DelEntity(e);
    }
    return out;
  }
  // The default of -1 tells "nothing stored" apart from a real level number.
  int StoredLevel() { return engine.Prefs().GetInt(ProgressionInfo::CURRENT_LEVEL_SAVE_KEY, -1); }
  // Takes any filter type, and casts the unsigned count so that it compares with plain int
  // literals.
  int Count(auto filter) { return static_cast<int>(filter.End().Count()); }

  // Members are built in this order and destroyed in reverse: the engine needs the root of the
  // assets, and the collection needs the world.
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
  // The exact count also fails if the factory adds a fourth component.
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
  // No spawner runs here to consume the request, so it is removed by hand; otherwise the count
  // after the second Run would find the old one.
  world.Del<SpawnLevelSignal>(requests.First());
  systems.Run();
  EXPECT_EQ(Count(world.Filter<SpawnLevelSignal>()), 0) << "only on entering the state";
  EXPECT_EQ(Count(world.Filter<NextLevelState, GameState>()), 1);
}

TEST_F(States, EnteringAStateDestroysTheOlderStateEntities) {
  Build();
  // This run also uses up the first state's StateEnter, which leaves the new state as the only one
  // being entered in the next run.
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

TEST_F(States, TheStartScreenComesOnlyOnceTheLevelHasSpawned) {
  Build();
  systems.Run();
  EXPECT_EQ(TakeScreenRequests(), (std::vector<std::pair<int, int>>{{0, ShowScreenTag::kHide}}));
  systems.Run();
  EXPECT_TRUE(TakeScreenRequests().empty()) << "no start screen while the level loads";
  world.Add<LevelSpawnedSignal>(world.NewEntity());
  systems.Run();
  EXPECT_EQ(TakeScreenRequests(), (std::vector<std::pair<int, int>>{{0, 0}, {2, 0}})) << "start screen, then quests";
}

TEST_F(States, ARestartBecomesTheNextLevelInTheSameFrame) {
  Build();
  systems.Run();
  // Drops the request made by the first state, so the single one counted at the end can only come
  // from the restart.
  for (Entity e : world.Filter<SpawnLevelSignal>().End()) world.DelEntity(e);
  StateFactory::CreateState<RestartRoundState>(world);  // as a button does, between frames
  systems.Run();
  EXPECT_EQ(Count(world.Filter<RestartRoundState>()), 0);
  EXPECT_EQ(Count(world.Filter<GameState>()), 1);
  EXPECT_EQ(Count(world.Filter<NextLevelState, GameState>()), 1);
  EXPECT_EQ(Count(world.Filter<SpawnLevelSignal>()), 1) << "the level is requested in the frame of the restart";
}

TEST_F(States, ACompletedRoundStoresTheNextLevelAndAFailedOneLeavesIt) {
  engine.Prefs().SetInt(ProgressionInfo::CURRENT_LEVEL_SAVE_KEY, 4);
  Build();
  systems.Run();
  StateFactory::CreateState<RoundFailedState>(world);
  systems.Run();
  EXPECT_EQ(StoredLevel(), 4);
  EXPECT_EQ(ProgressionInfo::CurrentLevel, 4);
  // Discards what the earlier states asked for, so the last check sees the completed round's
  // request alone.
  TakeScreenRequests();
  StateFactory::CreateState<RoundCompletedState>(world);
  systems.Run();
  EXPECT_EQ(ProgressionInfo::CurrentLevel, 5);
  EXPECT_EQ(StoredLevel(), 5);
  EXPECT_EQ(TakeScreenRequests(), (std::vector<std::pair<int, int>>{{0, 2}}));
}

TEST_F(States, GamePlayShowsItsScreenAndSwitchesTheJoystickOn) {
  Build();
  systems.Run();
  TakeScreenRequests();
  StateFactory::CreateState<GamePlayState>(world);
  systems.Run();
  EXPECT_EQ(TakeScreenRequests(), (std::vector<std::pair<int, int>>{{0, 1}}));
  auto& toggles = world.Filter<ToggleJoystickSignal>().End();
  ASSERT_EQ(toggles.Count(), 1u);
  EXPECT_TRUE(world.Get<ToggleJoystickSignal>(toggles.First()).IsEnabled);
}

TEST_F(States, GameInitFadesTheSceneContainersOverlayOut) {
  engine::SceneObject& overlay = engine.CreateObject("fade");
  auto& image = overlay.AddComponent<engine::ui::Image>();
  auto& fade = overlay.AddComponent<Fade>();
  fade.SetImage(image);
  auto& container = engine.CreateObject("scene").AddComponent<SceneContainer>();
  container.AddMonoInstaller(fade);
  // The container gets its fade and is initialised before Build, since GameInit does its work
  // inside Build.
  container.Init();
  Build();
  EXPECT_FLOAT_EQ(image.color.a, 1);
  // The fade is a scene component, so engine frames move it on, not systems.Run. 40 frames of 1/60
  // s give it about 0.67 s to reach zero.
  for (int i = 0; i < 40; ++i) engine.Frame(1.f / 60.f);
  EXPECT_FLOAT_EQ(image.color.a, 0);
}

}  // namespace mh::states_test
