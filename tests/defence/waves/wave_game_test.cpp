// The real game's waves, with the loaded waves changed in place for each case: a wave that waits
// for the quest line shows its number and a full bar until released; sub-waves without steps end
// at once; entering play past the last wave completes the round; a boss shows "BOSS" and its
// health on the panel; an enemy killed as it touches the gate is paid for and dies, not vanishes;
// enemies arriving at the gate together all hurt it; a saved wave below 0 reads as the first.
#include <gtest/gtest.h>

#include <functional>

#include "defence/camp/camp_components.h"
#include "defence/enemies/enemies_config.h"
#include "defence/enemies/enemy_components.h"
#include "defence/enemies/enemy_systems.h"
#include "defence/health/health.h"
#include "defence/progress/player_progress.h"
#include "defence/shooting/shooting_components.h"
#include "defence/waves/wave_components.h"
#include "defence/waves/wave_panel_ui.h"
#include "frame/lifetime/destroy_tag.h"
#include "frame/physics/physics_signals.h"
#include "frame/states/game_states.h"
#include "platform/content/asset_database.h"
#include "platform/log/log.h"
#include "platform/prefs/memory_store.h"
#include "services/currency/wallet.h"
#include "support/game_scene.h"

namespace mh {
namespace {

using engine::ecs::Entity;

// Each case builds its own game. Play() brings the scene up, applies the case's edits to the
// loaded configuration and only then enters play. Two cases call game.Run() first to set the saved
// wave, so Play() calling Run() again has to succeed and keep that value.
class WaveGame : public ::testing::Test {
 protected:
  // Set before a test body can call Run(), so progress is kept in memory and a case does not
  // depend on what an earlier run stored.
  WaveGame() { game.engine.SetPrefs(std::make_unique<engine::prefs::MemoryStore>()); }

  engine::ecs::World& World() { return *game.Runner()->World(); }
  // Returned by reference: edits made through it reach the game only because both use the same
  // loaded object.
  EnemiesConfig& Config() { return game.engine.Assets().Load<EnemiesConfig>("config/enemies_config.json"); }

  // Starts the game up to the stood level, lets `change` edit the waves, then enters play.
  bool Play(const std::function<void(EnemiesConfig&)>& change = {}) {
    if (!game.Run()) return false;
    // Waits until an entity with NavigationPoints exists, for at most 120 frames. Running out of
    // frames is not reported here: Play() goes on and returns true.
    for (int frame = 0; frame < 120 && World().Filter<NavigationPoints>().End().Empty(); ++frame) game.Frames(1);
    game.Frames(2);
    // The edits must come before the play state is created, so that the first wave starts from the
    // changed values. The default empty function tests false and leaves the configuration as
    // loaded.
    if (change) change(Config());
    StateFactory::CreateState<GamePlayState>(World());
    game.Frames(1);
    return true;
  }
  WavePanelUI* Panel() {
    // Returns on the first entity found. Without a panel the loop body never runs and the result
    // is null, which callers assert against.
    for (Entity e : World().Filter<WavePanelView>().End()) return World().Get<WavePanelView>(e).View.Get();
    return nullptr;
  }

