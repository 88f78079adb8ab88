// Mining swing by swing: the aggro cone, targets, the swing cadence, breaking in stages with drops,
// growing back, and picking units up from the ground into the collector's stack.
#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>

#include "defence/mining/mining_utils.h"
#include "platform/render/particle_system.h"
#include "economy/save_load/idle_game_save_loader.h"
#include "economy/unlocking/unlockables_config.h"
#include "economy/upgrades/upgrades_config.h"
#include "economy/upgrades/upgrades_data.h"
#include "mining_fixture.h"

namespace mh::mining_test {

using Mine = MiningWorld;

// One row of the cone test: where the deposit lies relative to a miner at the origin, how far the
// miner is turned, and the answer expected.
struct ConeCase {
  const char* name;
  engine::Vec3 deposit;
  float yaw;  // the miner's turn about +y, degrees; 0 faces +z
  bool inside;
};
// Test names show the case, not its bytes (stable from build to build).
void PrintTo(const ConeCase& c, std::ostream* out) { *out << c.name; }

class AggroCone : public ::testing::TestWithParam<ConeCase> {};

// The range and the cone are set here, not read from game data, so the cases can sit right on the
// limits: a range of 3, and a full cone of 90 degrees, which leaves 45 on either side of the
// miner's forward direction.
TEST_P(AggroCone, HoldsWhatIsNearOnTheGroundAndWithinHalfTheConeAhead) {
  engine::Engine engine{{testsupport::TempAssets().Root(), 1}};
  ResourcesConfig config;
  config.employeeAggroRange = 3;
  config.employeeAggroConeSizeInDegrees = 90;
  engine::SceneObject& miner = engine.CreateObject("miner");
  miner.GetTransform().SetLocalRotation(engine::Quat::AngleAxis(GetParam().yaw, {0, 1, 0}));
  EXPECT_EQ(MiningUtils::IsInAggroCone(GetParam().deposit, miner.GetTransform(), config, false), GetParam().inside)
      << GetParam().name;
}

// The range is exclusive: z = 3 equals it and is expected outside. Range is measured on the
// ground, so a deposit 10 up but 2.9 ahead still counts. 0.6947 and 0.7193 are the sine and cosine
// of 44 degrees; scaled by 2 they keep the deposit well within range, and swapping them gives 46
// degrees, so only the angle decides. A deposit at the miner's own spot has no direction and must
// still count as inside.
INSTANTIATE_TEST_SUITE_P(
    Mining, AggroCone,
    ::testing::Values(ConeCase{"straight ahead", {0, 0, 2}, 0, true},
                      ConeCase{"ahead but too far", {0, 0, 3}, 0, false},
                      ConeCase{"height does not count for the range", {0, 10, 2.9f}, 0, true},
                      ConeCase{"44 degrees off", {2 * 0.6947f, 0, 2 * 0.7193f}, 0, true},
                      ConeCase{"46 degrees off", {2 * 0.7193f, 0, 2 * 0.6947f}, 0, false},
                      ConeCase{"behind", {0, 0, -1}, 0, false},
                      ConeCase{"behind, once turned round", {0, 0, -1}, 180, true},
                      ConeCase{"right at the miner", {0, 0, 0}, 0, true}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Two frames are run facing away, so the missing swing can't be put down to a target that is only
// found one frame late. After the turn a single frame has to find the target, swing and land the
// hit.
TEST_F(Mine, AMinerFacingAwayDoesNotMineAndTurningTowardsTheDepositStartsOnTheNextFrame) {
  Entity deposit = Deposit({0, 0, 1.5f});
  Entity player = Miner({0, 0, 0});
  Face(player, 180);
  Frame();
  Frame();
  EXPECT_FALSE(world.Has<Mining>(player));
  EXPECT_EQ(swings[player]->swings, 0);
  Face(player, 0);
  Frame();
  ASSERT_TRUE(world.Has<Mining>(player));
  EXPECT_EQ(world.Get<Mining>(player).Target, deposit);
  EXPECT_EQ(swings[player]->swings, 1);
  // The hit lands in the frame of the swing: 90 of health less the miner's attack of 10.
  EXPECT_FLOAT_EQ(HealthOf(deposit), 80);
}

// Both tied deposits are sqrt(0.25 + 1), about 1.12, away and about 27 degrees off to either side,
// while the far one is dead ahead at 2.5. Distance therefore decides, not how well the miner faces
// the deposit. A search that replaced its best only on a strictly smaller distance would keep tieA
// and fail here.
TEST_F(Mine, TheNearestDepositInTheConeIsTheTargetAndTheLaterOneWinsATie) {
  Entity far = Deposit({0, 0, 2.5f});
  Entity tieA = Deposit({0.5f, 0, 1});
  Entity tieB = Deposit({-0.5f, 0, 1});
  Entity player = Miner({0, 0, 0});
  Frame();
  ASSERT_TRUE(world.Has<Mining>(player));
  EXPECT_EQ(world.Get<Mining>(player).Target, tieB) << "equal distances: the later in filter order";
  EXPECT_NE(world.Get<Mining>(player).Target, tieA);
  EXPECT_NE(world.Get<Mining>(player).Target, far);
}

// The first swing needs no wait, so it falls in frame 1; the cooldown then spans 4 frames, which
// puts the next ones in frames 5 and 9. Three hits of 10 take the health from 90 to 60.
TEST_F(Mine, SwingsComeOneCooldownApartAndEachHitTakesTheAttack) {
  Entity deposit = Deposit({0, 0, 1.5f});
  Entity player = Miner({0, 0, 0});
  std::vector<int> swingFrames;
  for (int frame = 1; frame <= 9; ++frame) {
    const int before = swings[player]->swings;
    Frame();
    if (swings[player]->swings > before) swingFrames.push_back(frame);
  }
  EXPECT_EQ(swingFrames, (std::vector<int>{1, 5, 9})) << "0.5 s at 0.125 s a frame";
  EXPECT_FLOAT_EQ(HealthOf(deposit), 60);
}

// Follows one deposit through its whole life: broken down hit by hit, mined out, grown back and
// mined again. The frame counts matter, since each check relies on how many frames have run since
// the breaking hit.
TEST_F(Mine, TheDepositBreaksInStagesDropsAtEachAndGrowsBackAfterItsCooldown) {
  Entity deposit = Deposit({0, 0, 1.5f});
  Entity player = Miner({0, 0, 0});
  // The cooldown of 0.1 s is shorter than a 0.125 s frame, so it has always run out by the next
  // one.
  world.Get<MiningData>(player) = {15, 0.1f};  // one swing a frame; 90 -> 75 -> 60 -> ...
  std::vector<int> stages;
  std::vector<int> dropsSoFar;
  for (int i = 0; i < 6; ++i) {
    Frame();
    stages.push_back(world.Get<Mineable>(deposit).DestructionStage);
    dropsSoFar.push_back(DropsOfStages());
  }
  // Health after each frame is 75, 60, 45, 30, 15, 0. Landing exactly on 60 or 30 already counts
  // as reaching the next stage, hence the changes in frames 2, 4 and 6.
  EXPECT_EQ(stages, (std::vector<int>{0, 1, 1, 2, 2, 3}));
  // A running total: stages 1 and 2 drop two units each and the last one three. Frames that change
  // no stage add nothing.
  EXPECT_EQ(dropsSoFar, (std::vector<int>{0, 2, 2, 4, 4, 7}));
  for (const SpawnResource& drop : drops) {
    EXPECT_EQ(drop.ResourceTypeId, kIron);
    EXPECT_EQ(drop.SourceEntity, deposit);
    EXPECT_TRUE(drop.TargetEntity.IsNull());
    EXPECT_TRUE(drop.GroundResource);
    EXPECT_FALSE(drop.LoadedResource);
    EXPECT_EQ(drop.SpawnPosition.Get(), world.Get<SceneView>(deposit).SceneTransform);
  }
  // Mined out: the last stage shows, walkers may cross, and nobody mines it.
  EXPECT_FLOAT_EQ(HealthOf(deposit), 0);
  EXPECT_TRUE(world.Has<MineableRespawnTag>(deposit));
  EXPECT_FALSE(depositObstacle->Enabled());
  EXPECT_TRUE(depositVisual->_stages[3]._parts[0]->ActiveSelf());
  EXPECT_FALSE(depositVisual->_stages[0]._parts[0]->ActiveSelf());
  // Taken after the breaking hit, as the mark against which the idle time and the later restart
  // are measured.
  const int swingsWhenMinedOut = swings[player]->swings;
  Frame();
  EXPECT_FALSE(world.Has<Mining>(player)) << "a target at 0 health is dropped at once";
  // With the frame above this makes 7 frames, or 0.875 s, since the breaking one, so the deposit
  // must still be down. The 8th frame, after the swing check, completes the second.
  for (int i = 0; i < 6; ++i) Frame();  // 1 s of cooldown in all, from the breaking frame
  EXPECT_EQ(swings[player]->swings, swingsWhenMinedOut);
  Frame();
  EXPECT_FALSE(world.Has<MineableRespawnTag>(deposit)) << "grown back";
  EXPECT_FLOAT_EQ(HealthOf(deposit), 90);
  EXPECT_EQ(world.Get<Mineable>(deposit).DestructionStage, 0);
  EXPECT_TRUE(depositObstacle->Enabled());
  EXPECT_TRUE(depositVisual->_stages[0]._parts[0]->ActiveSelf());
  EXPECT_FALSE(depositVisual->_stages[3]._parts[0]->ActiveSelf());
  Frame();
  EXPECT_GT(swings[player]->swings, swingsWhenMinedOut) << "a target again";
}

// The miner stands a little to the side, so the arc has to be centred on the direction to the
// miner and not on a fixed axis of the rock.
TEST_F(Mine, DropsLandApartOnAnArcOutsideTheRockFacingTheMiner) {
  Entity deposit = Deposit({0, 0, 1.5f});
  depositVisual->_dropDistance = 1.2f;
  depositVisual->_dropArc = 120;
  Entity player = Miner({0.3f, 0, 0});
  world.Get<MiningData>(player) = {15, 0.1f};
  // Stops in the frame that breaks the deposit, before the last drops become units. Six hits of 15
  // use up the 90, so the limit is just enough.
  for (int i = 0; i < 6 && !world.Has<MineableRespawnTag>(deposit); ++i) Frame();
  ASSERT_TRUE(world.Has<MineableRespawnTag>(deposit));
  ASSERT_EQ(drops.size(), 7u);
  const engine::Vec3 toMiner = engine::Vec3{0.3f, 0, -1.5f}.Normalized();
  for (std::size_t i = 0; i < drops.size(); ++i) {
    const engine::Vec3 offset = drops[i].SpawnOffset;
    EXPECT_NEAR(offset.Length(), 1.2f, 1e-4f) << "drop " << i;
    EXPECT_FLOAT_EQ(offset.y, 0.f) << "on the ground";
    // An arc of 120 degrees reaches 60 to either side of the miner's direction; the extra half
    // degree absorbs rounding for drops at its very ends.
    EXPECT_GT(engine::Dot(offset.Normalized(), toMiner), std::cos(60.5f * 3.14159265f / 180.f))
        << "drop " << i << " outside the arc facing the miner";
    // Compares each drop with all earlier ones, including those of other stages, so a later stage
    // may not reuse the spots of a former one.
    for (std::size_t j = 0; j < i; ++j)
      EXPECT_GT(engine::Distance(offset, drops[j].SpawnOffset), 0.3f) << "drops " << j << " and " << i << " overlap";
  }
  // The breaking hit's three drops are spawned there by the economy at the start of the next
  // frame, and lie there until a pickup sends them flying (in the frame after).
  const engine::Vec3 rock = PositionOf(deposit);
  Frame();
  // Only the last three are looked for, because units from the earlier stages have had frames in
  // which to be picked up.
  for (std::size_t i = drops.size() - 3; i < drops.size(); ++i) {
    const engine::Vec3 spot = rock + drops[i].SpawnOffset;
    const auto units = Units();
    EXPECT_TRUE(std::any_of(units.begin(), units.end(),
                            [&](Entity u) { return engine::Distance(PositionOf(u), spot) < 1e-4f; }))
        << "no unit at the spot of drop " << i;
  }
}

// The visual is given only the parent effect; the dust is its child in the scene and has to start
// through it.
TEST_F(Mine, AHitPunchesTheDepositAndPlaysItsEffectWithTheEffectsBelowIt) {
  Entity deposit = Deposit({0, 0, 1.5f});
  engine::SceneObject& chips = Object("chips", {}, world.Get<SceneView>(deposit).SceneObject.Get());
  auto& effect = chips.AddComponent<engine::render::ParticleSystem>();
  effect.burst = 3;
  auto& dust = Object("dust", {}, &chips).AddComponent<engine::render::ParticleSystem>();
  dust.burst = 2;
  depositVisual->_mineVFX = &effect;
  Miner({0, 0, 0});
  EXPECT_FALSE(effect.IsPlaying());
  Frame();
  EXPECT_TRUE(effect.IsAlive());
  EXPECT_TRUE(dust.IsAlive()) << "played with its parent";
  // A short step of the engine brings the punch partway, where the scale differs from its resting
  // value of 1.
  engine.Frame(0.05f);
  EXPECT_NE(world.Get<SceneView>(deposit).SceneTransform->LocalScale().x, 1.f) << "the punch is running";
}

// The stage jumps from 0 to 2 in one hit, and stage 1 must still give its two units although it is
// never shown.
TEST_F(Mine, AHitPastTwoStageBoundariesDropsTheUnitsOfBoth) {
  Entity deposit = Deposit({0, 0, 1.5f});
  Entity player = Miner({0, 0, 0});
  world.Get<MiningData>(player) = {65, 1};  // 90 -> 25: past 60 and 30
  Frame();
  EXPECT_EQ(world.Get<Mineable>(deposit).DestructionStage, 2);
  EXPECT_EQ(DropsOfStages(), 2 + 2);
}

// The visual has stages 0 and 1 only, while the deposit goes on to stage 2. The obstacle follows
// the visual's last stage: off while that one shows, and on again once the deposit moves past it.
// All of the visual's parts are hidden by then.
TEST_F(Mine, AVisualWithFewerStagesThanTheDepositShowsNothingForTheMissingOnesAndKeepsItsObstacle) {
  Entity deposit = Deposit({0, 0, 1.5f}, 2);
  Entity player = Miner({0, 0, 0});
  world.Get<MiningData>(player) = {35, 0.1f};  // 90 -> 55 (stage 1, the visual's last) -> 20 (stage 2)
  Frame();
  EXPECT_FALSE(depositObstacle->Enabled()) << "stage 1 is the visual's last";
  Frame();
  EXPECT_EQ(world.Get<Mineable>(deposit).DestructionStage, 2);
  EXPECT_FALSE(depositVisual->_stages[0]._parts[0]->ActiveSelf());
  EXPECT_FALSE(depositVisual->_stages[1]._parts[0]->ActiveSelf());
  EXPECT_TRUE(depositObstacle->Enabled());
}

TEST_F(Mine, LoadingALevelGivesEveryDepositItsConfiguredHealth) {
  Entity deposit = Deposit({0, 0, 10});
  // Replaces the configured health, so that the 90 checked below can only come from the level
  // signal. The maximum has to be restored as well as the current value.
  world.Get<Health>(deposit) = Health(5, nullptr, false, false);
  // Raised by the level spawner after the game's collection, seen by it in the next frame.
  world.Add<LevelSpawnedSignal>(world.NewEntity());
  Frame();
  EXPECT_FLOAT_EQ(world.Get<Health>(deposit).MaxHealth, 90);
  EXPECT_FLOAT_EQ(HealthOf(deposit), 90);
}

// The two stand 10 apart, each with four units of its own within reach, so neither takes from the
// other and the carrier has one left for every frame. The player's 0.25 s is two frames, which
// gives a pickup in frames 1 and 3.
TEST_F(Mine, ThePlayerPicksOneUnitAFrameThenWaitsItsCooldownWhileACarrierDoesNotWait) {
  Entity player = Miner({0, 0, 0});
  Entity carrier = Miner({10, 0, 0}, false);
  std::vector<Entity> nearPlayer, nearCarrier;
  for (int i = 0; i < 4; ++i) {
    nearPlayer.push_back(GroundUnit({0.5f, 0, 0}));
    nearCarrier.push_back(GroundUnit({10.5f, 0, 0}));
  }
  std::vector<int> playerCounts, carrierCounts;
  for (int i = 0; i < 4; ++i) {
    Frame();
    playerCounts.push_back(InventoryOf(player).ResourceAmountOfType(kIron));
    carrierCounts.push_back(InventoryOf(carrier).ResourceAmountOfType(kIron));
  }
  EXPECT_EQ(playerCounts, (std::vector<int>{1, 1, 2, 2})) << "0.25 s between pickups";
  EXPECT_EQ(carrierCounts, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(Mine, AUnitThatDoesNotFitOrLiesOutsideTheRadiusIsLeftLying) {
  Entity player = Miner({0, 0, 0}, true, 1);
  Entity far = GroundUnit({2.5f, 0, 0});
  Entity near = GroundUnit({1, 0, 0});
  Entity second = GroundUnit({1, 0, 0});
  // Six frames are 0.75 s, several pickup cooldowns, so the second unit is left because there is
  // no room and not because the player is still waiting.
  for (int i = 0; i < 6; ++i) Frame();
  EXPECT_EQ(InventoryOf(player).ResourceAmountOfType(kIron), 1);
  EXPECT_TRUE(world.Has<OnGroundResourceTag>(far));
  EXPECT_TRUE(world.Has<OnGroundResourceTag>(second)) << "the player is full";
  EXPECT_FALSE(world.Has<OnGroundResourceTag>(near));
}

// The books come first and the flight after: the unit counts in the inventory and the stack, and
// has its cell, in the pickup frame, while its object is still travelling. BelongsTo marks that
// journey and goes on landing.
TEST_F(Mine, APickedUpUnitIsStackedWithACellFliesThereStaysAndCanBePaidOn) {
  Entity player = Miner({0, 0, 0});
  Entity unit = GroundUnit({1, 0, 0});
  const int guid = world.Get<ResourceUnit>(unit).ResourceGUID;
  Frame();
  auto* stack = dynamic_cast<StackResourceStorage*>(world.Get<ResourceStorage>(player).Get());
  ASSERT_NE(stack, nullptr);
  EXPECT_TRUE(stack->HasResourceGuid(guid)) << "stacked at once, as a transferred unit";
  engine::Transform* cell = world.Get<ResourceStorageVisualization>(player).Get()->GetResourceStorageTransform(guid);
  ASSERT_NE(cell, nullptr) << "given a cell";
  EXPECT_EQ(world.Get<BelongsTo>(unit).Entity, player);
  EXPECT_EQ(InventoryOf(player).ResourceAmountOfType(kIron), 1);
  for (int i = 0; i < 6; ++i) Frame();
  ASSERT_TRUE(world.IsAlive(unit)) << "landed in its cell, not destroyed";
  EXPECT_FALSE(world.Has<FlyingToDestination>(unit));
  EXPECT_FALSE(world.Has<ResourceTargetReceiver>(unit));
  EXPECT_EQ(world.Get<SceneView>(unit).SceneTransform->Parent(), cell);
  EXPECT_FALSE(world.Has<BelongsTo>(unit)) << "no longer on its way";
  EXPECT_FALSE(world.Has<OnGroundResourceTag>(unit)) << "never picked up twice";
  // Paying it on: the stack hands it over like any stacked unit.
  EXPECT_EQ(stack->TakeResourceOfType(kIron), unit);
}

// The iron is the control: it takes the same way from drop to pickup but ends on the stack, while
// the money unit ends as one more in the wallet.
TEST_F(Mine, MoneyPickedUpByThePlayerIsPaidIntoTheWalletOnceAndNeverStacked) {
  Entity player = Miner({0, 0, 0});
  Drop({1, 0, 0}, kMoney);
  Drop({-1, 0, 0}, kIron);
  Wallet& wallet = walletsFacade->Player();
  const int before = wallet.Amount();
  auto* stack = world.Get<ResourceStorage>(player).Get();
  for (int i = 0; i < 10; ++i) Frame();  // spawned, both picked up (a cooldown apart), landed
  EXPECT_EQ(wallet.Amount(), before + 1) << "paid on landing";
  EXPECT_EQ(InventoryOf(player).ResourceAmountOfType(kMoney), 0);
  EXPECT_EQ(stack->ResourceAmountOfType(kMoney), 0) << "not kept on the stack";
  EXPECT_EQ(stack->ResourceAmountOfType(kIron), 1) << "the iron is";
  EXPECT_EQ(Units().size(), 1u) << "the money unit is gone";
  // Ten more frames would show a second payment if the landed money were counted again.
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(wallet.Amount(), before + 1);
}

TEST_F(Mine, OnlyThePlayersHitsGainTheMiningAttackUpgrade) {
  // Static, so both configs outlive the test body and anything that still refers to them after
  // Load and Init.
  static UnlockablesConfig unlockables;
  static UpgradesConfig upgrades;
  const int id = static_cast<int>(UpgradeType::PlayerMiningAttackUpgradeId);
  upgrades.upgrades = {UpgradesParameters{id, "mining", "", 2.5f, {5, 5, 5}}};
  // The loader's state is shared between tests, so it is cleared before loading and again once the
  // hits have landed; otherwise the raised level would carry over into other tests.
  IdleGameSaveLoader::Forget();
  IdleGameSaveLoader::Load(unlockables, upgrades);
  UpgradesData::Init(upgrades);
  // Level 2 at 2.5 a level adds 5 to the base attack of 10, so the player's hit takes 15 and the
  // carrier's stays at 10.
  ASSERT_TRUE(IdleGameSaveLoader::SetUpgradeLevel(id, 2));  // +5
  Entity forPlayer = Deposit({0, 0, 1.5f});
  Entity forCarrier = Deposit({10, 0, 1.5f});
  Miner({0, 0, 0});
  Miner({10, 0, 0}, false);
  Frame();
  IdleGameSaveLoader::Forget();
  EXPECT_FLOAT_EQ(HealthOf(forPlayer), 90 - 15);
  EXPECT_FLOAT_EQ(HealthOf(forCarrier), 90 - 10);
}

}  // namespace mh::mining_test
