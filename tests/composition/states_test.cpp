/*
 * Tests how the game moves from state to state and what each entry asks for. A state is an entity
 * made by StateFactory with its own tag, GameState and StateEnter; the next frame's handlers react
 * to the entry, remove older state entities and leave requests for screens or a level. Build
 * starts the real systems, Frame steps them once, and the tests then read or delete the requests
 * left in the world. Anything the systems read while initialising, such as the stored level, must
 * be set up before Build.
 */
#include <gtest/gtest.h>

#include "economy/player/toggle_joystick_signal.h"
#include "frame/containers/mono_container.h"
#include "composition/game_content.h"
#include "frame/runner/ecs_startup.h"
#include "platform/host/engine_content.h"
#include "platform/ui/image.h"
#include "screens/hud/fade.h"
#include "frame/states/game_states.h"
#include "composition/state_systems.h"
#include "platform/prefs/store.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "frame/states/level_components.h"
#include "screens/levels/progression_info.h"
#include "screens/ui_core/screen_components.h"
#include "services/input/joystick_config.h"

namespace mh::states_test {

using engine::ecs::Entity;

// The game's state handlers as the game scene builds them: a runner over the real providers of
// the economy (whose configurations the rules read), the game's rules, the wallets and the late
// economy, in the game scene's order. Nothing here shows screens or spawns levels, so those
// requests stay in the world for the tests to read.
class States : public ::testing::Test {
 protected:
  States() {
    engine::RegisterEngineContent(engine.Registry());
    RegisterGameContent(engine.Registry());
    engine.ReadBuildSettings();
  }
  // Kept out of the constructor so that a test can first store preferences or add a scene
  // container.
  void Build() {
    engine.CreateObject("app").AddComponent<AppContainer>().Init();
    engine::SceneObject& object = engine.CreateObject("ecs");
    // The object stays inactive until the provider list is filled; activating it starts the
    // runner, which the asserts below confirm.
    object.SetActive(false);
    runner = &object.AddComponent<EcsStartup>();
    for (const char* provider : {"config/providers/arcade_idle_mechanic.json", "config/providers/murkhold.json",
                                 "config/providers/currency.json", "config/providers/late_arcade_idle_mechanic.json"})
      runner->SystemProviders().emplace_back(&engine.Assets().Load(provider));
    object.SetActive(true);
    ASSERT_NE(runner->World(), nullptr);
    ASSERT_TRUE(runner->UpdateSystems()->Initialised());
    world = runner->World();
  }
  // One frame of the game: the runner's collections run.
  void Frame() { engine.Frame(1.f / 60.f); }
  // The screen requests made so far, as (layer, id), and forgets them.
  std::vector<std::pair<int, int>> TakeScreenRequests() {
    std::vector<std::pair<int, int>> out;
    // Deleting each request means the next call returns just those made since, so tests also call
    // this to drop requests they don't care about.
    for (Entity e : world->Filter<ShowScreenTag>().End()) {
      out.emplace_back(world->Get<ShowScreenTag>(e).Layer, world->Get<ShowScreenTag>(e).ID);
      world->DelEntity(e);
    }
    return out;
  }
  int StoredLevel() { return engine.Prefs().GetInt(ProgressionInfo::CURRENT_LEVEL_SAVE_KEY, -1); }
  // The `auto` parameter accepts a filter over any set of tags, passed before End() is called on
  // it.
  int Count(auto filter) { return static_cast<int>(filter.End().Count()); }

