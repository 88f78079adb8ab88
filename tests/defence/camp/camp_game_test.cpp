// The camp's and the dark's rules through the game's frame (real providers, the repository's camp
// and game configurations: the camp's zone 28 m across at level 0, light 10 to 2, grace 5 s,
// respawn 3 s, regrowth 3 s), on entities made by hand where each case needs them.
#include <gtest/gtest.h>

#include <limits>

#include "defence/camp/camp_components.h"
#include "defence/camp/camp_scene_components.h"
#include "defence/health/health.h"
#include "defence/player/player_components.h"
#include "defence/player/player_scene_components.h"
#include "defence/progress/player_progress.h"
#include "defence/mining/mining_fixture.h"
#include "economy/economy_world.h"
#include "economy/resources/interactor_tags.h"
#include "economy/resources/resource_storage.h"
#include "economy/zones/zone_components.h"
#include "frame/physics/physics_signals.h"
#include "frame/states/game_states.h"
#include "frame/views/scene_view.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/tween/tween_runner.h"

namespace mh::camp_test {
namespace {

using engine::ecs::Entity;

// Builds each case from entities made by hand, steps whole frames and reads tags, health and
// positions back from the ECS world. The helpers stack: WithView ties a scene object to a new
// entity, and OpenZone, Checked and Player add what the frame's systems look for. A test sets its
// scene first and asserts after the frames, because the systems, not the helpers, do the work
// under test. State is shared through the fixture's world, through the static progress record that
// OpenZone writes, and through lightOf, which follows the player made last.
class CampGame : public mining_test::MiningWorld {
 protected:

  Entity WithView(engine::SceneObject& object) {
    Entity e = world.NewEntity();
    // Both fields are filled because the tests use both: they move an entity through
    // SceneTransform and read whether it is hidden through SceneObject.
    SceneView& view = world.Add<SceneView>(e);
    view.SceneObject = &object;
    view.SceneTransform = &object.GetTransform();
    return e;
  }
  // An open safe zone at its saved level 0, with a spawn point 2 m south of its middle.
  Entity OpenZone(int id, engine::Vec3 at) {
    engine::SceneObject& object = Object("zone", at);
    auto& component = object.AddComponent<SafeZoneComponent>();
    component._safeZoneId = id;
    Entity e = WithView(object);
    component.EntityInit(e, world, true);
    // The zone is opened by hand, without a player walking in, so the saved level and the opened
    // tag have to be set together here. Leaving out the tag gives a closed zone.
    PlayerProgress::PlayerData.SafeZonesLevels.SetLevel(id, 0);
    world.Add<OpenedBuildingTag>(e);
    world.Add<SpawnPoint>(e).PointTransform = &Object("spawn", at + engine::Vec3{0, 0, -2});
    return e;
  }
  // The least an entity needs to be tested against the zones: a place and the request to be
  // checked. Without the tag a test would wait in vain for InSafeZoneTag.
  Entity Checked(engine::Vec3 at) {
    Entity e = WithView(Object("checked", at));
    world.Add<NeedCheckSafeZoneTag>(e);
    return e;
  }
  // A player with its light at `diameter`, standing at `at`, started at `start`.
  Entity Player(engine::Vec3 at, float diameter, engine::Vec3 start = {100, 0, 100}) {
    engine::SceneObject& object = Object("player", at);
    auto& light = object.AddComponent<PlayerLightComponent>();
    light._maskTransform = &Object("disc", at);
    Entity e = WithView(object);
    light.EntityInit(e, world, true);
    light.SetMaskDiameter(diameter);
    world.Add<PlayerInteractorTag>(e);
    world.Add<NeedCheckSafeZoneTag>(e);
    world.Add<Health>(e) = Health(1, nullptr, false, false);
    // The default start, {100, 0, 100}, is far from the zones these tests open, so a respawn at
    // the start cannot be mistaken for one at a zone's spawn point.
    world.Add<SpawnPosition>(e).Position = start;
    lightOf = &light;
    return e;
  }
  // Runs whole frames until their sum reaches `s`, so it can overshoot by part of a frame, and 0
  // runs none. Tests that wait for a timer therefore ask for a little more than its length.
  void Seconds(float s) {
    for (float t = 0; t < s; t += kFrameTime) MiningWorld::Frame();
  }
  engine::Vec3 At(Entity e) { return world.Get<SceneView>(e).SceneTransform->Position(); }