  testsupport::GameScene game;
};

TEST_F(WaveGame, AWaitingWaveShowsItsNumberAndAFullBarAndStartsItsCountdownOnTheRelease) {
  ASSERT_TRUE(Play([](EnemiesConfig& config) { config.Waves[0].WaitSignalToStart = true; }));
  engine::ecs::World& world = World();
  game.Frames(30);
  EXPECT_TRUE(world.Filter<WaitWaveStartTimer>().End().Empty()) << "no countdown before the release";
  EXPECT_FALSE(world.Filter<WaitWaveStartTag>().End().Empty());
  WavePanelUI* panel = Panel();
  ASSERT_NE(panel, nullptr);
  // The wave index starts at 0 and is shown plus one, so index 0 of eight waves reads 1/8.
  EXPECT_EQ(panel->ShownText(), "WAVE 1/8");
  EXPECT_FLOAT_EQ(panel->SliderTarget(), Config().Waves[0].TimeToWaveStart) << "a full countdown bar";
  // The release is an entity carrying only this tag; one frame must both start the countdown and
  // remove the tag.
  world.Add<DelayedWaveStartTag>(world.NewEntity());
  game.Frames(1);
  ASSERT_EQ(world.Filter<WaitWaveStartTimer>().End().Count(), 1u) << "released, the countdown runs";
  EXPECT_TRUE(world.Filter<DelayedWaveStartTag>().End().Empty()) << "the release is used up";
}

TEST_F(WaveGame, AWaveWithoutEnemiesEndsAtOnceAndItsRewardIsPaid) {
  ASSERT_TRUE(Play([](EnemiesConfig& config) {
    // Short enough for the countdown to run out within the 20 frames below.
    config.Waves[0].TimeToWaveStart = 0.1f;
    config.Waves[0].SubWaves = {SubWave{}, SubWave{}};  // sub-waves without steps
  }));
  // Read before the wave ends, so the later difference is the wave's reward alone.
  const int money = game.Runner()->UpdateSystems()->Injections().Find<WalletsFacade>()->Player().Amount();
  game.Frames(20);
  EXPECT_EQ(PlayerProgress::PlayerData.CurrentWave, 1);
  int reward = 0;
  // Only money rewards are added up, since the player's wallet amount is what gets compared.
  for (const RewardParameters& r : Config().Waves[0].Rewards)
    if (r.RewardType == RewardType::Money) reward += r.Amount;
  EXPECT_EQ(game.Runner()->UpdateSystems()->Injections().Find<WalletsFacade>()->Player().Amount(), money + reward);
  // Exactly one timer: the finished wave's is gone and the next wave's has been made.
  EXPECT_EQ(World().Filter<WaitWaveStartTimer>().End().Count(), 1u) << "the next countdown runs";
}

TEST_F(WaveGame, EnteringPlayPastTheLastWaveCompletesTheRoundAtOnce) {
  ASSERT_TRUE(game.Run());
  // With eight waves counted from 0 the last index is 7, so 8 is the first value past the end.
  PlayerProgress::PlayerData.CurrentWave = 8;
  ASSERT_TRUE(Play());
  game.Frames(1);
  EXPECT_FALSE(World().Filter<RoundCompletedState>().End().Empty());
}

TEST_F(WaveGame, WhileTheBossLivesThePanelShowsBossAndItsHealth) {
  ASSERT_TRUE(Play());
  engine::ecs::World& world = World();
  WavePanelUI* panel = Panel();
  ASSERT_NE(panel, nullptr);
  // Spawned directly, so the case need not play through to a wave that has a boss.
  const Entity boss = SpawnEnemyEntity(world, Config(), EnemyType::Boss, game.engine.GetRandom());
  game.Frames(1);
  EXPECT_EQ(panel->ShownText(), "BOSS");
  EXPECT_FLOAT_EQ(panel->SliderMax(), Config().Parameters(EnemyType::Boss)->Health);
  // The change is signed: -100 takes 100 health away, and the bar's target must then be the
  // configured health less 100.
  world.GetOrAdd<ChangeHealthSignal>(boss).Value = -100;
  game.Frames(1);
  EXPECT_FLOAT_EQ(panel->SliderTarget(), Config().Parameters(EnemyType::Boss)->Health - 100);
}

TEST_F(WaveGame, AnEnemyKilledAsItTouchesTheGateIsPaidForAndFallsInsteadOfVanishing) {
  ASSERT_TRUE(Play());
  engine::ecs::World& world = World();
  Entity gate = Entity::Null();
  for (Entity e : world.Filter<GateTag>().End()) gate = e;
  ASSERT_FALSE(gate.IsNull());
  const Entity enemy = SpawnEnemyEntity(world, Config(), EnemyType::Simple, game.engine.GetRandom());
  world.Get<EnemyDestinationIndex>(enemy).Index = 1000;
  const int money = game.Runner()->UpdateSystems()->Injections().Find<WalletsFacade>()->Player().Amount();
  // The killing hit and the gate's contact in the same frame.
  world.GetOrAdd<ChangeHealthSignal>(enemy).Value = -1000;
  world.GetOrAdd<HitDataSignal>(enemy).HitDirection = {0, 1, 1};
  // The contact is written by hand instead of waiting for physics, which puts it in the same frame
  // as the killing hit.
  world.GetOrAdd<Triggered>(enemy).Others = {gate};
  game.Frames(1);
  EXPECT_FALSE(world.Has<Enemy>(enemy)) << "dead";
  ASSERT_TRUE(world.IsAlive(enemy)) << "its body lies: it did not vanish at the gate";
  // A positive time means the removal is delayed, so the entity outlives its Enemy component.
  EXPECT_GT(world.Get<DestroyTag>(enemy).DestroyTime, 0);
  game.Frames(1);
  // The exact sum also shows that the reward is paid once, not a second time for the contact.
  EXPECT_EQ(game.Runner()->UpdateSystems()->Injections().Find<WalletsFacade>()->Player().Amount(),
            money + Config().Parameters(EnemyType::Simple)->Reward.Amount);
}

TEST_F(WaveGame, TwoEnemiesReachingTheGateInOneStepBothHurtItAndVanish) {
  ASSERT_TRUE(Play());
  engine::ecs::World& world = World();
  Entity gate = Entity::Null();
  // Health is part of the filter because the gate's health is read from the entity found.
  for (Entity e : world.Filter<GateTag, Health>().End()) gate = e;
  ASSERT_FALSE(gate.IsNull());
  const float full = world.Get<Health>(gate).CurrentHealth();
  const Entity a = SpawnEnemyEntity(world, Config(), EnemyType::Simple, game.engine.GetRandom());
  const Entity b = SpawnEnemyEntity(world, Config(), EnemyType::Heavy, game.engine.GetRandom());
  // Both enemies stand in the gate's one list, and each enemy lists the gate in turn, so the
  // contact is known from both sides.
  world.GetOrAdd<Triggered>(gate).Others = {a, b};
  world.GetOrAdd<Triggered>(a).Others = {gate};
  world.GetOrAdd<Triggered>(b).Others = {gate};
  game.Frames(1);
  // Handling only the first contact would leave the gate's health too high by the other enemy's
  // damage.
  EXPECT_FLOAT_EQ(world.Get<Health>(gate).CurrentHealth(),
                  full - Config().Parameters(EnemyType::Simple)->Damage - Config().Parameters(EnemyType::Heavy)->Damage);
  EXPECT_TRUE(world.Has<LockHealthRestore>(gate)) << "a hit stops its regeneration for a while";
  // The damage is checked after the first frame, the enemies' removal after one more.
  game.Frames(1);
  EXPECT_FALSE(world.IsAlive(a));
  EXPECT_FALSE(world.IsAlive(b));
}

TEST_F(WaveGame, ASavedWaveBelowTheFirstStartsFromTheFirstWithOneLine) {
  ASSERT_TRUE(game.Run());
  PlayerProgress::PlayerData.CurrentWave = -3;
  // Opened before Play(), because the line is logged on the way into play; a count of 1 means it
  // is not repeated.
  engine::log::ScopedLogCapture log;
  ASSERT_TRUE(Play());
  // The stored progress itself is corrected to 0, not just the value the wave starts from.
  EXPECT_EQ(PlayerProgress::PlayerData.CurrentWave, 0);
  EXPECT_EQ(log.Count("the saved wave -3 is below 0"), 1);
  EXPECT_EQ(World().Filter<WaitWaveStartTimer>().End().Count(), 1u) << "the first wave's countdown runs";
}

}  // namespace
}  // namespace mh