  engine::Engine engine{{MURKHOLD_ASSETS_DIR, 1}};
  EcsStartup* runner = nullptr;
  engine::ecs::World* world = nullptr;
};

TEST(StateFactory, CreateStateMakesOneEntityWithTheTagGameStateAndStateEnter) {
  engine::ecs::World world;
  Entity e = StateFactory::CreateState<RoundFailedState>(world);
  EXPECT_TRUE(world.Has<RoundFailedState>(e));
  EXPECT_TRUE(world.Has<GameState>(e));
  EXPECT_TRUE(world.Has<StateEnter>(e));
  // Exactly three, so nothing beyond the tags checked above is attached.
  EXPECT_EQ(world.ComponentCount(e), 3u);
}

TEST_F(States, GameInitEntersTheNextLevelWhichRequestsTheStoredLevelOnce) {
  engine.Prefs().SetInt(ProgressionInfo::CURRENT_LEVEL_SAVE_KEY, 3);
  Build();
  EXPECT_EQ(ProgressionInfo::CurrentLevel, 3);
  // No frame has run yet, so this state can only come from Build.
  EXPECT_EQ(Count(world->Filter<NextLevelState, GameState, StateEnter>()), 1) << "made during initialisation";
  Frame();
  auto& requests = world->Filter<SpawnLevelSignal>().End();
  ASSERT_EQ(requests.Count(), 1u);
  EXPECT_EQ(world->Get<SpawnLevelSignal>(requests.First()).LevelID, 3);
  // Just the request goes; the state entity stays. A handler that ran on every frame of the state,
  // not only on its entry, would make a new request in the next frame.
  world->Del<SpawnLevelSignal>(requests.First());
  Frame();
  EXPECT_EQ(Count(world->Filter<SpawnLevelSignal>()), 0) << "only on entering the state";
  EXPECT_EQ(Count(world->Filter<NextLevelState, GameState>()), 1);
}

TEST_F(States, EnteringAStateDestroysTheOlderStateEntities) {
  Build();
  Frame();  // the first state has been entered
  Entity first = world->Filter<GameState>().End().First();
  Entity play = StateFactory::CreateState<GamePlayState>(*world);
  // The new entity still carries StateEnter here. The frame uses it to remove the older state and
  // then takes it off, so the frame after must leave the current state alone.
  Frame();
  EXPECT_FALSE(world->IsAlive(first));
  EXPECT_TRUE(world->IsAlive(play));
  EXPECT_FALSE(world->Has<StateEnter>(play)) << "the entry lasts one frame";
  Frame();
  EXPECT_TRUE(world->IsAlive(play)) << "without an entry nothing is cleaned";
}

TEST_F(States, TheStartScreenComesOnlyOnceTheLevelHasSpawned) {
  Build();
  Frame();
  // Entering the next level hides what is on layer 0.
  EXPECT_EQ(TakeScreenRequests(), (std::vector<std::pair<int, int>>{{0, ShowScreenTag::kHide}}));
  Frame();
  EXPECT_TRUE(TakeScreenRequests().empty()) << "no start screen while the level loads";
  // Added by hand, since no level is spawned in this fixture.
  world->Add<LevelSpawnedSignal>(world->NewEntity());
  Frame();
  EXPECT_EQ(TakeScreenRequests(), (std::vector<std::pair<int, int>>{{0, 0}, {2, 0}})) << "start screen, then quests";
}

TEST_F(States, ARestartBecomesTheNextLevelInTheSameFrame) {
  Build();
  Frame();
  // Clears the request made at startup, so the one counted below must come from the restart.
  for (Entity e : world->Filter<SpawnLevelSignal>().End()) world->DelEntity(e);
  StateFactory::CreateState<RestartRoundState>(*world);  // as a button does, between frames
  Frame();
  // Two steps in one frame: the restart state gives way to a new next-level state, whose entry is
  // handled at once. The next-level state from startup is gone as well, which leaves a single
  // GameState.
  EXPECT_EQ(Count(world->Filter<RestartRoundState>()), 0);
  EXPECT_EQ(Count(world->Filter<GameState>()), 1);
  EXPECT_EQ(Count(world->Filter<NextLevelState, GameState>()), 1);
  EXPECT_EQ(Count(world->Filter<SpawnLevelSignal>()), 1) << "the level is requested in the frame of the restart";
}

TEST_F(States, ACompletedRoundStoresTheNextLevelAndAFailedOneLeavesIt) {
  // Traced through the test: 4 is loaded, a failed round leaves it at 4, and a completed one makes
  // it 5 both in memory and in the store.
  engine.Prefs().SetInt(ProgressionInfo::CURRENT_LEVEL_SAVE_KEY, 4);
  Build();
  Frame();
  TakeScreenRequests();
  StateFactory::CreateState<RoundFailedState>(*world);
  Frame();
  EXPECT_EQ(StoredLevel(), 4);
  EXPECT_EQ(ProgressionInfo::CurrentLevel, 4);
  EXPECT_EQ(TakeScreenRequests(), (std::vector<std::pair<int, int>>{{0, 3}})) << "the round-failed screen";
  // The failed state is still alive at this point; the new entry replaces it.
  StateFactory::CreateState<RoundCompletedState>(*world);
  Frame();
  EXPECT_EQ(ProgressionInfo::CurrentLevel, 5);
  EXPECT_EQ(StoredLevel(), 5);
  EXPECT_EQ(TakeScreenRequests(), (std::vector<std::pair<int, int>>{{0, 2}}));
}

TEST_F(States, GamePlayShowsItsScreenAndSwitchesTheJoystickOn) {
  Build();
  Frame();
  TakeScreenRequests();
  auto& joystick = engine.Assets().Load<JoystickConfig>("config/joystick_config.json");
  // Switched off first, so that finding it on afterwards is the state's doing. This relies on Load
  // giving the same config object that the game's systems use.
  joystick.isEnabled = false;
  StateFactory::CreateState<GamePlayState>(*world);
  Frame();
  EXPECT_EQ(TakeScreenRequests(), (std::vector<std::pair<int, int>>{{0, 1}}));
  EXPECT_TRUE(joystick.isEnabled) << "the switch reached the joystick within the frame";
  EXPECT_TRUE(world->Filter<ToggleJoystickSignal>().End().Empty()) << "and was removed at its end";
}

TEST_F(States, GameInitFadesTheSceneContainersOverlayOut) {
  engine::SceneObject& overlay = engine.CreateObject("fade");
  auto& image = overlay.AddComponent<engine::ui::Image>();
  auto& fade = overlay.AddComponent<Fade>();
  fade.SetImage(image);
  auto& container = engine.CreateObject("scene").AddComponent<SceneContainer>();
  container.AddMonoInstaller(fade);
  // The container is ready before Build, because the fade is started by the game's initialisation
  // and has to be found by then.
  container.Init();
  Build();
  // Still fully opaque, as no frame has run. The 40 frames below are about 0.67 s, within which
  // the fade must finish.
  EXPECT_FLOAT_EQ(image.color.a, 1);
  for (int i = 0; i < 40; ++i) engine.Frame(1.f / 60.f);
  EXPECT_FLOAT_EQ(image.color.a, 0);
}

}  // namespace mh::states_test