  PlayerLightComponent* lightOf = nullptr;
};

// The zone is 28 m across, so its radius is 14: 13.99 is inside and exactly 14 is not. The
// comparison must stay strict.
TEST_F(CampGame, TheRimOfASafeZoneCountsAsOutside) {
  OpenZone(0, {0, 0, 0});
  const Entity inside = Checked({13.99f, 0, 0});
  const Entity rim = Checked({14, 0, 0});
  Frame();
  EXPECT_TRUE(world.Has<InSafeZoneTag>(inside));
  EXPECT_FALSE(world.Has<InSafeZoneTag>(rim)) << "distance = d/2 is outside";
}

// The store starts 20 m from the middle of a disc with a radius of 14, then moves to 5 m. For the
// last step it stays at 5 m and the zone loses its opened tag, so the lock must follow the zone's
// state as well as the store's movement.
TEST_F(CampGame, AnInteractiveZoneLeavingEveryOpenSafeZoneLocksAndEnteringUnlocks) {
  const Entity zone = OpenZone(0, {0, 0, 0});
  engine::SceneObject& object = Object("store", {20, 0, 0});
  auto& visual = object.AddComponent<UpgradeStoreVisualComponent>();
  const Entity store = WithView(object);
  world.Add<InteractiveZone>(store);
  world.Add<NeedCheckSafeZoneTag>(store);
  visual.EntityInit(store, world, true);
  Frame();
  EXPECT_TRUE(world.Has<LockedInteractiveZoneTag>(store)) << "a zone that starts in the dark starts locked";
  object.GetTransform().SetPosition({5, 0, 0});
  Frame();
  EXPECT_FALSE(world.Has<LockedInteractiveZoneTag>(store));
  world.Del<OpenedBuildingTag>(zone);
  Frame();
  EXPECT_TRUE(world.Has<LockedInteractiveZoneTag>(store)) << "no open zone holds it any more";
}

TEST_F(CampGame, TheGracePassesWhenThePlayerReachesLightInTime) {
  OpenZone(0, {0, 0, 0});
  // 30 m is outside the disc and 2 is the smallest light, so the grace starts in the first frame.
  const Entity player = Player({30, 0, 0}, 2);
  world.Add<PlayerLightUpdatedSignal>(player);  // as the shrink's last frame leaves it
  Frame();
  ASSERT_TRUE(world.Has<StartRespawnTag>(player));
  ASSERT_TRUE(world.Has<DelayedStartRespawnTimer>(player));
  Seconds(2);
  world.Get<SceneView>(player).SceneTransform->SetPosition({1, 0, 0});
  Seconds(1);
  EXPECT_FALSE(world.Has<StartRespawnTag>(player)) << "the regrowth lifts it above the minimum";
  EXPECT_FALSE(world.Has<DelayedStartRespawnTimer>(player));
  // About nine seconds have now passed, well beyond the 5 s grace, so a timer that was still
  // running would have killed the player. The 3 s regrowth from 2 to 10 is over too.
  Seconds(6);
  EXPECT_FALSE(world.Has<PlayerRespawnTag>(player)) << "it never died";
  EXPECT_FLOAT_EQ(lightOf->CurrentLightDiameter(), 10);
}

// The player is 30 m from zone 0 and 10 m from zone 1, so zone 1 wins. OpenZone put its spawn
// point 2 m south of {40, 0, 0}, hence x = 40 and z = -2.
TEST_F(CampGame, ADeadPlayerReappearsAtTheNearestOpenZonesSpawnPoint) {
  OpenZone(0, {0, 0, 0});
  OpenZone(1, {40, 0, 0});
  const Entity player = Player({30, 0, 0}, 2);
  world.Add<PlayerLightUpdatedSignal>(player);
  // Long enough for the 5 s grace to end, yet short of the 8 s at which the 3 s respawn would also
  // be over. The next wait brings the total to 8.5 s.
  Seconds(5.25f);
  ASSERT_TRUE(world.Has<PlayerRespawnTag>(player)) << "dead after the grace";
  EXPECT_FALSE(world.Get<SceneView>(player).SceneObject->ActiveSelf()) << "hidden while dead";
  Seconds(3.25f);
  EXPECT_FALSE(world.Has<PlayerRespawnTag>(player));
  EXPECT_TRUE(world.Get<SceneView>(player).SceneObject->ActiveSelf());
  EXPECT_FLOAT_EQ(At(player).x, 40);
  EXPECT_FLOAT_EQ(At(player).z, -2);
}

TEST_F(CampGame, WithoutAnOpenZoneADeadPlayerReappearsWhereItStarted) {
  const Entity player = Player({30, 0, 0}, 2, {3, 0, 4});
  world.Add<PlayerLightUpdatedSignal>(player);
  // Covers 5 s of grace and 3 s of respawn with a second to spare. With no open zone to choose,
  // SpawnPosition is the fallback.
  Seconds(9);
  EXPECT_FALSE(world.Has<PlayerRespawnTag>(player));
  EXPECT_FLOAT_EQ(At(player).x, 3);
  EXPECT_FLOAT_EQ(At(player).z, 4);
}

TEST_F(CampGame, ADyingPlayerOpensNoClosedZone) {
  engine::SceneObject& object = Object("zone", {0, 0, 0});
  auto& component = object.AddComponent<SafeZoneComponent>();
  component._safeZoneId = 2;
  const Entity zone = WithView(object);
  component.EntityInit(zone, world, true);
  const Entity player = Player({0, 0, 0}, 2);
  // The running grace timer is what marks the player as dying. The zone has neither a saved level
  // set here nor the opened tag, so it is closed.
  world.Add<DelayedStartRespawnTimer>(player).RemainingTime = 5;
  // The middle field holds the latest entity to enter, and the list holds those that entered in
  // the step. The second half of the test names `other` in the middle field, so a rule that read
  // only that field would miss the player.
  world.GetOrAdd<Triggered>(zone) = {nullptr, player, {player}};
  Frame();
  EXPECT_FALSE(world.Has<OpenedBuildingTag>(zone));
  world.Del<DelayedStartRespawnTimer>(player);
  // Something else entered after the player in the same step: the player still counts.
  const Entity other = Checked({0, 0, 0});
  world.GetOrAdd<Triggered>(zone) = {nullptr, other, {player, other}};
  Frame();
  EXPECT_TRUE(world.Has<OpenedBuildingTag>(zone)) << "the living player opens it";
  EXPECT_EQ(PlayerProgress::PlayerData.SafeZonesLevels.GetLevel(2), 0);
}

TEST_F(CampGame, TheGateLosingAllItsHealthFailsTheRound) {
  engine::SceneObject& object = Object("gate", {0, 0, 12});
  auto& visual = object.AddComponent<GateVisualComponent>();
  // Four stages, numbered 0 to 3, with one part each. Health goes 1000, 500, 0, and the asserted
  // stages are 1 at half and 3, the last, at nothing.
  for (int i = 0; i < 4; ++i) {
    engine::SceneObject& part = Object("planks", {0, 0, 12});
    part.GetTransform().SetParent(&object.GetTransform(), true);
    visual._visualDestructionStages.emplace_back()._objects.push_back(&part);
  }
  const Entity gate = WithView(object);
  world.Add<GateTag>(gate);
  world.Add<Health>(gate) = Health(1000, nullptr, false, false);
  visual.EntityInit(gate, world, true);
  world.Add<ChangeHealthSignal>(gate).Value = -500;
  Frame();
  EXPECT_EQ(visual.Stage(), 1) << "half its health: the top row is gone";
  // The frame used up the first signal, so the second hit needs a signal of its own.
  world.Add<ChangeHealthSignal>(gate).Value = -500;
  Frame();
  EXPECT_EQ(visual.Stage(), 3);
  auto& failed = world.Filter<RoundFailedState, GameState>().End();
  EXPECT_FALSE(failed.Empty()) << "the round is lost";
}

TEST_F(CampGame, EnteringASafeZoneWithFullLightStartsNoChange) {
  OpenZone(0, {0, 0, 0});
  const Entity player = Player({30, 0, 0}, 10);
  // This frame settles the player as outside, which makes the next one a real entry. The light is
  // already at its largest, 10, so there is nothing to regrow.
  Frame();
  world.Get<SceneView>(player).SceneTransform->SetPosition({1, 0, 0});
  Frame();
  ASSERT_TRUE(world.Has<InSafeZoneTag>(player));
  EXPECT_FALSE(world.Has<LightChange>(player));
}

// Both gates begin with a maximum of 500, one full and one at 200. The upper bound of 210 tells
// slow regeneration from a jump: scaling with the new maximum would give 400, and refilling would
// give 1000.
TEST_F(CampGame, ASpawnedLevelSetsTheGatesMaximumAndADamagedGateKeepsItsHealth) {
  Entity gates[2];
  for (Entity& gate : gates) {
    gate = WithView(Object("gate", {0, 0, 12}));
    world.Add<GateTag>(gate);
    world.Add<Health>(gate) = Health(500, nullptr, false, false);
  }
  world.Get<Health>(gates[1]).SetCurrentHealth(200);
  world.Add<LevelSpawnedSignal>(world.NewEntity());
  Frame();
  EXPECT_FLOAT_EQ(world.Get<Health>(gates[0]).MaxHealth, 1000) << "the camp's BaseHealth";
  EXPECT_FLOAT_EQ(world.Get<Health>(gates[0]).CurrentHealth(), 1000) << "a full gate stays full";
  EXPECT_FLOAT_EQ(world.Get<Health>(gates[1]).MaxHealth, 1000);
  EXPECT_GT(world.Get<Health>(gates[1]).CurrentHealth(), 200) << "a damaged one regenerates from where it was";
  EXPECT_LT(world.Get<Health>(gates[1]).CurrentHealth(), 210);
  EXPECT_FLOAT_EQ(world.Get<RestoringHealth>(gates[1]).HealthRestoringTime, 60);
}

TEST_F(CampGame, ADeadPlayerNeitherMinesNorPicksUp) {
  Deposit({0, 0, 1.5f});
  const Entity player = Miner({0, 0, 0});
  MiningWorld::Frame();
  ASSERT_TRUE(world.Has<Mining>(player)) << "the living player mines";
  world.Add<PlayerRespawnTag>(player);
  world.Add<RespawnDelayTimer>(player).RemainingTime = 60;  // dead for the whole test
  GroundUnit({0.5f, 0, 0});
  // Taken before the dead frames run, so a later swing shows as a difference. The deposit is still
  // in reach, so only the player's death can end the mining.
  const int swung = swings[player]->swings;
  Seconds(2);
  EXPECT_FALSE(world.Has<Mining>(player));
  EXPECT_EQ(swings[player]->swings, swung);
  EXPECT_EQ(InventoryOf(player).ResourceAmountOfType(mining_test::kIron), 0) << "the unit stays on the ground";
}

TEST_F(CampGame, RewardsPayMoneyToTheWalletAndResourcesWithinTheInventorysRoom) {
  // The inventory has room for 5 and holds 3, so two of the four units fit. The three were put
  // straight into the inventory and never became carried units, which is why the storage counts 2
  // and not 5.
  const Entity player = Miner({0, 0, 0}, true, 5);
  InventoryOf(player).AddResource(mining_test::kIron, 3);
  walletsFacade->Player().SetAmount(10);
  world.Add<GiveRewardsSignal>(world.NewEntity()).Rewards = {
      {RewardType::Money, ResourcesType::Iron, 25}, {RewardType::Resources, ResourcesType::Iron, 4}};
  Seconds(2);
  EXPECT_EQ(walletsFacade->Player().Amount(), 35);
  EXPECT_EQ(InventoryOf(player).ResourceAmountOfType(mining_test::kIron), 5) << "two of the four fit";
  EXPECT_EQ(world.Get<ResourceStorage>(player).Get()->ResourceCount(), 2) << "the paid units are on its back";
}

// Only 5 of the 100 fit below the largest int. A plain addition would overflow, so the payment has
// to stop at the limit.
TEST_F(CampGame, AMoneyRewardStopsAtTheLargestSum) {
  walletsFacade->Player().SetAmount(std::numeric_limits<int>::max() - 5);
  world.Add<GiveRewardsSignal>(world.NewEntity()).Rewards = {{RewardType::Money, ResourcesType::Iron, 100}};
  Frame();
  EXPECT_EQ(walletsFacade->Player().Amount(), std::numeric_limits<int>::max());
}

}  // namespace
}  // namespace mh::camp_test
